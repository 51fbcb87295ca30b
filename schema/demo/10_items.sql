-- Demo items with their standard costs (material, labour), the packing unit
-- of A01 and the lots of A03 and A04.
-- MB064/MB065 are the current totals over the costed warehouses (see
-- 50_current_stock.sql).
INSERT INTO INVMB (MB001, MB002, MB004, MB019, MB057, MB058, MB059, MB060, MB064, MB065, MB072, MB109, MB442) VALUES
  ('A01', '钢板', 'PCS', 'Y', 45, 5, 0, 0, 100, 8300, 'BOX', 'Y', '2'),
  ('A02', '螺丝', 'PCS', 'Y', 0.6, 0, 0, 0, 135, 320, '', 'Y', '3'),
  ('A03', '电容', 'PCS', 'Y', 2.2, 0, 0, 0, 60, 200, '', 'Y', '4'),
  ('A04', '涂料', 'KG', 'Y', 12, 3, 0, 0, 75, 1120, '', 'Y', '5'),
  ('A05', '纸箱', 'PCS', 'Y', 3, 0, 0, 0, 40, 120, '', 'Y', '1'),
  ('P01', '机柜', 'SET', 'Y', 160, 40, 0, 0, 11, 1000, '', 'Y', '2');

-- 1000 BOX make 10 PCS: a stored quantity 2.5 of A01 counts as 2 + 500 BOX.
INSERT INTO INVMD (MD001, MD002, MD003, MD004) VALUES ('A01', 'BOX', 1000, 10);

INSERT INTO INVME (ME001, ME002) VALUES
  ('A03', 'L2611A'),
  ('A03', 'L2612A'),
  ('A04', 'L2611B'),
  ('A04', 'L2612B');

-- FIFO items: F01 costed first in, first out as a whole, F02 per lot.
INSERT INTO INVMB (MB001, MB002, MB004, MB019, MB057, MB058, MB059, MB060, MB064, MB065, MB072, MB109, MB442) VALUES
  ('F01', '垫片', 'PCS', 'Y', 2.5, 0, 0, 0, 30, 380, '', 'Y', '3'),
  ('F02', '胶水', 'KG',  'Y', 4.5, 0, 0, 0, 15, 220, '', 'Y', '4');

INSERT INTO INVME (ME001, ME002) VALUES
  ('F02', 'L2611F'),
  ('F02', 'L2612F');
