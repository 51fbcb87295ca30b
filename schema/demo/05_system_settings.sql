-- System settings of the demo company DEMO (table SYSSETTING), as the tally
-- service hands them to the costing:
--   SYS011  '202612'  the closing year-month: a costing month before it is
--                     refused (202611 is costed and closed)
--   SYS014  '2'       costing method: actual cost by each item's costing kind
--   SYS024  '1'       quantities count as they are (no packing-unit conversion)
--   SYS162  'N'       the item-level path, not the element-detail path
--   SYS174  'N'       per-program options from ADMMQ, not QWSMC
--   SYS003  'RMB'     the local currency (CMSMF), read as "sys003"
INSERT INTO SYSSETTING (SS001, SS002, SS003, COMPANY, CREATOR, USR_GROUP, CREATE_DATE) VALUES
  ('DEMO', 'SYS003', 'RMB',    'DEMO', 'ADMIN', 'G01', '20261223180000000'),
  ('DEMO', 'SYS011', '202612', 'DEMO', 'ADMIN', 'G01', '20261223180000000'),
  ('DEMO', 'SYS014', '2',      'DEMO', 'ADMIN', 'G01', '20261223180000000'),
  ('DEMO', 'SYS024', '1',      'DEMO', 'ADMIN', 'G01', '20261223180000000'),
  ('DEMO', 'SYS162', 'N',      'DEMO', 'ADMIN', 'G01', '20261223180000000'),
  ('DEMO', 'SYS174', 'N',      'DEMO', 'ADMIN', 'G01', '20261223180000000');
