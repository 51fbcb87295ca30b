-- Sales delivery lines (COPTH) and sales-return lines (COPTJ). A line's key
-- equals LA006, LA007, LA008 of its ledger line; a return names the delivery
-- line it returns in TJ015..TJ017.
CREATE TABLE COPTH (
  TH001       CHAR(4)       NOT NULL DEFAULT '',
  TH002       CHAR(11)      NOT NULL DEFAULT '',
  TH003       CHAR(4)       NOT NULL DEFAULT '',
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (TH001, TH002, TH003)
);

CREATE TABLE COPTJ (
  TJ001       CHAR(4)       NOT NULL DEFAULT '',
  TJ002       CHAR(11)      NOT NULL DEFAULT '',
  TJ003       CHAR(4)       NOT NULL DEFAULT '',
  TJ015       CHAR(4)       DEFAULT '',
  TJ016       CHAR(11)      DEFAULT '',
  TJ017       CHAR(4)       DEFAULT '',
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1,
  PRIMARY KEY (TJ001, TJ002, TJ003)
);
-- The returns of one delivery line.
CREATE NONCLUSTERED INDEX COPTJ_K01 ON COPTJ (TJ015, TJ016, TJ017);
