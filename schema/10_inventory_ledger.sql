-- The inventory ledger and its monthly tables: ledger lines (INVLA), monthly
-- item costs (INVLB), stock balances by warehouse (INVLC) and by lot and
-- location (INVLE).
-- Widths: item 20, date 8, year-month 6, document type 4, number 11, line 4,
-- warehouse 10, location 10, lot 20. Quantities keep 6 decimals, amounts 2,
-- unit costs 8.

-- One row per stock movement line. LA005 is 1 for a line that puts stock in,
-- -1 for one that takes it out; document type, number and line with the
-- direction identify the line (a transfer line has one row per direction).
-- LA015 'R' is a receipt that the item-level average counts like 'Y' and the
-- element-level and lot-level averages count only under their receipt flag;
-- 'r' is an issue priced like 'N' that the same flag counts as a receipt.
CREATE TABLE INVLA (
  LA001       CHAR(20)      NOT NULL DEFAULT '',  -- item
  LA004       CHAR(8)       NOT NULL DEFAULT '',  -- transaction date YYYYMMDD
  LA005       NUMERIC(1,0)  NOT NULL DEFAULT 1,   -- direction: 1 stock in, -1 stock out
  LA006       CHAR(4)       NOT NULL DEFAULT '',  -- document type (CMSMQ.MQ001)
  LA007       CHAR(11)      NOT NULL DEFAULT '',  -- document number
  LA008       CHAR(4)       NOT NULL DEFAULT '',  -- document line; '0000' the product line of a bill of materials
  LA009       CHAR(10)      DEFAULT '',           -- warehouse (CMSMC.MC001)
  LA010       VARCHAR(255)  DEFAULT '',           -- text of the line, copied into INVLF.LF019 and INVLG.LG019
  LA011       NUMERIC(16,6) DEFAULT 0,            -- quantity, as stored (packing units when SYS024 asks for them)
  LA012       NUMERIC(17,8) DEFAULT 0,            -- unit cost, written by the costing
  LA013       NUMERIC(16,2) DEFAULT 0,            -- amount = LA017 + LA018 + LA019 + LA020, written by the costing
  LA014       CHAR(1)       DEFAULT '',           -- issue type: '4' with LA015 'N' a transfer line outside FIFO, costed from the last issue
  LA015       CHAR(1)       DEFAULT '',           -- cost code: 'Y'/'R' receipt, 'N' issue at the computed cost, 'r' issue priced like 'N', 'y' outside costing
  LA016       CHAR(20)      DEFAULT '',           -- lot
  LA017       NUMERIC(16,2) DEFAULT 0,            -- element amount of kind '1' (material)
  LA018       NUMERIC(16,2) DEFAULT 0,            -- element amount of kind '2' (labour)
  LA019       NUMERIC(16,2) DEFAULT 0,            -- element amount of kind '4' (kind '3' in the lot-level costing)
  LA020       NUMERIC(16,2) DEFAULT 0,            -- element amount of kind '3' (kind '4' in the lot-level costing)
  LA021       NUMERIC(16,6) DEFAULT 0,            -- packing quantity
  LA022       CHAR(9)       DEFAULT '',           -- ordering key within the date (part of the FIFO layer key)
  LA023       CHAR(10)      DEFAULT '',           -- location, copied into INVLE.LE004 / INVML.ML003
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (LA006, LA007, LA008, LA005)
);
-- The key also serves the joins of lines to their documents (LA006, LA007,
-- LA008 are its leading columns).
-- An item's lines of a month, and its lines from a date on (every item pass).
CREATE NONCLUSTERED INDEX INVLA_K01 ON INVLA (LA001, LA004);
-- The lines of a month over all items, and the latest ledger date.
CREATE NONCLUSTERED INDEX INVLA_K02 ON INVLA (LA004);
-- A lot's lines of an item, of a month or from a date on (the lot-level
-- costing, every lot of an item).
CREATE NONCLUSTERED INDEX INVLA_K03 ON INVLA (LA001, LA016, LA004);

