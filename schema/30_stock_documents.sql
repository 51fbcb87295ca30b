-- Stock documents whose lines carry the cost of their ledger lines: transfer
-- documents (INVTA header, INVTB lines) and issue documents (INVTL header,
-- INVTM lines). A document line is the ledger line with LA006, LA007, LA008
-- equal to its three key columns.

-- Transfer header: TA006 'Y' posted, TA012 total cost (the sum of TB011).
CREATE TABLE INVTA (
  TA001       CHAR(4)       NOT NULL DEFAULT '',
  TA002       CHAR(11)      NOT NULL DEFAULT '',
  TA006       CHAR(1)       DEFAULT 'N',
  TA012       NUMERIC(16,2) DEFAULT 0,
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
  TB001       CHAR(4)       NOT NULL DEFAULT '',
  TB002       CHAR(11)      NOT NULL DEFAULT '',
  TB003       CHAR(4)       NOT NULL DEFAULT '',
  TB004       CHAR(20)      DEFAULT '',
  TB007       NUMERIC(16,6) DEFAULT 0,
  TB008       CHAR(6)       DEFAULT '',
  TB010       NUMERIC(17,8) DEFAULT 0,
  TB011       NUMERIC(16,2) DEFAULT 0,
  TB014       CHAR(20)      DEFAULT '',
  TB020       CHAR(6)       DEFAULT '',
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
  TL001       CHAR(4)       NOT NULL DEFAULT '',
  TL002       CHAR(11)      NOT NULL DEFAULT '',
  TL014       CHAR(1)       DEFAULT 'N',
  TL021       NUMERIC(16,2) DEFAULT 0,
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
  TM001       CHAR(4)       NOT NULL DEFAULT '',
  TM002       CHAR(11)      NOT NULL DEFAULT '',
  TM003       CHAR(4)       NOT NULL DEFAULT '',
  TM004       CHAR(20)      DEFAULT '',
  TM007       NUMERIC(16,6) DEFAULT 0,
  TM008       CHAR(6)       DEFAULT '',
  TM012       NUMERIC(17,8) DEFAULT 0,
  TM013       NUMERIC(16,2) DEFAULT 0,
  TM016       CHAR(20)      DEFAULT '',
  TM025       CHAR(6)       DEFAULT '',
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
