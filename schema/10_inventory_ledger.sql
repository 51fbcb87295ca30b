-- The inventory ledger and its monthly tables: ledger lines (INVLA), monthly
-- item costs (INVLB), stock balances by warehouse (INVLC) and by lot and
-- location (INVLE).
-- Widths: item 20, date 8, year-month 6, document type 4, number 11, line 4,
-- warehouse 10, location 10, lot 20. Quantities keep 6 decimals, amounts 2,
-- unit costs 8.

-- One row per stock movement line. LA005 is 1 for a line that puts stock in,
-- -1 for one that takes it out; document type, number and line with the
-- direction identify the line (a transfer line has one row per direction).
CREATE TABLE INVLA (
  LA001       CHAR(20)      NOT NULL DEFAULT '',
  LA004       CHAR(8)       NOT NULL DEFAULT '',
  LA005       NUMERIC(1,0)  NOT NULL DEFAULT 1,
  LA006       CHAR(4)       NOT NULL DEFAULT '',
  LA007       CHAR(11)      NOT NULL DEFAULT '',
  LA008       CHAR(4)       NOT NULL DEFAULT '',
  LA009       CHAR(10)      DEFAULT '',
  LA010       VARCHAR(255)  DEFAULT '',
  LA011       NUMERIC(16,6) DEFAULT 0,
  LA012       NUMERIC(17,8) DEFAULT 0,
  LA013       NUMERIC(16,2) DEFAULT 0,
  LA014       CHAR(1)       DEFAULT '',
  LA015       CHAR(1)       DEFAULT '',
  LA016       CHAR(20)      DEFAULT '',
  LA017       NUMERIC(16,2) DEFAULT 0,
  LA018       NUMERIC(16,2) DEFAULT 0,
  LA019       NUMERIC(16,2) DEFAULT 0,
  LA020       NUMERIC(16,2) DEFAULT 0,
  LA021       NUMERIC(16,6) DEFAULT 0,
  LA022       CHAR(9)       DEFAULT '',
  LA023       CHAR(10)      DEFAULT '',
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
  LB001       CHAR(20)      NOT NULL DEFAULT '',
  LB002       CHAR(6)       NOT NULL DEFAULT '',
  LB003       NUMERIC(16,6) DEFAULT 0,
  LB004       NUMERIC(16,2) DEFAULT 0,
  LB005       VARCHAR(255)  DEFAULT '',
  LB006       NUMERIC(16,2) DEFAULT 0,
  LB007       NUMERIC(16,2) DEFAULT 0,
  LB008       NUMERIC(16,2) DEFAULT 0,
  LB009       NUMERIC(16,2) DEFAULT 0,
  LB010       NUMERIC(17,8) DEFAULT 0,
  LB011       NUMERIC(17,8) DEFAULT 0,
  LB012       NUMERIC(17,8) DEFAULT 0,
  LB013       NUMERIC(17,8) DEFAULT 0,
  LB014       NUMERIC(17,8) DEFAULT 0,
  LB015       NUMERIC(16,6) DEFAULT 0,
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
  LC001       CHAR(20)      NOT NULL DEFAULT '',
  LC002       CHAR(6)       NOT NULL DEFAULT '',
  LC003       CHAR(10)      NOT NULL DEFAULT '',
  LC004       NUMERIC(16,6) DEFAULT 0,
  LC005       NUMERIC(16,2) DEFAULT 0,
  LC030       NUMERIC(16,6) DEFAULT 0,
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
  LE001       CHAR(20)      NOT NULL DEFAULT '',
  LE002       CHAR(6)       NOT NULL DEFAULT '',
  LE003       CHAR(10)      NOT NULL DEFAULT '',
  LE004       CHAR(10)      NOT NULL DEFAULT '',
  LE005       CHAR(20)      NOT NULL DEFAULT '',
  LE006       NUMERIC(16,6) DEFAULT 0,
  LE032       NUMERIC(16,6) DEFAULT 0,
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
