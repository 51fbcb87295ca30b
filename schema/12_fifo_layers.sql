-- FIFO costing: the layers of a month (INVLF) and the write-offs of the
-- month's issues against them (INVLG).
-- A layer key is the receipt's LA004 + LA022 + LA008 (8 + 9 + 4 characters);
-- the same key built from an issue line is the issue key.

-- Layers of an item's month: LF003/LF004 quantity and amount at the start of
-- the month (0 for a receipt of the month), LF006 warehouse, LF007 lot,
-- LF008/LF009 remaining quantity and amount, LF010..LF013 remaining element
-- amounts, LF014..LF016 receipt document, LF017 receipt date, LF018 receipt
-- LA022, LF019 receipt LA010, LF020..LF023 element amounts at the start of
-- the month.
CREATE TABLE INVLF (
  LF001       CHAR(20)      NOT NULL DEFAULT '',  -- item
  LF002       CHAR(6)       NOT NULL DEFAULT '',  -- year-month YYYYMM
  LF003       NUMERIC(16,6) DEFAULT 0,            -- layer quantity at the start of the month (0 for a receipt of the month)
  LF004       NUMERIC(16,2) DEFAULT 0,            -- layer amount at the start of the month (0 for a receipt of the month)
  LF005       CHAR(21)      NOT NULL DEFAULT '',  -- layer key: receipt LA004 + LA022 + LA008
  LF006       CHAR(10)      DEFAULT '',           -- warehouse of the receipt
  LF007       CHAR(20)      DEFAULT '',           -- lot of the receipt
  LF008       NUMERIC(16,6) DEFAULT 0,            -- remaining quantity
  LF009       NUMERIC(16,2) DEFAULT 0,            -- remaining amount
  LF010       NUMERIC(16,2) DEFAULT 0,            -- remaining element amount of kind '1'
  LF011       NUMERIC(16,2) DEFAULT 0,            -- remaining element amount of kind '2'
  LF012       NUMERIC(16,2) DEFAULT 0,            -- remaining element amount of kind '4'
  LF013       NUMERIC(16,2) DEFAULT 0,            -- remaining element amount of kind '3'
  LF014       CHAR(4)       DEFAULT '',           -- receipt document type
  LF015       CHAR(11)      DEFAULT '',           -- receipt document number
  LF016       CHAR(4)       DEFAULT '',           -- receipt document line
  LF017       CHAR(8)       DEFAULT '',           -- receipt date YYYYMMDD
  LF018       CHAR(9)       DEFAULT '',           -- receipt LA022
  LF019       VARCHAR(255)  DEFAULT '',           -- receipt LA010 (copied)
  LF020       NUMERIC(16,2) DEFAULT 0,            -- element amount of kind '1' at the start of the month
  LF021       NUMERIC(16,2) DEFAULT 0,            -- element amount of kind '2' at the start of the month
  LF022       NUMERIC(16,2) DEFAULT 0,            -- element amount of kind '4' at the start of the month
  LF023       NUMERIC(16,2) DEFAULT 0,            -- element amount of kind '3' at the start of the month
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (LF001, LF002, LF005)
);
-- The key serves the layers of an item's month and of its later months.

-- One row per take of an issue from a layer (LG009 the layer key), or the
-- shortage row of an issue the layers did not cover (LG009 '00000000'):
-- LG004..LG006 issue document, LG007 issue date, LG008 issue LA022, LG010
-- layer warehouse, LG011 lot, LG012..LG014 receipt document, LG015 receipt
-- date, LG016 receipt LA022, LG017/LG018 quantity and amount taken, LG019 the
-- receipt's LA010 or the shortage note.
CREATE TABLE INVLG (
  LG001       CHAR(20)      NOT NULL DEFAULT '',  -- item
  LG002       CHAR(6)       NOT NULL DEFAULT '',  -- year-month YYYYMM
  LG003       CHAR(21)      NOT NULL DEFAULT '',  -- issue key: issue LA004 + LA022 + LA008
  LG004       CHAR(4)       DEFAULT '',           -- issue document type
  LG005       CHAR(11)      DEFAULT '',           -- issue document number
  LG006       CHAR(4)       DEFAULT '',           -- issue document line
  LG007       CHAR(8)       DEFAULT '',           -- issue date YYYYMMDD
  LG008       CHAR(9)       DEFAULT '',           -- issue LA022
  LG009       CHAR(21)      NOT NULL DEFAULT '',  -- layer key (INVLF.LF005); '00000000' the shortage row
  LG010       CHAR(10)      DEFAULT '',           -- warehouse of the layer
  LG011       CHAR(20)      DEFAULT '',           -- lot of the layer
  LG012       CHAR(4)       DEFAULT '',           -- receipt document type
  LG013       CHAR(11)      DEFAULT '',           -- receipt document number
  LG014       CHAR(4)       DEFAULT '',           -- receipt document line
  LG015       CHAR(8)       DEFAULT '',           -- receipt date YYYYMMDD
  LG016       CHAR(9)       DEFAULT '',           -- receipt LA022
  LG017       NUMERIC(16,6) DEFAULT 0,            -- quantity taken
  LG018       NUMERIC(16,2) DEFAULT 0,            -- amount taken
  LG019       VARCHAR(255)  DEFAULT '',           -- receipt LA010 (copied), or the shortage note
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (LG001, LG002, LG003, LG009)
);
-- An item's write-offs of issues dated from a day on (the re-run clean-up).
CREATE NONCLUSTERED INDEX INVLG_K01 ON INVLG (LG001, LG007);
-- The write-offs of one issue line (joined to its element write-offs).
CREATE NONCLUSTERED INDEX INVLG_K02 ON INVLG (LG004, LG005, LG006);
