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
  MB001       CHAR(20)      NOT NULL DEFAULT '',  -- item
  MB002       VARCHAR(60)   DEFAULT '',           -- item name (shown by companydb show, not used by the costing)
  MB004       CHAR(6)       DEFAULT '',           -- stock unit
  MB019       CHAR(1)       DEFAULT 'N',          -- 'Y' the item is costed
  MB050       NUMERIC(17,8) DEFAULT 0,            -- read by the item lists, not used by the costing
  MB057       NUMERIC(17,8) DEFAULT 0,            -- standard unit cost of element kind '1'
  MB058       NUMERIC(17,8) DEFAULT 0,            -- standard unit cost of element kind '2'
  MB059       NUMERIC(17,8) DEFAULT 0,            -- standard unit cost of element kind '4' (kind '3' in the lot-level costing)
  MB060       NUMERIC(17,8) DEFAULT 0,            -- standard unit cost of element kind '3' (kind '4' in the lot-level costing)
  MB064       NUMERIC(16,6) DEFAULT 0,            -- quantity over the costed warehouses, written by the write-back
  MB065       NUMERIC(16,2) DEFAULT 0,            -- cost over the costed warehouses, written by the write-back
  MB072       CHAR(6)       DEFAULT '',           -- conversion unit (INVMD.MD002 of the packing ratio)
  MB089       NUMERIC(16,6) DEFAULT 0,            -- packing quantity over the costed warehouses, written by the write-back
  MB109       CHAR(1)       DEFAULT 'Y',          -- 'Y' passes the second item filter of the item lists
  MB442       CHAR(1)       DEFAULT '',           -- costing kind: '2' monthly average, '3' FIFO, '4' FIFO per lot, '5' lot-level average; others not costed
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (MB001)
);
-- An item's costing kind beside its key: the joins that keep the items of one
-- kind (the document lines of the write-back, line after line) read it from
-- the index alone.
CREATE NONCLUSTERED INDEX INVMB_K01 ON INVMB (MB001, MB442);

-- Unit conversion of an item: for unit MD002, MD003 units of it are MD004
-- stock units (a null ratio counts as 0, which means no conversion).
CREATE TABLE INVMD (
  MD001       CHAR(20)      NOT NULL DEFAULT '',  -- item
  MD002       CHAR(6)       NOT NULL DEFAULT '',  -- unit
  MD003       NUMERIC(16,6) DEFAULT 0,            -- units of MD002 in the ratio (null or 0: no conversion)
  MD004       NUMERIC(16,6) DEFAULT 0,            -- stock units in the ratio (null or 0: no conversion)
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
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
  ME001       CHAR(20)      NOT NULL DEFAULT '',  -- item
  ME002       CHAR(20)      NOT NULL DEFAULT '',  -- lot
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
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
  MC001       CHAR(20)      NOT NULL DEFAULT '',  -- item
  MC002       CHAR(10)      NOT NULL DEFAULT '',  -- warehouse
  MC003       CHAR(10)      DEFAULT '',           -- written '' in a new row, otherwise not used by the costing
  MC004       NUMERIC(16,6) DEFAULT 0,            -- written 0 in a new row, otherwise not used by the costing
  MC005       NUMERIC(16,6) DEFAULT 0,            -- written 0 in a new row, otherwise not used by the costing
  MC006       NUMERIC(16,6) DEFAULT 0,            -- written 0 in a new row, otherwise not used by the costing
  MC007       NUMERIC(16,6) DEFAULT 0,            -- quantity
  MC008       NUMERIC(16,2) DEFAULT 0,            -- cost
  MC009       NUMERIC(16,6) DEFAULT 0,            -- written 0 in a new row, otherwise not used by the costing
  MC010       NUMERIC(16,6) DEFAULT 0,            -- written 0 in a new row, otherwise not used by the costing
  MC011       CHAR(8)       DEFAULT '',           -- written '' in a new row, otherwise not used by the costing
  MC012       CHAR(8)       DEFAULT '',           -- written '' in a new row, otherwise not used by the costing
  MC013       CHAR(8)       DEFAULT '',           -- written '' in a new row, otherwise not used by the costing
  MC014       NUMERIC(16,6) DEFAULT 0,            -- packing quantity
  MC015       CHAR(10)      DEFAULT '',           -- written '' in a new row, otherwise not used by the costing
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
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
  ML001       CHAR(20)      NOT NULL DEFAULT '',  -- item
  ML002       CHAR(10)      NOT NULL DEFAULT '',  -- warehouse
  ML003       CHAR(10)      NOT NULL DEFAULT '',  -- location (from INVLE.LE004 / INVLA.LA023)
  ML004       CHAR(20)      NOT NULL DEFAULT '',  -- lot
  ML005       NUMERIC(16,6) DEFAULT 0,            -- quantity
  ML006       NUMERIC(16,6) DEFAULT 0,            -- packing quantity
  ML008       CHAR(10)      DEFAULT '',           -- written '' in a new row, otherwise not used by the costing
  ML009       CHAR(10)      DEFAULT '',           -- written '' in a new row, otherwise not used by the costing
  ML010       CHAR(10)      DEFAULT '',           -- written '' in a new row, otherwise not used by the costing
  ML011       CHAR(10)      DEFAULT '',           -- written '' in a new row, otherwise not used by the costing
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (ML001, ML002, ML003, ML004)
);
