-- Sales delivery lines (COPTH) and sales-return lines (COPTJ). A line's key
-- equals LA006, LA007, LA008 of its ledger line; a return names the delivery
-- line it returns in TJ015..TJ017. Both are only read by the costing.

-- A sales delivery line, keyed by delivery type, number and line.
CREATE TABLE COPTH (
  TH001       CHAR(4)       NOT NULL DEFAULT '',  -- delivery document type (LA006)
  TH002       CHAR(11)      NOT NULL DEFAULT '',  -- delivery document number (LA007)
  TH003       CHAR(4)       NOT NULL DEFAULT '',  -- delivery line (LA008)
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (TH001, TH002, TH003)
);

-- A sales-return line, keyed by return type, number and line.
CREATE TABLE COPTJ (
  TJ001       CHAR(4)       NOT NULL DEFAULT '',  -- return document type (LA006)
  TJ002       CHAR(11)      NOT NULL DEFAULT '',  -- return document number (LA007)
  TJ003       CHAR(4)       NOT NULL DEFAULT '',  -- return line (LA008)
  TJ015       CHAR(4)       DEFAULT '',           -- type of the delivery line returned (COPTH.TH001)
  TJ016       CHAR(11)      DEFAULT '',           -- number of the delivery line returned (TH002)
  TJ017       CHAR(4)       DEFAULT '',           -- the delivery line returned (TH003)
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (TJ001, TJ002, TJ003)
);
-- The returns of one delivery line.
CREATE NONCLUSTERED INDEX COPTJ_K01 ON COPTJ (TJ015, TJ016, TJ017);
