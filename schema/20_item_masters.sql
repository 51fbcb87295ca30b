-- Item and stock masters: items (INVMB), unit conversions (INVMD), lots
-- (INVME), stock by item and warehouse (INVMC) and by lot (INVML).

-- Items: MB002 name, MB004 stock unit, MB019 'Y' costed, MB050 listed by
-- the item selections, MB057..MB060 standard element unit costs, MB064/MB065/
-- MB089 quantity, cost and packing quantity over the costed warehouses,
-- MB072 conversion unit, MB109 'Y' second item filter, MB442 costing kind
-- ('2' monthly weighted average, '3' FIFO, '4' FIFO per lot, '5' lot-level
-- weighted average; other values are not costed at actual cost). An item
-- passes the second filter unless it is marked otherwise.
CREATE TABLE INVMB (
  MB001       CHAR(20)      NOT NULL DEFAULT '',
  MB002       VARCHAR(60)   DEFAULT '',
  MB004       CHAR(6)       DEFAULT '',
  MB019       CHAR(1)       DEFAULT 'N',
  MB050       NUMERIC(17,8) DEFAULT 0,
  MB057       NUMERIC(17,8) DEFAULT 0,
  MB058       NUMERIC(17,8) DEFAULT 0,
  MB059       NUMERIC(17,8) DEFAULT 0,
  MB060       NUMERIC(17,8) DEFAULT 0,
  MB064       NUMERIC(16,6) DEFAULT 0,
  MB065       NUMERIC(16,2) DEFAULT 0,
  MB072       CHAR(6)       DEFAULT '',
  MB089       NUMERIC(16,6) DEFAULT 0,
  MB109       CHAR(1)       DEFAULT 'Y',
  MB442       CHAR(1)       DEFAULT '',
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (MB001)
);

-- Unit conversion of an item: for unit MD002, MD003 units of it are MD004
-- stock units (a null ratio counts as 0, which means no conversion).
CREATE TABLE INVMD (
  MD001       CHAR(20)      NOT NULL DEFAULT '',
  MD002       CHAR(6)       NOT NULL DEFAULT '',
  MD003       NUMERIC(16,6) DEFAULT 0,
  MD004       NUMERIC(16,6) DEFAULT 0,
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (MD001, MD002)
);

-- Lots of an item.
CREATE TABLE INVME (
  ME001       CHAR(20)      NOT NULL DEFAULT '',
  ME002       CHAR(20)      NOT NULL DEFAULT '',
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (ME001, ME002)
);

-- Stock of an item in a warehouse: MC007 quantity, MC008 cost, MC014
-- packing quantity; the other columns belong to stock keeping (texts
-- MC003, MC011..MC013, MC015 and numbers MC004..MC006, MC009, MC010).
CREATE TABLE INVMC (
  MC001       CHAR(20)      NOT NULL DEFAULT '',
  MC002       CHAR(10)      NOT NULL DEFAULT '',
  MC003       CHAR(10)      DEFAULT '',
  MC004       NUMERIC(16,6) DEFAULT 0,
  MC005       NUMERIC(16,6) DEFAULT 0,
  MC006       NUMERIC(16,6) DEFAULT 0,
  MC007       NUMERIC(16,6) DEFAULT 0,
  MC008       NUMERIC(16,2) DEFAULT 0,
  MC009       NUMERIC(16,6) DEFAULT 0,
  MC010       NUMERIC(16,6) DEFAULT 0,
  MC011       CHAR(8)       DEFAULT '',
  MC012       CHAR(8)       DEFAULT '',
  MC013       CHAR(8)       DEFAULT '',
  MC014       NUMERIC(16,6) DEFAULT 0,
  MC015       CHAR(10)      DEFAULT '',
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (MC001, MC002)
);

-- Stock of an item by warehouse, location and lot: ML005 quantity, ML006
-- packing quantity; ML008..ML011 texts of stock keeping.
CREATE TABLE INVML (
  ML001       CHAR(20)      NOT NULL DEFAULT '',
  ML002       CHAR(10)      NOT NULL DEFAULT '',
  ML003       CHAR(10)      NOT NULL DEFAULT '',
  ML004       CHAR(20)      NOT NULL DEFAULT '',
  ML005       NUMERIC(16,6) DEFAULT 0,
  ML006       NUMERIC(16,6) DEFAULT 0,
  ML008       CHAR(10)      DEFAULT '',
  ML009       CHAR(10)      DEFAULT '',
  ML010       CHAR(10)      DEFAULT '',
  ML011       CHAR(10)      DEFAULT '',
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (ML001, ML002, ML003, ML004)
);
