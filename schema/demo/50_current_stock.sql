-- Current stock: the opening of 202612 plus the lines of 202612, with the
-- amounts as posted (the costing rewrites the costs).
INSERT INTO INVMC (MC001, MC002, MC007, MC008, MC014) VALUES
  ('A01', 'W01', 85,  8300, 0),
  ('A01', 'W02', 15,  0,    0),
  ('A01', 'W09', 15,  775,  0),
  ('A02', 'W01', 100, 320,  0),
  ('A02', 'W02', 35,  0,    0),
  ('A03', 'W01', 60,  200,  0),
  ('A04', 'W01', 75,  1120, 0),
  ('A05', 'W01', 40,  120,  0),
  ('P01', 'W02', 11,  1000, 0);

INSERT INTO INVML (ML001, ML002, ML003, ML004, ML005, ML006) VALUES
  ('A03', 'W01', 'R01', 'L2611A', 20, 0),
  ('A03', 'W01', 'R01', 'L2612A', 40, 0),
  ('A04', 'W01', 'R01', 'L2611B', 15, 0),
  ('A04', 'W01', 'R01', 'L2612B', 60, 0);

-- The FIFO items: F01 100 + 50 - 80 - 40 = 30 (230 + 150 as posted), F02
-- 30 + 20 - 25 - 10 = 15 (120 + 100), lot L2611F 5 and lot L2612F 10.
INSERT INTO INVMC (MC001, MC002, MC007, MC008, MC014) VALUES
  ('F01', 'W01', 30, 380, 0),
  ('F02', 'W01', 15, 220, 0);

INSERT INTO INVML (ML001, ML002, ML003, ML004, ML005, ML006) VALUES
  ('F02', 'W01', 'R01', 'L2611F', 5,  0),
  ('F02', 'W01', 'R01', 'L2612F', 10, 0);
