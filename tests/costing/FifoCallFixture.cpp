/*
 * Prepares a costing data module for one month, stands a FIFO call on it, and lets a test fill
 * that call's queue and issue and read back what its steps wrote. SetUp has to come first, since
 * the other helpers use the call or the batch connection it sets up. Queue rows go to the
 * temporary table the call is pointed at, while the issue is held in the call itself. The row
 * readers share the module's batch connection; the log readers use the alert files and the run
 * log's lines.
 */
#include "tests/costing/FifoCallFixture.h"

#include <filesystem>

#include "costing/statements/QueryAssemble.h"

void FifoCallFixture::SetUp() {
  ConnectToCompanyDb(dm, inst.DbPath());
  dm.DatabaseName = "CO01";
  dm.CompanyID = "C01";
  dm.UserID = "U01";
  dm.ValidateOk = true;
  dm.CostMethod = "2";
  dm.DBDialect = 0;
  dm.PeriodYM = std::string("202405");
  dm.RunStamp = "20240531000000000";
  dm.PrepareBatch();
  // A failed assertion returns from here, so no call is made and the pointer stays null.
  ASSERT_TRUE(dm.QueryBank) << dm.Messages;
  ASSERT_FALSE(dm.TmpFaName.empty()) << "the preparation made no element split table";
  if (runLog_) {
    dm.RunLog.SetEnabled(true);
    dm.RunLog.WriteHeader("B1", "U01");
  }
  NewCall();
}

// References to the previous call dangle after this. Rows already queued stay in the table, as
// nothing here clears it.
TFifoCostCall& FifoCallFixture::NewCall(const std::string& item) {
  call = std::make_unique<TFifoCostCall>(dm, *dm.QueryBank);
  TFifoCostCall& c = *call;
  c.Item = item;
  c.YM = "202405";
  c.YM00 = "20240500";
  c.NextYM = "202406";
  c.Next00 = "20240600";
  c.FlagA = "N";
  c.FlagB = "N";
  c.Sys024 = "1";
  c.Sys162 = "Y";
  c.PriceDecimals = 4;
  c.AmountDecimals = 2;
  c.QueueTable = dm.TmpFiName;
  c.TransferTable = dm.TempTransName;
  c.PriceTable = dm.TempPriceName;
  c.SplitTable = dm.TmpFaName;
  return c;
}

void FifoCallFixture::QueueLayer(const std::string& key, double qty, const std::array<double, 4>& e,
                                 const std::string& docType, const std::string& docNo, const std::string& docSeq,
                                 const std::string& note) {
  TKvADOQuery q;
  q.SetConnection(dm.dbBatch);
  q.SQL().SetText("INSERT INTO " + dm.TmpFiName +
                  " (FI001, FI002, FI005, FI006, FI007, FI008, FI009, FI010, FI011, FI012, FI013, FI014, FI015,"
                  " FI016, FI017, FI018, FI019) VALUES (:a, :b, :c, :d, :e, :f, :g, :h, :i, :j, :k, :l, :m, :n,"
                  " :o, :p, :q)");
  // Bound by position: the 17 values must keep the order of the column list. Elements 60, 40, 0, 0
  // give FI009 = 100, and a key starting 20240503 gives that date in FI017.
  const std::vector<Variant> values = {
      call->Item, "202405", key,  "W1",    "",    qty,    e[0] + e[1] + e[2] + e[3], e[0],
      e[1],       e[2],     e[3], docType, docNo, docSeq, key.substr(0, 8),          "",
      note};
  for (int i = 0; i < q.ParamCount(); ++i) q.Param(i).SetValue(values[static_cast<std::size_t>(i)]);
  q.ExecSQL();
  // Keeps the call's count in step with the table; a row inserted through Exec is not counted.
  ++call->QueuedRowCount;
}

void FifoCallFixture::SetIssue(const std::string& type, const std::string& doc, double qty, int dir,
                               const std::string& orderKey, const std::string& mq003, const std::string& mq062,
                               const std::array<double, 4>& elements) {
  TFifoCostCall::IssueLine& i = call->Issue;
  // Resets every field, so nothing carries over from the issue set before.
  i = TFifoCostCall::IssueLine{};
  i.LA001 = call->Item;
  i.LA004 = "20240510";
  i.LA005 = dir;
  i.LA006 = type;
  i.LA007 = doc;
  i.LA008 = "0001";
  i.LA011 = qty;
  i.LA022 = orderKey;
  i.MQ003 = mq003;
  i.MQ062 = mq062;
  i.Elements = elements;
}

Rows FifoCallFixture::Select(const std::string& sql) {
  TKvADOQuery q;
  q.SetConnection(dm.dbBatch);
  q.SQL().SetText(sql);
  q.Open();
  Rows rows;
  for (q.First(); !q.Eof(); q.Next()) {
    std::string row;
    for (int i = 0; i < q.FieldCount(); ++i) {
      row += (i ? "|" : "") + (q.Fields(i).IsNull() ? std::string("null") : q.Fields(i).AsString());
    }
    rows.push_back(row);
  }
  return rows;
}

std::string FifoCallFixture::One(const std::string& sql) {
  const Rows rows = Select(sql);
  // "none" means no row, whereas a single null column reads "null".
  return rows.empty() ? "none" : rows[0];
}

void FifoCallFixture::Exec(const std::string& sql) {
  TKvADOQuery q;
  q.SetConnection(dm.dbBatch);
  q.SQL().SetText(sql);
  q.ExecSQL();
}

Rows FifoCallFixture::AlertLines(const std::string& name) const {
  Rows lines;
  const std::filesystem::path dir = std::filesystem::path(inst.ServerDir()) / "Log";
  if (!std::filesystem::exists(dir)) return lines;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // The closing underscore keeps a name from matching longer names that begin with it.
    if (entry.path().filename().string().rfind("Alert_" + name + "_", 0) != 0) continue;
    const std::string text = ReadTextFile(entry.path().string());
    std::size_t from = 0;
    // Takes only lines ended by a newline: "a\nb" yields just "a".
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1) {
      lines.push_back(text.substr(from, at - from));
    }
  }
  return lines;
}

std::string FifoCallFixture::RunLogText() const {
  std::string text;
  for (const std::string& line : dm.RunLog.Lines()) text += line + "\n";
  return text;
}
