-- Bill-of-materials documents. A document (TD001 type, TD002 number) may
-- have several rows; its ledger lines carry the type and number in LA006 and
-- LA007, the product's own line has LA008 '0000'.
-- TD003 document date, TD004 product item, TD007 product quantity, TD008
-- additional cost added to the product, TD012 'Y' the document counts.
-- A document's rows are not told apart by any column, so the table has no
-- primary key.
CREATE TABLE BOMTD (
  TD001       CHAR(4)       NOT NULL DEFAULT '',  -- document type (LA006 of its ledger lines)
  TD002       CHAR(11)      NOT NULL DEFAULT '',  -- document number (LA007)
  TD003       CHAR(8)       DEFAULT '',           -- document date YYYYMMDD
  TD004       CHAR(20)      DEFAULT '',           -- product item
  TD007       NUMERIC(16,6) DEFAULT 0,            -- product quantity
  TD008       NUMERIC(16,2) DEFAULT 0,            -- additional cost, added to the product line's LA018 and total
  TD012       CHAR(1)       DEFAULT 'N',          -- 'Y' the document counts
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)      DEFAULT '',
  CREATOR     CHAR(10)      DEFAULT '',
  USR_GROUP   CHAR(10)      DEFAULT '',
  CREATE_DATE CHAR(17)      DEFAULT '',
  MODIFIER    CHAR(10)      DEFAULT '',
  MODI_DATE   CHAR(17)      DEFAULT '',
  FLAG        NUMERIC(3,0)  DEFAULT 1
);
-- A document's rows and its date (joined to its ledger lines).
CREATE NONCLUSTERED INDEX BOMTD_K01 ON BOMTD (TD001, TD002, TD003);
-- The counted documents of a product in a period (the product lists).
CREATE NONCLUSTERED INDEX BOMTD_K02 ON BOMTD (TD004, TD003);
