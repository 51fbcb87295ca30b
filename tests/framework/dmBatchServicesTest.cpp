// Message texts, system settings, back-end services, the user-defined-field
// exchange and the per-program options of TdmBatch.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "fixtures/ScopedRegistry.h"
#include "fixtures/TestCompanyDb.h"
#include "framework/BackEndServices.h"
#include "framework/TdmBatch.h"
#include "platform/DispatchObject.h"
#include "tests/framework/BatchTestSetup.h"

using namespace mcost;

namespace {

// ---- Message texts --------------------------------------------------------

class MessageText : public ::testing::Test {
 protected:
  // Both members are built before this body runs, the installation first, so the data module finds
  // its registry, profile and database. They are destroyed in reverse, which closes the connection
  // before the installation goes.
  MessageText() {
    dm.SetCompanyID("C01");
    EXPECT_TRUE(dm.dbBatch->Connected()) << dm.Messages;
  }
  TestInstallation install{"msgtext"};
  TdmBatch dm;
};

TEST_F(MessageText, ReadsTheMessageTableOrFallsBack) {
  install.Db().Insert("MSGCHT", {{"TYPE", "B"}, {"ID", "100017"}, {"MSG", "无符合的信息!!"}});
  struct Case {
    const char* name;
    std::string type, code, def, expected;
  };
  // Only type B with code 100017 has a row, so type A with the same code misses. A default is
  // trimmed before it is judged: "   " becomes empty and gives the same text, naming type and
  // code, as no default at all.
  const Case cases[] = {
      {"a row", "B", "100017", "the default", "无符合的信息!!"},
      {"no row, a default (trimmed)", "B", "100016", "  Missing SQL  ", "Missing SQL"},
      {"no row, no default", "B", "100016", "", "MessageType: B\rMessageCode: 100016"},
      {"no row, blank default", "B", "100016", "   ", "MessageType: B\rMessageCode: 100016"},
      {"type and code both match", "A", "100017", "", "MessageType: A\rMessageCode: 100017"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dm.GetMessageText(c.type, c.code, c.def), c.expected);
  }
  // A missing row is a normal answer and must not add to the messages.
  EXPECT_TRUE(dm.Messages.empty()) << dm.Messages;
}

TEST_F(MessageText, AFailureAnswersEmptyAndIsReported) {
  // The table goes after the connection is open, so the failure arises when the message is read,
  // not during set-up. The default is then not used: it stands in for a missing row, not for a
  // failed read.
  install.Db().Exec("DROP TABLE MSGCHT");
  EXPECT_EQ(dm.GetMessageText("B", "100016", "default"), "");
  EXPECT_EQ(dm.ResultCodes, "E;-1; ");
  // Guards the lines below: front() needs a non-empty text, and size() - 3 would wrap around on a
  // shorter one.
  ASSERT_GE(dm.Messages.size(), 4u);
  EXPECT_EQ(dm.Messages.front(), '(');
  EXPECT_NE(dm.Messages.find("MSGCHT"), std::string::npos) << "names the table: " << dm.Messages;
  EXPECT_EQ(dm.Messages.substr(dm.Messages.size() - 3), "); ");
}

TEST(MessageTextWithoutConnection, IsReported) {
  TdmBatch dm;  // never set up: no message query, no connection
  EXPECT_EQ(dm.GetMessageText("B", "1", "x"), "");
  EXPECT_EQ(dm.ResultCodes, "E;-1; ");
}

TEST(BatchLangMsg, ComesFromTheLanguageFileOrTheDefault) {
  TestInstallation install{"langmsg"};
  TdmBatch dm;
  // No language file has been written yet, so the caller's default comes back unchanged.
  EXPECT_EQ(dm.GetBatchLangMsg("sNoValidInfo", "无符合的信息!!"), "无符合的信息!!");

  // A server profile in code page 950 reads the CHT language files.
  install.WriteProfile(install.DefaultProfile() + "[CodePage]\nUICodePage=950\n");
  const std::string folder = install.ServerDir() + "/MultiLanguage/CHT";
  std::filesystem::create_directories(folder);
  WriteTextFile(
      folder + "/TdmBatch.Lng",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TdmBatch><sNoValidInfo Msg=\"無符合的資訊!!\"/></TdmBatch>\n");
  EXPECT_EQ(dm.GetBatchLangMsg("sNoValidInfo", "无符合的信息!!"), "無符合的資訊!!");
  // The file exists now but has no entry of this name, so the default is used for this one text
  // while the other comes from the file.
  EXPECT_EQ(dm.GetBatchLangMsg("sNoAssignSQL", "未指定SQL命令"), "未指定SQL命令");
}

// ---- System settings and back-end services --------------------------------

class BackEndServices : public ::testing::Test {
 protected:
  // The rows cover two companies, and one name is stored in lower case. A list for C01 therefore
  // holds two entries, SYS003 and SYS174, and SYS011 of C02 must not appear in it.
  BackEndServices() {
    dm.SetCompanyID("C01");
    EXPECT_TRUE(dm.dbBatch->Connected()) << dm.Messages;
    install.Db().Insert("SYSSETTING", {{"SS001", "C01"}, {"SS002", "SYS003"}, {"SS003", "NTD"}});
    install.Db().Insert("SYSSETTING", {{"SS001", "C01"}, {"SS002", "sys174"}, {"SS003", "Y"}});
    install.Db().Insert("SYSSETTING", {{"SS001", "C02"}, {"SS002", "SYS011"}, {"SS003", "202601"}});
  }
  TestInstallation install{"services"};
  TdmBatch dm;
};

TEST_F(BackEndServices, NoFlagsStartNothing) {
  dm.ServiceFlags.reset();
  // A value planted in the list shows that a start without any service still leaves no old setting
  // readable.
  dm.SysSettings.SetValue("SYS003", "left over");
  dm.StartBackEndServices();
  EXPECT_TRUE(dm.TallyService.IsEmpty());
  EXPECT_TRUE(dm.AuditService.IsEmpty());
  EXPECT_TRUE(dm.CheckerService.IsEmpty());
  EXPECT_EQ(dm.GetSysSetting("SYS003"), "") << "no tally service, no settings";
  EXPECT_TRUE(dm.Messages.empty());
}

TEST_F(BackEndServices, TheTallyServiceGivesTheCompanysSettings) {
  // Either flag alone must start the tally service. A new data module in each pass keeps the
  // service and settings of the first pass from satisfying the checks of the second.
  for (std::size_t bit : {kServiceTally, kServiceTallyAlt}) {
    SCOPED_TRACE(bit);
    TdmBatch batch;
    batch.SetCompanyID("C01");
    batch.ServiceFlags.set(bit);
    batch.StartBackEndServices();
    EXPECT_TRUE(batch.Messages.empty()) << batch.Messages;
    ASSERT_TRUE(batch.TallyService.IsObject());
    EXPECT_EQ(batch.GetSysSetting("SYS003"), "NTD");
    EXPECT_EQ(batch.GetSysSetting("sys003"), "NTD") << "names ignore case";
    EXPECT_EQ(batch.GetSysSetting("SYS174"), "Y");
    EXPECT_EQ(batch.GetSysSetting("SYS011"), "") << "another company's setting";
    // Two rows belong to C01; a count of 3 would mean that the company filter is gone.
    EXPECT_EQ(batch.SysSettings.Count(), 2);
    EXPECT_TRUE(batch.AuditService.IsEmpty());
    EXPECT_TRUE(batch.CheckerService.IsEmpty());
  }
}

TEST_F(BackEndServices, ServicesAreMadeOnceAndTheSettingsAnewEachTime) {
  dm.ServiceFlags.set(kServiceTally).set(kServiceAudit).set(kServiceChecker);
  dm.StartBackEndServices();
  ASSERT_TRUE(dm.TallyService.IsObject());
  ASSERT_TRUE(dm.AuditService.IsObject());
  ASSERT_TRUE(dm.CheckerService.IsObject());
  // These handles are what the second start is compared with.
  const Variant tally = dm.TallyService, audit = dm.AuditService, checker = dm.CheckerService;

  // The row is removed between the two starts. SYS003 reads as empty afterwards while SYS174 keeps
  // its value, which shows that the list is rebuilt from the table even though the service object
  // is reused.
  install.Db().Exec("DELETE FROM SYSSETTING WHERE SS002='SYS003'");
  dm.StartBackEndServices();
  EXPECT_EQ(dm.TallyService, tally) << "the same object";
  EXPECT_EQ(dm.AuditService, audit);
  EXPECT_EQ(dm.CheckerService, checker);
  EXPECT_EQ(dm.GetSysSetting("SYS003"), "");
  EXPECT_EQ(dm.GetSysSetting("SYS174"), "Y");
  EXPECT_TRUE(dm.Messages.empty()) << dm.Messages;
}

TEST_F(BackEndServices, ACompanyWithoutSettingsGivesAnEmptyList) {
  // The field is set directly, not through SetCompanyID, so the connection opened by the fixture
  // is left alone and only the company used for the settings changes.
  dm.CompanyID = "NONE";
  dm.ServiceFlags.set(kServiceTally);
  dm.StartBackEndServices();
  EXPECT_TRUE(dm.TallyService.IsObject());
  EXPECT_TRUE(dm.SysSettings.Empty());
  EXPECT_TRUE(dm.Messages.empty()) << dm.Messages;
}

// The first start must succeed, so that there is a service and a filled list to lose. When the
// second start fails, both go: the handle is empty and SYS003 no longer answers with the NTD read
// earlier.
TEST_F(BackEndServices, AFailedGetSysInfoReleasesTheTallyAndIsReported) {
  dm.ServiceFlags.set(kServiceTally);
  dm.StartBackEndServices();
  ASSERT_TRUE(dm.TallyService.IsObject());
  install.Db().Exec("DROP TABLE SYSSETTING");
  dm.StartBackEndServices();
  EXPECT_TRUE(dm.TallyService.IsEmpty());
  EXPECT_EQ(dm.GetSysSetting("SYS003"), "");
  EXPECT_EQ(dm.ResultCodes, "E;-1; ");
  // The service's text, then why: which table of which database is missing.
  EXPECT_EQ(dm.Messages.rfind("无法启动后端柜台(Tally): ", 0), 0u) << dm.Messages;
  EXPECT_NE(dm.Messages.find("company database '" + install.DbPath() + "' has no table SYSSETTING"), std::string::npos)
      << dm.Messages;
  EXPECT_NE(dm.Messages.find("company 'C01'"), std::string::npos) << dm.Messages;
}

// A per-case service named in KVNMC is created only when it is one of the
// installed back-end services.
TEST_F(BackEndServices, TheCaseAuditorComesFromTheCaseTable) {
  // The row is found by MC005. MC003 gives the program ID of the service and MC004 the key that
  // replaces CaseKey, so CASE1 leads to Veltmark.Veltcore and leaves NEXT1 behind.
  install.Db().Insert("KVNMC", {{"MC005", "CASE1"}, {"MC003", "Veltmark.Veltcore"}, {"MC004", "NEXT1"}});
  install.Db().Insert("KVNMC", {{"MC005", "CASE2"}, {"MC003", "Evil.Class; rm -rf /"}, {"MC004", "NEXT2"}});

  // A value already in the field shows whether it is replaced, released or kept.
  dm.AuditService = Variant("earlier audit service");
  dm.CaseKey = "CASE1";
  dm.StartCaseAuditor();
  EXPECT_EQ(dm.CaseProgID, "Veltmark.Veltcore");
  EXPECT_EQ(dm.CaseKey, "NEXT1");
  EXPECT_TRUE(dm.AuditService.IsObject()) << "replaced by the per-case service";
  EXPECT_TRUE(dm.Messages.empty()) << dm.Messages;
  // qryMain is shared with other work of the data module, so it must be handed back closed and
  // with no SQL lines in it.
  EXPECT_FALSE(dm.qryMain->Active());
  EXPECT_EQ(dm.qryMain->SQL().Count(), 0);

  dm.CaseKey = "CASE2";
  dm.StartCaseAuditor();
  // The name from the table is still stored, and it appears in the message. What is refused is the
  // creation: the service of the first case is released rather than left to audit the wrong case.
  EXPECT_EQ(dm.CaseProgID, "Evil.Class; rm -rf /");
  EXPECT_TRUE(dm.AuditService.IsEmpty()) << "released";
  EXPECT_EQ(dm.ResultCodes, "E;-1; ");
  EXPECT_EQ(dm.Messages, "无法启动个案后端审核员(Evil.Class; rm -rf /); ");
}

TEST_F(BackEndServices, NoCaseKeyAndNoProgIdDoNothing) {
  dm.AuditService = Variant("kept");
  // A line of SQL is left in qryMain as a marker. With an empty CaseKey the call must return
  // before it clears or fills the query, so the count stays 1.
  dm.qryMain->SQL().Add("SELECT 1 AS X");
  dm.StartCaseAuditor();
  EXPECT_EQ(VariantText(dm.AuditService), "\"kept\"");
  EXPECT_EQ(dm.qryMain->SQL().Count(), 1) << "qryMain is not touched";

  // This time the query runs but finds no row. The key and the audit service both stay as they
  // were, and no error is reported.
  dm.CaseKey = "NO SUCH CASE";
  dm.StartCaseAuditor();
  EXPECT_EQ(dm.CaseKey, "NO SUCH CASE");
  EXPECT_EQ(VariantText(dm.AuditService), "\"kept\"");
  EXPECT_TRUE(dm.Messages.empty());
}

TEST(BackEndServicesWithoutProfile, AFailedTallyStartIsReportedNotRaised) {
  // A registry without ServerPath: no server profile (the exception log goes
  // to the scratch folder of ClientPath).
  ScopedRegistry registry("[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\nClientPath=" + MakeTestDir("no-profile") +
                          "\n");
  TdmBatch dm;
  dm.ServiceFlags.set(kServiceTally);
  // A start that fails inside must end as a message on the data module, because the caller gets no
  // exception to handle.
  EXPECT_NO_THROW(dm.StartBackEndServices());
  EXPECT_TRUE(dm.TallyService.IsEmpty());
  // Searching backwards from position 0 can only match at the very start, so this is a test for
  // the prefix; what follows it is the reason.
  EXPECT_EQ(dm.Messages.rfind("无法启动后端柜台(Tally): ", 0), 0u) << dm.Messages;
  for (const std::string& part :
       {std::string("gives no ServerPath"), "'" + registry.File() + "'", std::string("named by MCOST_REGISTRY")}) {
    EXPECT_NE(dm.Messages.find(part), std::string::npos) << part << " in " << dm.Messages;
  }
  EXPECT_EQ(dm.GetSysSetting("SYS003"), "");
}

// ---- The tally exchange --------------------------------------------------

// A tally service that records its calls and answers a given value.
class RecordingTally : public IDispatchObject {
 public:
  // Both lists grow together, so entry i of one belongs to entry i of the other. The arguments are
  // copied, which keeps them readable after the caller's vector is gone. Until a test sets an
  // answer, an empty Variant is returned.
  Variant Invoke(const std::string& method, std::vector<Variant>& args) override {
    methods.push_back(method);
    calls.push_back(args);
    return answer;
  }
  std::vector<std::string> methods;
  std::vector<std::vector<Variant>> calls;
  Variant answer;
};

TEST(TallyExchange, CallGetTallyPassesNameArgsAndTheCompany) {
  TdmBatch dm;
  // Without a service the call gives an empty Variant and does not fail, so callers need no check
  // of their own first.
  EXPECT_TRUE(dm.CallGetTally("GetUDFTimes", Variant::ArrayOf({"MCOST7"})).IsEmpty()) << "no tally service";

  auto tally = std::make_shared<RecordingTally>();
  tally->answer = Variant("due");
  dm.TallyService = Variant::Object(tally);
  dm.CompanyID = "C01";
  dm.DatabaseName = "CO01";
  EXPECT_EQ(VariantText(dm.CallGetTally("GetUDFTimes", Variant::ArrayOf({"MCOST7"}))), "\"due\"");
  ASSERT_EQ(tally->methods, std::vector<std::string>{"GetTally"});
  // The service always sees one method, GetTally, with three arguments: the name of the wanted
  // function, its own arguments as an array, and the pair of company and database name taken from
  // the data module.
  ASSERT_EQ(tally->calls[0].size(), 3u);
  EXPECT_EQ(VariantText(tally->calls[0][0]), "\"GetUDFTimes\"");
  EXPECT_EQ(VariantText(tally->calls[0][1]), "[\"MCOST7\"]");
  EXPECT_EQ(VariantText(tally->calls[0][2]), "[\"C01\", \"CO01\"]");
}

TEST(TallyExchange, UpdateUdfFieldsSendsTheRunTokenWhenUpdatesAreDue) {
  TdmBatch dm;
  auto tally = std::make_shared<RecordingTally>();
  dm.TallyService = Variant::Object(tally);
  // An empty answer means that no update is due. That counts as success, so the result is true
  // although the service is never called.
  dm.UDFAnswer = "";
  EXPECT_TRUE(dm.UpdateUDFFields());
  EXPECT_TRUE(tally->calls.empty()) << "nothing due, nothing sent";

  dm.UDFAnswer = "3";
  // With updates due, the service's answer decides, read as a boolean: true gives true, while
  // false and the number 0 both give false. Each pass makes exactly one call, hence the count of
  // 3.
  for (const Variant& answer : {Variant(true), Variant(false), Variant(0)}) {
    tally->answer = answer;
    EXPECT_EQ(dm.UpdateUDFFields(), answer.AsBoolean());
  }
  ASSERT_EQ(tally->calls.size(), 3u);
  EXPECT_EQ(VariantText(tally->calls[0][0]), "\"DoUpdateUDFFields\"");
  // The run token is sent as the only element of the argument array.
  EXPECT_EQ(VariantText(tally->calls[0][1]), "[\"" + dm.RunToken() + "\"]");
}

// The same exchange against the real service instead of the recorder: it answers the query with an
// empty text and accepts the update.
TEST(TallyExchange, TheInstalledTallyAnswersTheExchange) {
  TdmBatch dm;
  dm.TallyService = CreateBackEndService(kTallyProgID);
  EXPECT_EQ(dm.CallGetTally("GetUDFTimes", Variant::ArrayOf({"MCOST7"})).AsString(), "");
  dm.UDFAnswer = "due";
  EXPECT_TRUE(dm.UpdateUDFFields());
}

TEST(RunToken, IsAGuidKeptForTheDataModulesLife) {
  TdmBatch one, two;
  const std::string token = one.RunToken();
  // The pattern is that of a random GUID in upper case without braces: the third group starts with
  // the version digit 4, and the fourth with 8, 9, A or B for the variant.
  EXPECT_TRUE(
      std::regex_match(token, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
      << token;
  EXPECT_EQ(one.RunToken(), token);
  // Two data modules alive at once must not share a token, or their runs could not be told apart.
  EXPECT_NE(two.RunToken(), token);
}

// ---- Per-program options --------------------------------------------------

class ProgramOptions : public ::testing::Test {
 protected:
  // ADMMQ holds a row for the key K1 and a row **** for other keys, with different values in each
  // column, so an answer shows both the row and the column it came from. QWSMC has only the K1
  // row. MA060 "Y" in CMSMA switches the options on.
  ProgramOptions() : db("options") {
    ConnectToCompanyDb(dm, db.Path());
    db.Insert("ADMMQ", {{"MQ001", "MCOST7"},
                        {"MQ002", "****"},
                        {"MQ003", "any3"},
                        {"MQ004", "any4"},
                        {"MQ006", "any6"},
                        {"MQ007", "any7"},
                        {"MQ008", "any8"}});
    db.Insert("ADMMQ", {{"MQ001", "MCOST7"},
                        {"MQ002", "K1"},
                        {"MQ003", "k3"},
                        {"MQ004", "k4"},
                        {"MQ006", "k6"},
                        {"MQ007", "k7"},
                        {"MQ008", ""}});
    db.Insert(
        "QWSMC",
        {{"MC001", "MCOST7"}, {"MC002", "K1"}, {"MC006", "q6"}, {"MC007", "q7"}, {"MC008", "q8"}, {"MC009", "q9"}});
    db.Insert("CMSMA", {{"MA001", "C01"}, {"MA060", "Y"}});
  }
  // SYS174 "Y" chooses the QWSMC rows; it is a setting of the tally service.
  void UseQwsmc() {
    // The recorder only has to be present, so that the data module has a tally service. The
    // setting is written straight into the list, without starting any service.
    dm.TallyService = Variant::Object(std::make_shared<RecordingTally>());
    dm.SysSettings.SetValue("SYS174", "Y");
  }
  // The two answers as "value|second value", readable in a failure.
  static std::string Pair(const std::string& a, const std::string& b) { return a + "|" + b; }
  // A result of another shape becomes a readable text, so that a failing comparison reports it
  // instead of indexing past the end.
  static std::string Pair(const Variant& result) {
    if (!result.IsArray() || result.ElementCount() != 2) return "(not a pair: " + result.AsString() + ")";
    return Pair(result[0].AsString(), result[1].AsString());
  }

  TestCompanyDb db;
  TdmBatch dm;
};

// The first element says whether a row was found, "0" for yes and "N" for no, and the second is
// the value, from MQ003 or MC006. OTHER succeeds in ADMMQ through the **** row but fails in QWSMC,
// which has no such row here.
TEST_F(ProgramOptions, ValueFromAdmmqOrQwsmc) {
  Variant result;
  dm.GetProgramOptionValue("MCOST7", "K1", result);
  EXPECT_EQ(Pair(result), Pair("0", "k3"));
  dm.GetProgramOptionValue("MCOST7", "OTHER", result);
  EXPECT_EQ(Pair(result), Pair("0", "any3")) << "the **** row serves any key";
  dm.GetProgramOptionValue("NOPROG", "K1", result);
  EXPECT_EQ(Pair(result), Pair("N", ""));

  UseQwsmc();
  dm.GetProgramOptionValue("MCOST7", "K1", result);
  EXPECT_EQ(Pair(result), Pair("0", "q6"));
  dm.GetProgramOptionValue("MCOST7", "OTHER", result);
  EXPECT_EQ(Pair(result), Pair("N", ""));
}

TEST_F(ProgramOptions, ValueRefusesADatabaseNameThatIsNotPlain) {
  // The database name is checked because it is not plain text here: the semicolon and dashes would
  // be SQL syntax. Once the name is plain again, the same data module answers normally, so the
  // refusal leaves nothing behind.
  dm.DatabaseName = "CO01;--";
  Variant result;
  EXPECT_THROW(dm.GetProgramOptionValue("MCOST7", "K1", result), std::invalid_argument);
  dm.DatabaseName = "CO01";
  dm.GetProgramOptionValue("MCOST7", "K1", result);
  EXPECT_EQ(Pair(result), Pair("0", "k3"));
}

TEST_F(ProgramOptions, OptionByKindFromAdmmq) {
  struct Case {
    const char* name;
    std::string code, key;
    int kind;
    std::string expected;
  };
  // The kind picks the column of the first value, while the second is MQ004 of the same row. For
  // K1 and kind 0, the blank MQ008 turns into N, yet k4 still comes with it, unlike the case
  // without a row, where the second value is empty.
  const Case cases[] = {
      {"kind 3: MQ003", "MCOST7", "K1", 3, Pair("k3", "k4")},
      {"kind 2: MQ006", "MCOST7", "K1", 2, Pair("k6", "k4")},
      {"kind 1: MQ007", "MCOST7", "K1", 1, Pair("k7", "k4")},
      {"kind 0: MQ008, blank value is N", "MCOST7", "K1", 0, Pair("N", "k4")},
      {"the specific key comes before ****; code trimmed and upper-cased", " mcost7 ", " K1 ", 3, Pair("k3", "k4")},
      {"any other key takes ****", "MCOST7", "K9", 2, Pair("any6", "any4")},
      {"no row", "OTHER", "K1", 3, Pair("N", "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Variant result;
    dm.GetProgramOption(c.code, c.key, c.kind, result);
    EXPECT_EQ(Pair(result), c.expected);
  }
  Variant untouched("as it was");
  // For a kind outside 0 to 3 the result is not written at all, so a caller keeps whatever it
  // passed in.
  dm.GetProgramOption("MCOST7", "K1", 7, untouched);
  EXPECT_EQ(VariantText(untouched), "\"as it was\"") << "an unknown kind does nothing";
}

TEST_F(ProgramOptions, OptionByKindFromQwsmc) {
  UseQwsmc();
  const struct {
    int kind;
    std::string expected;
  } cases[] = {{3, Pair("q6", "q9")}, {2, Pair("q7", "q9")}, {1, Pair("q8", "q9")}, {0, Pair("N", "")}};
  // Kinds 3, 2 and 1 read MC006, MC007 and MC008, each with MC009 as the second value. Kind 0 has
  // no counterpart in this table and answers as if no row existed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Variant result;
    dm.GetProgramOption("MCOST7", "K1", c.kind, result);
    EXPECT_EQ(Pair(result), c.expected);
  }
}

TEST_F(ProgramOptions, OptionsAreCachedForTheDataModulesLife) {
  Variant result;
  dm.GetProgramOption("MCOST7", "K1", 3, result);
  EXPECT_EQ(Pair(result), Pair("k3", "k4"));
  dm.GetProgramOption("MCOST7", "K2", 3, result);
  EXPECT_EQ(Pair(result), Pair("any3", "any4"));
  // The update changes MQ003 in both rows, so each later read tells where it came from: K1 with
  // kind 3 still gives k3, while K7, not asked for before, finds the **** row with the new value.
  db.Exec("UPDATE ADMMQ SET MQ003='changed'");
  dm.GetProgramOption("MCOST7", "K1", 3, result);
  EXPECT_EQ(Pair(result), Pair("k3", "k4")) << "from the cache";
  dm.GetProgramOption("MCOST7", "K1", 2, result);
  EXPECT_EQ(Pair(result), Pair("k6", "k4")) << "another value column is another entry";
  dm.GetProgramOption("MCOST7", "K7", 3, result);
  EXPECT_EQ(Pair(result), Pair("changed", "any4")) << "a new entry is read";
  ASSERT_TRUE(dm.OptionCache.has_value());
  // The cache key joins program, key and column with dashes, and the entry joins both values with
  // the separator "||#$". Changing either format breaks the lookup or the split.
  EXPECT_EQ(dm.OptionCache->Value("MCOST7-K1-MQ003"), "k3||#$k4");
}

TEST_F(ProgramOptions, WithTheSwitchOffEveryOptionIsN) {
  db.Exec("UPDATE CMSMA SET MA060='N'");
  Variant result;
  // This first call reads the switch, so the table has to be changed before it and not after.
  dm.GetProgramOption("MCOST7", "K1", 3, result);
  EXPECT_EQ(Pair(result), Pair("N", ""));
  // The switch is read once per data module.
  db.Exec("UPDATE CMSMA SET MA060='Y'");
  dm.GetProgramOption("MCOST7", "K1", 3, result);
  EXPECT_EQ(Pair(result), Pair("N", ""));
  // A new data module reads the switch again and finds it on, which shows that the remembered
  // value belongs to the object and not to the process.
  TdmBatch fresh;
  ConnectToCompanyDb(fresh, db.Path());
  fresh.GetProgramOption("MCOST7", "K1", 3, result);
  EXPECT_EQ(Pair(result), Pair("k3", "k4"));
}

}  // namespace
