// The FIFO month-end's look-ups of the sales that the month's returns give
// back, when the sale lies before the month: planned from the item's receipt
// queue, through the return line, to the sale by the ledger's key; never from
// the ledger's date index, which holds every line before the month (on a
// ledger of several years, every one of them for every item).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "costing/prepare/MCOST7TempTables.h"
#include "costing/statements/BankPlaces.h"
#include "costing/statements/QueryBankStatements.h"
#include "fixtures/TestCompanyDb.h"
#include "tests/platform/TranslatedDb.h"

using namespace mcost;

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string BankText(int place) {
  for (const StatementEntry& entry : BankStatementTable()) {
    if (entry.number == place) return std::string(entry.text);
  }
  return std::string();
}

TEST(FifoEarlierReturnsPlanTest, TheSaleIsReachedFromTheQueueByTheLedgersKey) {
  TestCompanyDb company("fifo-return-plans");  // its session keeps the planner's statistics
  TranslatedDb raw(company.Path());
  const std::string queue = "##TMPFI20261219101010123";
  raw.Run(CreateTempTableSQL(queue, kTmpFiTable.columns));
  raw.Run(TmpFiIndexSQL(queue));
  for (const bool withLot : {true, false}) {
    for (const int place : {kBankEarlierReturnsSelect.For(withLot), kBankEarlierReturnsQueue.For(withLot),
                            kBankEarlierReturnsLedger.For(withLot)}) {
      SCOPED_TRACE("bank place " + std::to_string(place));
      const std::string text = Replaced(Replaced(BankText(place), "{QUEUE}", queue), "$$", "");
      const TranslatedSql translated = raw.Translate(text);
      ASSERT_EQ(translated.statements.size(), 1u) << text;
      const std::vector<SqlValue> params(translated.paramNames.size(), std::string("20261200"));
      const std::string plan = raw.RunSqlite("EXPLAIN QUERY PLAN " + translated.statements[0], params);
      // Rows "id|parent|0|step" joined by ';': the first step reads the queue.
      EXPECT_THAT(plan.substr(plan.find('|', plan.find('|') + 1) + 3), StartsWith("SCAN Q")) << plan;
      EXPECT_THAT(plan, HasSubstr("SEARCH S USING INDEX sqlite_autoindex_INVLA_1 (LA006=? AND LA007=? AND LA008=?)"));
      EXPECT_THAT(plan, Not(HasSubstr("INVLA_K02")));
      EXPECT_THAT(plan, Not(HasSubstr("BLOOM")));
    }
  }
}

}  // namespace
