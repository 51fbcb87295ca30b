-- Stock documents whose lines carry the cost of their ledger lines: transfer
-- documents (INVTA header, INVTB lines) and issue documents (INVTL header,
-- INVTM lines). A document line is the ledger line with LA006, LA007, LA008
-- equal to its three key columns.

-- Transfer header: TA006 'Y' posted, TA012 total cost (the sum of TB011).
CREATE TABLE INVTA (
  TA001       CHAR(4)       NOT NULL DEFAULT '',  -- transfer document type
  TA002       CHAR(11)      NOT NULL DEFAULT '',  -- transfer document number
  TA006       CHAR(1)       DEFAULT 'N',          -- 'Y' posted
  TA012       NUMERIC(16,2) DEFAULT 0,            -- total cost = sum of the document's TB011
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (TA001, TA002)
);

-- Transfer lines: TB004 item, TB007 quantity, TB008 unit handed to the unit
-- conversion, TB010 unit cost, TB011 cost, TB014 lot, TB020 unit of the
-- INVMD ratio.
CREATE TABLE INVTB (
  TB001       CHAR(4)       NOT NULL DEFAULT '',  -- document type (LA006)
  TB002       CHAR(11)      NOT NULL DEFAULT '',  -- document number (LA007)
  TB003       CHAR(4)       NOT NULL DEFAULT '',  -- document line (LA008)
  TB004       CHAR(20)      DEFAULT '',           -- item
  TB007       NUMERIC(16,6) DEFAULT 0,            -- quantity
  TB008       CHAR(6)       DEFAULT '',           -- unit handed to the unit conversion
  TB010       NUMERIC(17,8) DEFAULT 0,            -- unit cost, written by the costing
  TB011       NUMERIC(16,2) DEFAULT 0,            -- cost = the ledger line's LA013
  TB014       CHAR(20)      DEFAULT '',           -- lot
  TB020       CHAR(6)       DEFAULT '',           -- unit of the INVMD ratio for TB010
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (TB001, TB002, TB003)
);
-- The key serves the look-up of a ledger line's document line; this index
-- an item's document lines (the per-item cost updates).
CREATE NONCLUSTERED INDEX INVTB_K01 ON INVTB (TB004);

-- Issue header: TL014 'Y' posted, TL021 total cost (the sum of TM013).
CREATE TABLE INVTL (
  TL001       CHAR(4)       NOT NULL DEFAULT '',  -- issue document type
  TL002       CHAR(11)      NOT NULL DEFAULT '',  -- issue document number
  TL014       CHAR(1)       DEFAULT 'N',          -- 'Y' posted
  TL021       NUMERIC(16,2) DEFAULT 0,            -- total cost = sum of the document's TM013
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (TL001, TL002)
);

-- Issue lines: TM004 item, TM007 quantity, TM008 unit, TM012 unit cost,
-- TM013 cost, TM016 lot, TM025 unit of the INVMD ratio.
CREATE TABLE INVTM (
  TM001       CHAR(4)       NOT NULL DEFAULT '',  -- document type (LA006)
  TM002       CHAR(11)      NOT NULL DEFAULT '',  -- document number (LA007)
  TM003       CHAR(4)       NOT NULL DEFAULT '',  -- document line (LA008)
  TM004       CHAR(20)      DEFAULT '',           -- item
  TM007       NUMERIC(16,6) DEFAULT 0,            -- quantity
  TM008       CHAR(6)       DEFAULT '',           -- unit handed to the unit conversion
  TM012       NUMERIC(17,8) DEFAULT 0,            -- unit cost, written by the costing
  TM013       NUMERIC(16,2) DEFAULT 0,            -- cost = the ledger line's LA013
  TM016       CHAR(20)      DEFAULT '',           -- lot
  TM025       CHAR(6)       DEFAULT '',           -- unit of the INVMD ratio for TM012
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (TM001, TM002, TM003)
);
-- The key serves the look-up of a ledger line's document line; this index
-- an item's document lines (the per-item cost updates).
CREATE NONCLUSTERED INDEX INVTM_K01 ON INVTM (TM004);
