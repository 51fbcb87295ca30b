-- Framework tables: message texts, users, per-program options, per-case
-- services and the plug-in file list. Every table carries the audit columns
-- (company, creator, group, creation stamp, modifier, change stamp, flag).

-- Numbered messages of the traditional-Chinese message table.
CREATE TABLE MSGCHT (
  TYPE        CHAR(2)      NOT NULL DEFAULT '',
  ID          CHAR(10)     NOT NULL DEFAULT '',
  MSG         VARCHAR(500) DEFAULT '',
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
  MF001       CHAR(10)     NOT NULL DEFAULT '',
  MF002       VARCHAR(40)  DEFAULT '',
  MF004       CHAR(10)     DEFAULT '',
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
  MQ001       CHAR(20)     NOT NULL DEFAULT '',
  MQ002       CHAR(20)     NOT NULL DEFAULT '',
  MQ003       VARCHAR(255) DEFAULT '',
  MQ004       VARCHAR(255) DEFAULT '',
  MQ006       VARCHAR(255) DEFAULT '',
  MQ007       VARCHAR(255) DEFAULT '',
  MQ008       VARCHAR(255) DEFAULT '',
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
  MC001       CHAR(20)     NOT NULL DEFAULT '',
  MC002       CHAR(20)     NOT NULL DEFAULT '',
  MC006       VARCHAR(255) DEFAULT '',
  MC007       VARCHAR(255) DEFAULT '',
  MC008       VARCHAR(255) DEFAULT '',
  MC009       VARCHAR(255) DEFAULT '',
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
  MC003       VARCHAR(100) DEFAULT '',
  MC004       VARCHAR(40)  DEFAULT '',
  MC005       VARCHAR(40)  NOT NULL DEFAULT '',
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
  FILENAME    VARCHAR(255) NOT NULL DEFAULT '',
  PATH        VARCHAR(255) DEFAULT '',
  MODIFY      VARCHAR(40)  DEFAULT '',
  COMPANY     CHAR(20)     DEFAULT '',
  CREATOR     CHAR(10)     DEFAULT '',
  USR_GROUP   CHAR(10)     DEFAULT '',
  CREATE_DATE CHAR(17)     DEFAULT '',
  MODIFIER    CHAR(10)     DEFAULT '',
  MODI_DATE   CHAR(17)     DEFAULT '',
  FLAG        NUMERIC(3,0) DEFAULT 1,
  PRIMARY KEY (FILENAME)
);