-- Monthly item costs: opening quantity, amount and element amounts of the
-- month (LB003, LB004, LB006..LB009), the month's unit cost LB010 and its
-- element unit costs LB011..LB014.
CREATE TABLE INVLB (
  LB001       CHAR(20)      NOT NULL DEFAULT '',  -- item
  LB002       CHAR(6)       NOT NULL DEFAULT '',  -- year-month YYYYMM
  LB003       NUMERIC(16,6) DEFAULT 0,            -- quantity at the start of the month (0 in rows the costing inserts)
  LB004       NUMERIC(16,2) DEFAULT 0,            -- amount at the start of the month (0 in rows the costing inserts)
  LB005       VARCHAR(255)  DEFAULT '',           -- text, written blank by the costing
  LB006       NUMERIC(16,2) DEFAULT 0,            -- opening element amount of kind '1'
  LB007       NUMERIC(16,2) DEFAULT 0,            -- opening element amount of kind '2'
  LB008       NUMERIC(16,2) DEFAULT 0,            -- opening element amount of kind '4'
  LB009       NUMERIC(16,2) DEFAULT 0,            -- opening element amount of kind '3'
  LB010       NUMERIC(17,8) DEFAULT 0,            -- unit cost of the month = LB011 + LB012 + LB013 + LB014; above 0 marks a costed month
  LB011       NUMERIC(17,8) DEFAULT 0,            -- element unit cost of kind '1'
  LB012       NUMERIC(17,8) DEFAULT 0,            -- element unit cost of kind '2'
  LB013       NUMERIC(17,8) DEFAULT 0,            -- element unit cost of kind '4' (kind '3' in the lot-level costing)
  LB014       NUMERIC(17,8) DEFAULT 0,            -- element unit cost of kind '3' (kind '4' in the lot-level costing)
  LB015       NUMERIC(16,6) DEFAULT 0,            -- written 0 by the costing, not read
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (LB001, LB002)
);

-- Stock of an item in a warehouse at the start of a month: quantity LC004,
-- amount LC005, packing quantity LC030.
CREATE TABLE INVLC (
  LC001       CHAR(20)      NOT NULL DEFAULT '',  -- item
  LC002       CHAR(6)       NOT NULL DEFAULT '',  -- year-month YYYYMM
  LC003       CHAR(10)      NOT NULL DEFAULT '',  -- warehouse
  LC004       NUMERIC(16,6) DEFAULT 0,            -- quantity at the start of the month
  LC005       NUMERIC(16,2) DEFAULT 0,            -- amount at the start of the month
  LC030       NUMERIC(16,6) DEFAULT 0,            -- packing quantity at the start of the month
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (LC001, LC002, LC003)
);
-- The balances of one month over all items (the write-back's stock totals).
CREATE NONCLUSTERED INDEX INVLC_K01 ON INVLC (LC002);

-- Stock of an item per warehouse, location and lot at the start of a month:
-- quantity LE006, packing quantity LE032.
CREATE TABLE INVLE (
  LE001       CHAR(20)      NOT NULL DEFAULT '',  -- item
  LE002       CHAR(6)       NOT NULL DEFAULT '',  -- year-month YYYYMM
  LE003       CHAR(10)      NOT NULL DEFAULT '',  -- warehouse
  LE004       CHAR(10)      NOT NULL DEFAULT '',  -- location, copied into INVML.ML003
  LE005       CHAR(20)      NOT NULL DEFAULT '',  -- lot
  LE006       NUMERIC(16,6) DEFAULT 0,            -- quantity at the start of the month
  LE032       NUMERIC(16,6) DEFAULT 0,            -- packing quantity at the start of the month
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (LE001, LE002, LE003, LE004, LE005)
);
-- The key serves the look-up of an item's lot stock of one month and warehouse.
