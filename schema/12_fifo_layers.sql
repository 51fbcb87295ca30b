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
  LF001       CHAR(20)      NOT NULL DEFAULT '',
  LF002       CHAR(6)       NOT NULL DEFAULT '',
  LF003       NUMERIC(16,6) DEFAULT 0,
  LF004       NUMERIC(16,2) DEFAULT 0,
  LF005       CHAR(21)      NOT NULL DEFAULT '',
  LF006       CHAR(10)      DEFAULT '',
  LF007       CHAR(20)      DEFAULT '',
  LF008       NUMERIC(16,6) DEFAULT 0,
  LF009       NUMERIC(16,2) DEFAULT 0,
  LF010       NUMERIC(16,2) DEFAULT 0,
  LF011       NUMERIC(16,2) DEFAULT 0,
  LF012       NUMERIC(16,2) DEFAULT 0,
  LF013       NUMERIC(16,2) DEFAULT 0,
  LF014       CHAR(4)       DEFAULT '',
  LF015       CHAR(11)      DEFAULT '',
  LF016       CHAR(4)       DEFAULT '',
  LF017       CHAR(8)       DEFAULT '',
  LF018       CHAR(9)       DEFAULT '',
  LF019       VARCHAR(255)  DEFAULT '',
  LF020       NUMERIC(16,2) DEFAULT 0,
  LF021       NUMERIC(16,2) DEFAULT 0,
  LF022       NUMERIC(16,2) DEFAULT 0,
  LF023       NUMERIC(16,2) DEFAULT 0,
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
  LG001       CHAR(20)      NOT NULL DEFAULT '',
  LG002       CHAR(6)       NOT NULL DEFAULT '',
  LG003       CHAR(21)      NOT NULL DEFAULT '',
  LG004       CHAR(4)       DEFAULT '',
  LG005       CHAR(11)      DEFAULT '',
  LG006       CHAR(4)       DEFAULT '',
  LG007       CHAR(8)       DEFAULT '',
  LG008       CHAR(9)       DEFAULT '',
  LG009       CHAR(21)      NOT NULL DEFAULT '',
  LG010       CHAR(10)      DEFAULT '',
  LG011       CHAR(20)      DEFAULT '',
  LG012       CHAR(4)       DEFAULT '',
  LG013       CHAR(11)      DEFAULT '',
  LG014       CHAR(4)       DEFAULT '',
  LG015       CHAR(8)       DEFAULT '',
  LG016       CHAR(9)       DEFAULT '',
  LG017       NUMERIC(16,6) DEFAULT 0,
  LG018       NUMERIC(16,2) DEFAULT 0,
  LG019       VARCHAR(255)  DEFAULT '',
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
