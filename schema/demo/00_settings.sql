-- The demo company DEMO: one small, consistent company whose month 202612 is
-- ready to be costed (202611 is already costed).
--
-- Settings: local currency RMB (unit prices 4 decimals, amounts 2); user
-- ADMIN of group G01; cost elements 01 material (kind 1), 02 labour (2),
-- 03 overhead (3), 04 outside processing (4); warehouses W01 raw materials
-- and W02 finished goods (costed), W09 samples (not costed).
-- Document types (MQ003 category, MQ062 role):
--   A110 purchase receipt  11 / 1      A120 material issue   11 / 2
--   A121 scrapping issue   11 / 3      A130 transfer         12 / 4 (no role)
--   A230 sales delivery    23 / 2      A240 sales return     24 / 1
--   A420 assembly (BOM)    42 / 1 (its lines count by their direction)
-- Items (MB442 costing kind), all costed (MB019 'Y', MB109 'Y'):
--   A01 steel sheet   2 weighted average, packing unit BOX (1000 BOX = 10 PCS)
--   A02 screw         3 FIFO
--   A03 capacitor     4 FIFO per lot (lots L2611A, L2612A)
--   A04 paint         5 lot-level weighted average (lots L2611B, L2612B)
--   A05 carton        1 outside the actual-cost kinds: method 2 keeps its
--                       ledger costs (the standard-cost method 1 prices it
--                       like every item)
--   P01 cabinet       2 weighted average, product of the assembly B2612-001
--                       (2 A01 and 10 A02 per cabinet)
-- 202611 (costed): purchase receipts of A01..A05, the sale S2611-001 of
--   2 P01; monthly costs (INVLB), balances at the start of the month
--   (INVLC), element detail of the lines (INVLI), FIFO layers (INVLF) and the
--   lot month of A04 (INVLN).
-- Openings of 202612: INVLB (quantities, amounts and element amounts, no
--   cost yet), the same element amounts per element code (INVLJ), INVLC, INVLE (lot stock), the FIFO layers of A02 and A03
--   carried into the month (INVLF) and the lot month of A04 (INVLN).
-- 202612 (to be costed): receipts of every item (one into W09), the material
--   issue L2612-001 (INVTL/INVTM), the assembly B2612-001 (BOMTD; product
--   line 0000 and two component lines), the transfer T2612-001 of A01 and A02
--   from W01 to W02 (INVTA/INVTB), the sale S2612-001 of P01 and A02, and
--   the returns SR2612-001 (of this month's sale) and SR2612-002 (of the
--   sale of 202611) in COPTH/COPTJ; element detail of the receipts (INVLH).
-- Current stock (INVMC, INVML, the item totals of INVMB) is the opening of
--   202612 plus the lines of 202612 with their amounts as posted.

INSERT INTO CMSMA (MA001, MA024, MA060) VALUES ('DEMO', '1', 'N');

INSERT INTO CMSMF (MF001, MF002, MF005, MF006) VALUES ('RMB', '人民币', 4, 2);

INSERT INTO ADMMF (MF001, MF002, MF004) VALUES ('ADMIN', '系统管理员', 'G01');

INSERT INTO ACMMD (MD001, MD002, MD003) VALUES
  ('01', '材料', '1'),
  ('02', '人工', '2'),
  ('03', '制造费用', '3'),
  ('04', '加工费用', '4');

-- The cabinet's labour element receives the assembly's additional cost.
INSERT INTO ACMMJ (MJ001, MJ002, MJ003, MJ004, MJ007) VALUES ('1', 'P01', '02', 'Y', 0);

INSERT INTO CMSMC (MC001, MC002, MC004) VALUES
  ('W01', '原料仓', '1'),
  ('W02', '成品仓', '1'),
  ('W09', '样品仓', '0');

INSERT INTO CMSMQ (MQ001, MQ002, MQ003, MQ062) VALUES
  ('A110', '采购入库单', '11', '1'),
  ('A120', '领料单', '11', '2'),
  ('A121', '报废单', '11', '3'),
  ('A130', '调拨单', '12', '4'),
  ('A230', '销货单', '23', '2'),
  ('A240', '销退单', '24', '1'),
  ('A420', '组合单', '42', '1');

-- Numbered messages the costing reports (200357 + period + 200358 + the
-- closed period make the closed-period refusal).
INSERT INTO MSGCHT (TYPE, ID, MSG) VALUES
  ('B', '100016', '未指定SQL命令'),
  ('B', '100017', '无符合的信息!!'),
  ('B', '200357', '成本计价年月：'),
  ('B', '200358', '，不可小于系统关帐年月：');
