-- Lot-level costing: a lot's month row (INVLN) and its element unit costs
-- (INVLP).

-- A lot's month: LN004/LN005 opening quantity and value, LN006 text,
-- LN007..LN010 opening element amounts, LN011 unit cost, LN012..LN015 element
-- unit costs.
CREATE TABLE INVLN (
  LN001       CHAR(20)      NOT NULL DEFAULT '',  -- item
  LN002       CHAR(20)      NOT NULL DEFAULT '',  -- lot
  LN003       CHAR(6)       NOT NULL DEFAULT '',  -- year-month YYYYMM
  LN004       NUMERIC(16,6) DEFAULT 0,            -- opening quantity (0 in rows the costing inserts)
  LN005       NUMERIC(16,2) DEFAULT 0,            -- opening value (0 in rows the costing inserts)
  LN006       VARCHAR(255)  DEFAULT '',           -- text, written ' ' by the costing
  LN007       NUMERIC(16,2) DEFAULT 0,            -- opening element amount of kind '1'
  LN008       NUMERIC(16,2) DEFAULT 0,            -- opening element amount of kind '2'
  LN009       NUMERIC(16,2) DEFAULT 0,            -- opening element amount of kind '3'
  LN010       NUMERIC(16,2) DEFAULT 0,            -- opening element amount of kind '4'
  LN011       NUMERIC(17,8) DEFAULT 0,            -- unit cost = LN012 + LN013 + LN014 + LN015
  LN012       NUMERIC(17,8) DEFAULT 0,            -- element unit cost of kind '1'
  LN013       NUMERIC(17,8) DEFAULT 0,            -- element unit cost of kind '2'
  LN014       NUMERIC(17,8) DEFAULT 0,            -- element unit cost of kind '3'
  LN015       NUMERIC(17,8) DEFAULT 0,            -- element unit cost of kind '4'
  LN016       NUMERIC(16,6) DEFAULT 0,            -- written 0 by the costing, not read
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (LN001, LN002, LN003)
);

-- Element unit costs of a lot's month: LP005 the amount carried into the
-- month, LP006 the element unit cost.
CREATE TABLE INVLP (
  LP001       CHAR(20)      NOT NULL DEFAULT '',  -- item
  LP002       CHAR(20)      NOT NULL DEFAULT '',  -- lot
  LP003       CHAR(6)       NOT NULL DEFAULT '',  -- year-month YYYYMM
  LP004       CHAR(10)      NOT NULL DEFAULT '',  -- element code (ACMMD.MD001)
  LP005       NUMERIC(16,2) DEFAULT 0,            -- amount carried into the month
  LP006       NUMERIC(17,8) DEFAULT 0,            -- element unit cost
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (LP001, LP002, LP003, LP004)
);
