-- Common settings: the company's options (CMSMA), warehouses (CMSMC),
-- currencies (CMSMF) and document types (CMSMQ).

-- Company options, one row per company (MA001): MA024 the unit-conversion
-- variant of the write-back ('1' when empty), MA060 'Y' enables per-program
-- options.
CREATE TABLE CMSMA (
  MA001       CHAR(10)      NOT NULL DEFAULT '',
  MA024       CHAR(1)       DEFAULT '1',
  MA060       CHAR(1)       DEFAULT 'N',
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
  MC001       CHAR(10)      NOT NULL DEFAULT '',
  MC002       VARCHAR(60)   DEFAULT '',
  MC004       CHAR(1)       DEFAULT '1',
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (MC001)
);

-- Currencies: MF002 name, MF005 unit-price decimals, MF006 amount decimals.
-- The local currency is the one named by setting sys003.
CREATE TABLE CMSMF (
  MF001       CHAR(4)       NOT NULL DEFAULT '',
  MF002       VARCHAR(40)   DEFAULT '',
  MF005       NUMERIC(2,0)  DEFAULT 0,
  MF006       NUMERIC(2,0)  DEFAULT 0,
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
  MQ001       CHAR(4)       NOT NULL DEFAULT '',
  MQ002       VARCHAR(60)   DEFAULT '',
  MQ003       CHAR(2)       DEFAULT '',
  MQ062       CHAR(1)       DEFAULT '',
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (MQ001)
);
