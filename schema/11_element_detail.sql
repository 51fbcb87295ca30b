-- Cost-element detail: element amounts of ledger lines of the month (INVLH)
-- and of earlier months (INVLI), element unit costs of an item's month
-- (INVLJ) and element amounts of FIFO write-offs (INVLM).
-- An element code is 10 characters (ACMMD.MD001).

-- Element amounts of a ledger line of the month: the line is LH002..LH005
-- (= LA006, LA007, LA008, LA005), LH007 the element code, LH001 the
-- year-month, LH006 the item (the product for a header line), LH008 the
-- amount, LH009 the transaction date.
CREATE TABLE INVLH (
  LH001       CHAR(6)       NOT NULL DEFAULT '',  -- year-month YYYYMM
  LH002       CHAR(4)       NOT NULL DEFAULT '',  -- document type (LA006)
  LH003       CHAR(11)      NOT NULL DEFAULT '',  -- document number (LA007)
  LH004       CHAR(4)       NOT NULL DEFAULT '',  -- document line (LA008)
  LH005       NUMERIC(1,0)  NOT NULL DEFAULT 1,   -- direction (LA005)
  LH006       CHAR(20)      DEFAULT '',           -- item; the product for a bill-of-materials header line
  LH007       CHAR(10)      NOT NULL DEFAULT '',  -- element code (ACMMD.MD001)
  LH008       NUMERIC(16,2) DEFAULT 0,            -- element amount
  LH009       CHAR(8)       DEFAULT '',           -- transaction date YYYYMMDD
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (LH002, LH003, LH004, LH005, LH007)
);
-- The key serves the element rows of one line; this index the rows of a
-- month, and of an item's month (the element totals of the averages).
CREATE NONCLUSTERED INDEX INVLH_K01 ON INVLH (LH001, LH006);

-- The same element detail for ledger lines of earlier months.
CREATE TABLE INVLI (
  LI001       CHAR(6)       DEFAULT '',           -- year-month YYYYMM (not read by the costing)
  LI002       CHAR(4)       NOT NULL DEFAULT '',  -- document type (LA006)
  LI003       CHAR(11)      NOT NULL DEFAULT '',  -- document number (LA007)
  LI004       CHAR(4)       NOT NULL DEFAULT '',  -- document line (LA008)
  LI005       NUMERIC(1,0)  NOT NULL DEFAULT 1,   -- direction (LA005)
  LI006       CHAR(20)      DEFAULT '',           -- item
  LI007       CHAR(10)      NOT NULL DEFAULT '',  -- element code (ACMMD.MD001)
  LI008       NUMERIC(16,2) DEFAULT 0,            -- element amount
  LI009       CHAR(8)       DEFAULT '',           -- transaction date YYYYMMDD (not read by the costing)
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (LI002, LI003, LI004, LI005, LI007)
);

-- Element unit costs of an item's month: LJ004 the amount carried into the
-- month, LJ005 the element unit cost.
CREATE TABLE INVLJ (
  LJ001       CHAR(20)      NOT NULL DEFAULT '',  -- item
  LJ002       CHAR(6)       NOT NULL DEFAULT '',  -- year-month YYYYMM
  LJ003       CHAR(10)      NOT NULL DEFAULT '',  -- element code (ACMMD.MD001)
  LJ004       NUMERIC(16,2) DEFAULT 0,            -- amount carried into the month (written 0 by the costing)
  LJ005       NUMERIC(17,8) DEFAULT 0,            -- element unit cost
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (LJ001, LJ002, LJ003)
);

-- Element amounts of a FIFO write-off: one row per element code and layer
-- taken by an issue line. LM001 year-month, LM002..LM005 the issue line
-- (type, number, line, direction), LM006 item, LM007 issue date, LM008
-- element code, LM009 amount, LM010..LM013 the receipt line of the layer.
-- An issue line has several rows (one per element and layer), so its line
-- key is indexed, not unique.
CREATE TABLE INVLM (
  LM001       CHAR(6)       NOT NULL DEFAULT '',  -- year-month YYYYMM
  LM002       CHAR(4)       NOT NULL DEFAULT '',  -- issue document type
  LM003       CHAR(11)      NOT NULL DEFAULT '',  -- issue document number
  LM004       CHAR(4)       NOT NULL DEFAULT '',  -- issue document line
  LM005       NUMERIC(1,0)  NOT NULL DEFAULT -1,  -- issue direction
  LM006       CHAR(20)      DEFAULT '',           -- item
  LM007       CHAR(8)       DEFAULT '',           -- issue date YYYYMMDD
  LM008       CHAR(10)      DEFAULT '',           -- element code (ACMMD.MD001)
  LM009       NUMERIC(16,2) DEFAULT 0,            -- element amount written off
  LM010       CHAR(4)       DEFAULT '',           -- receipt document type of the layer
  LM011       CHAR(11)      DEFAULT '',           -- receipt document number
  LM012       CHAR(4)       DEFAULT '',           -- receipt document line
  LM013       NUMERIC(1,0)  DEFAULT 1,            -- receipt direction
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1
);
-- An issue line's rows (their replacement, and the re-run deletion that joins
-- them to the write-offs on issue and receipt document).
CREATE NONCLUSTERED INDEX INVLM_K01 ON INVLM (LM002, LM003, LM004, LM005);
