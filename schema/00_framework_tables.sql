-- Framework tables: message texts, users, per-program options, per-case
-- services and the plug-in file list. Every table carries the audit columns
-- (company, creator, group, creation stamp, modifier, change stamp, flag).
--
-- The audit columns, the same in every table of the company schema and marked
-- by one comment line in each: COMPANY the company id; CREATOR and USR_GROUP
-- the user and user group that inserted the row, CREATE_DATE when (the
-- server's time stamp, 17 digits YYYYMMDDHHNNSSZZZ); MODIFIER and MODI_DATE
-- the user and time stamp of the last change; FLAG 1 for a new row, stepped
-- on every change (999 is followed by 1). With the batch's audit-columns
-- switch on, its INSERT and UPDATE statements fill them with the run's
-- company, user, group and time stamp; no statement selects on them.

-- Numbered messages of the traditional-Chinese message table, one row per
-- message type and number.
CREATE TABLE MSGCHT (
  TYPE        CHAR(2)      NOT NULL DEFAULT '',  -- message type, such as 'B'
  ID          CHAR(10)     NOT NULL DEFAULT '',  -- message number (text)
  MSG         VARCHAR(500) DEFAULT '',           -- the message text
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)     DEFAULT '',
  CREATOR     CHAR(10)     DEFAULT '',
  USR_GROUP   CHAR(10)     DEFAULT '',
  CREATE_DATE CHAR(17)     DEFAULT '',
  MODIFIER    CHAR(10)     DEFAULT '',
  MODI_DATE   CHAR(17)     DEFAULT '',
  FLAG        NUMERIC(3,0) DEFAULT 1,
  PRIMARY KEY (TYPE, ID)
);

-- Users: MF001 user id, MF002 name, MF004 the user's group.
CREATE TABLE ADMMF (
  MF001       CHAR(10)     NOT NULL DEFAULT '',  -- user id
  MF002       VARCHAR(40)  DEFAULT '',           -- user name (not used by the batches)
  MF004       CHAR(10)     DEFAULT '',           -- the user's group, read as the run's user group
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)     DEFAULT '',
  CREATOR     CHAR(10)     DEFAULT '',
  USR_GROUP   CHAR(10)     DEFAULT '',
  CREATE_DATE CHAR(17)     DEFAULT '',
  MODIFIER    CHAR(10)     DEFAULT '',
  MODI_DATE   CHAR(17)     DEFAULT '',
  FLAG        NUMERIC(3,0) DEFAULT 1,
  PRIMARY KEY (MF001)
);

-- Per-program options: MQ001 program code, MQ002 option key ('****' = any
-- key), MQ003/MQ006/MQ007/MQ008 values, MQ004 second value.
CREATE TABLE ADMMQ (
  MQ001       CHAR(20)     NOT NULL DEFAULT '',  -- program code (upper case)
  MQ002       CHAR(20)     NOT NULL DEFAULT '',  -- option key, '****' for any key
  MQ003       VARCHAR(255) DEFAULT '',           -- option value (kind 3)
  MQ004       VARCHAR(255) DEFAULT '',           -- second value, returned with every kind
  MQ006       VARCHAR(255) DEFAULT '',           -- option value (kind 2)
  MQ007       VARCHAR(255) DEFAULT '',           -- option value (kind 1)
  MQ008       VARCHAR(255) DEFAULT '',           -- option value (kind 0)
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)     DEFAULT '',
  CREATOR     CHAR(10)     DEFAULT '',
  USR_GROUP   CHAR(10)     DEFAULT '',
  CREATE_DATE CHAR(17)     DEFAULT '',
  MODIFIER    CHAR(10)     DEFAULT '',
  MODI_DATE   CHAR(17)     DEFAULT '',
  FLAG        NUMERIC(3,0) DEFAULT 1,
  PRIMARY KEY (MQ001, MQ002)
);

-- The same kind of option rows, read when setting SYS174 is 'Y': MC001
-- program code, MC002 option key, MC006/MC007/MC008 values, MC009 second value.
CREATE TABLE QWSMC (
  MC001       CHAR(20)     NOT NULL DEFAULT '',  -- program code (upper case)
  MC002       CHAR(20)     NOT NULL DEFAULT '',  -- option key, '****' for any key
  MC006       VARCHAR(255) DEFAULT '',           -- option value (kind 3)
  MC007       VARCHAR(255) DEFAULT '',           -- option value (kind 2)
  MC008       VARCHAR(255) DEFAULT '',           -- option value (kind 1)
  MC009       VARCHAR(255) DEFAULT '',           -- second value, returned with every kind
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)     DEFAULT '',
  CREATOR     CHAR(10)     DEFAULT '',
  USR_GROUP   CHAR(10)     DEFAULT '',
  CREATE_DATE CHAR(17)     DEFAULT '',
  MODIFIER    CHAR(10)     DEFAULT '',
  MODI_DATE   CHAR(17)     DEFAULT '',
  FLAG        NUMERIC(3,0) DEFAULT 1,
  PRIMARY KEY (MC001, MC002)
);

-- Per-case services: MC005 case key, MC003 the service's ProgID, MC004 the
-- case key that takes its place.
CREATE TABLE KVNMC (
  MC003       VARCHAR(100) DEFAULT '',           -- ProgID of the per-case service
  MC004       VARCHAR(40)  DEFAULT '',           -- case key that replaces MC005 once the service is found
  MC005       VARCHAR(40)  NOT NULL DEFAULT '',  -- case key
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)     DEFAULT '',
  CREATOR     CHAR(10)     DEFAULT '',
  USR_GROUP   CHAR(10)     DEFAULT '',
  CREATE_DATE CHAR(17)     DEFAULT '',
  MODIFIER    CHAR(10)     DEFAULT '',
  MODI_DATE   CHAR(17)     DEFAULT '',
  FLAG        NUMERIC(3,0) DEFAULT 1,
  PRIMARY KEY (MC005)
);

-- Plug-in files that may be refreshed: FILENAME (lower case, no folder),
-- PATH the remote folder of its archive, MODIFY its version stamp.
CREATE TABLE FILELIST (
  FILENAME    VARCHAR(255) NOT NULL DEFAULT '',  -- file name, lower case, without folder
  PATH        VARCHAR(255) DEFAULT '',           -- remote folder of the file's archive
  MODIFY      VARCHAR(40)  DEFAULT '',           -- version stamp compared with the local file
  -- audit columns (COMPANY .. FLAG, described in 00_framework_tables.sql)
  COMPANY     CHAR(20)     DEFAULT '',
  CREATOR     CHAR(10)     DEFAULT '',
  USR_GROUP   CHAR(10)     DEFAULT '',
  CREATE_DATE CHAR(17)     DEFAULT '',
  MODIFIER    CHAR(10)     DEFAULT '',
  MODI_DATE   CHAR(17)     DEFAULT '',
  FLAG        NUMERIC(3,0) DEFAULT 1,
  PRIMARY KEY (FILENAME)
);
