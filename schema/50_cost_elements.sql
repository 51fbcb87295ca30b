-- Cost elements (ACMMD) and the cost rates of items (ACMMJ).

-- Elements: MD002 name, MD003 kind ('1' material, '2' labour, '3' and '4'
-- the two further kinds).
CREATE TABLE ACMMD (
  MD001       CHAR(10)      NOT NULL DEFAULT '',  -- element code
  MD002       VARCHAR(40)   DEFAULT '',           -- element name (not used by the costing)
  MD003       CHAR(1)       DEFAULT '',           -- kind: '1' material, '2' labour, '3' and '4' the two further kinds
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (MD001)
);

-- Rates: MJ001 rate kind ('2' standard rates; '1' with MJ004 'Y' the
-- product's labour elements of the roll-up), MJ002 item, MJ003 element code,
-- MJ004 flag, MJ007 rate per unit.
CREATE TABLE ACMMJ (
  MJ001       CHAR(1)       NOT NULL DEFAULT '',  -- rate kind: '2' standard rates, '1' (with MJ004 'Y') labour elements of the roll-up
  MJ002       CHAR(20)      NOT NULL DEFAULT '',  -- item
  MJ003       CHAR(10)      NOT NULL DEFAULT '',  -- element code (ACMMD.MD001)
  MJ004       CHAR(1)       DEFAULT '',           -- 'Y' with MJ001 '1' a labour element of the product's roll-up
  MJ007       NUMERIC(17,8) DEFAULT 0,            -- rate per unit
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (MJ001, MJ002, MJ003)
);
-- An item's rates (the standard rates and labour elements of one item).
CREATE NONCLUSTERED INDEX ACMMJ_K01 ON ACMMJ (MJ002);
