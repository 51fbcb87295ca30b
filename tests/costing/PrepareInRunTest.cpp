// The preparation inside a whole run of the data module: the framework's
// set-up steps reach it after the may-run check, its statements take the
// framework's owner pass, and the run goes on with the run kind it chose.
#include <gtest/gtest.h>

#include <string>

#include "costing/TdmMCOST7.h"
#include "tests/costing/CostingTestSetup.h"

using namespace mcost;

namespace {

TEST(PrepareInRun, EachMethodPreparesFullyInARun) {
  struct Case {
    const char* method;
    bool recordMode;
  };
  for (const Case& c : {Case{"1", true}, Case{"2", false}, Case{"3", false}}) {
    SCOPED_TRACE(std::string("method ") + c.method);
    CostingInstallation install{"prep-run", c.method};
    install.Db().Insert("INVMB", {{"MB001", "A"}, {"MB019", "Y"}});
    TdmMCOST7 dm;
    dm.RunBatch(CostingRunParams(CostingBatchParams("202405")));
    EXPECT_TRUE(dm.ValidateOk) << dm.Messages;
    EXPECT_EQ(dm.RecordMode, c.recordMode);
    EXPECT_FALSE(dm.TmpFiName.empty());
    EXPECT_FALSE(dm.TempA_Name.empty());
    EXPECT_FALSE(Holds(dm.Messages, "临时表")) << dm.Messages;
    EXPECT_FALSE(Holds(dm.Messages, "preparation did not complete")) << dm.Messages;
    // Every statement of the module has its owner prefix after the set-up.
    for (TKvADOQuery* q : {dm.qryMain, dm.QryINVLB2, dm.QryINVMB, dm.qryINSERTINVML}) {
      EXPECT_EQ(q->SQL().Text().find("$$"), std::string::npos) << q->Name();
    }
  }
}

}  // namespace
