-- Common settings: the company's options (CMSMA), warehouses (CMSMC),
-- currencies (CMSMF) and document types (CMSMQ).

-- Company options, one row per company (MA001): MA024 the unit-conversion
-- variant of the write-back ('1' when empty), MA060 'Y' enables per-program
-- options.
CREATE TABLE CMSMA (
  MA001       CHAR(10)      NOT NULL DEFAULT '',  -- company
  MA024       CHAR(1)       DEFAULT '1',          -- unit conversion of the write-back: '1' or empty by unit ratios, '3' none, other values packing units
  MA060       CHAR(1)       DEFAULT 'N',          -- 'Y' enables the per-program options
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (MA001)
);

-- Warehouses: MC002 name, MC004 '1' when the warehouse takes part in costing.
CREATE TABLE CMSMC (
  MC001       CHAR(10)      NOT NULL DEFAULT '',  -- warehouse
  MC002       VARCHAR(60)   DEFAULT '',           -- warehouse name (shown by companydb show, not used by the costing)
  MC004       CHAR(1)       DEFAULT '1',          -- '1' the warehouse takes part in costing
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (MC001)
);
-- Whether a warehouse takes part in costing beside its key: the joins that
-- keep the costed warehouses' lines (line after line) read it from the index
-- alone.
CREATE NONCLUSTERED INDEX CMSMC_K01 ON CMSMC (MC001, MC004);

-- Currencies: MF002 name, MF005 unit-price decimals, MF006 amount decimals.
-- The local currency is the one named by setting sys003.
CREATE TABLE CMSMF (
  MF001       CHAR(4)       NOT NULL DEFAULT '',  -- currency code; the local one is named by setting sys003
  MF002       VARCHAR(40)   DEFAULT '',           -- currency name (not used by the costing)
  MF005       NUMERIC(2,0)  DEFAULT 0,            -- unit-price decimals (the costing's unit-cost rounding)
  MF006       NUMERIC(2,0)  DEFAULT 0,            -- amount decimals
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (MF001)
);

-- Document types: MQ002 name, MQ003 category ('12' transfer, '23' sales
-- delivery, '42' bill of materials; '58', '42', '43', '28', '29' count by the
-- line's direction), MQ062 role ('1' receipt, '2' issue that takes cost,
-- '3' issue that consumes stock without a cost of its own).
CREATE TABLE CMSMQ (
  MQ001       CHAR(4)       NOT NULL DEFAULT '',  -- document type (LA006)
  MQ002       VARCHAR(60)   DEFAULT '',           -- document type name (not used by the costing)
  MQ003       CHAR(2)       DEFAULT '',           -- category: '12' transfer, '23' sales delivery, '42' bill of materials; '58' '42' '43' '28' '29' by direction
  MQ062       CHAR(1)       DEFAULT '',           -- role: '1' receipt, '2' issue that takes cost, '3' issue without a cost of its own
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (MQ001)
);
