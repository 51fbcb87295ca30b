-- System settings of each company, handed out by the tally service
-- "TallyS.Class1" (GetSysInfo): SS001 company id, SS002 setting name
-- ("SYS011", "SYS014", "sys003" ...), SS003 its value. Batches look a
-- setting up by name ignoring letter case; `companydb set` keeps one row per
-- name so ignoring case, updating the row it finds.
CREATE TABLE SYSSETTING (
  SS001       CHAR(20)     NOT NULL DEFAULT '',  -- company id
  SS002       CHAR(20)     NOT NULL DEFAULT '',  -- setting name, unique ignoring letter case within a company
  SS003       VARCHAR(255) DEFAULT '',           -- setting value
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)     DEFAULT '',
  CREATOR     CHAR(10)     DEFAULT '',
  USR_GROUP   CHAR(10)     DEFAULT '',
  CREATE_DATE CHAR(17)     DEFAULT '',
  MODIFIER    CHAR(10)     DEFAULT '',
  MODI_DATE   CHAR(17)     DEFAULT '',
  FLAG        NUMERIC(3,0) DEFAULT 1,
  PRIMARY KEY (SS001, SS002)
);
