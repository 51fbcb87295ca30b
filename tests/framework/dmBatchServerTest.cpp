// Loading sibling batch plug-ins by program code: where the file is found,
// what is refused, the update before the load, and the sibling driven
// through its controller and freed.
#include <gtest/gtest.h>

#include "fixtures/ScopedEnvironment.h"
#include "framework/BatchServer.h"
#include "framework/UpdateTestSetup.h"
#include "host/PluginTestSetup.h"
#include "platform/Utf16Text.h"

namespace {

// The folder and the file name are joined as plain text, so the folder must end in a slash. An
// existing folder is accepted and an older copy of the file is replaced, which lets a test call
// this repeatedly on one tree.
void CopyPlugin(const std::string& from, const std::string& folder, const std::string& name) {
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(from, folder + name, std::filesystem::copy_options::overwrite_existing);
}

// Member order matters here: the registry is in place before the data module is built, and the
// server, declared last, is destroyed first, while the data module and the registry still exist.
class LoadBatchServerTest : public ::testing::Test {
 protected:
  // Updates are off (the switch is "0"), so no file list is read.
  ScopedRegistry registry{"[HKEY_LOCAL_MACHINE\\Software\\HVTX\\Ravelsby]\nGoAhead=0\n", "sibling-registry"};
  // The trailing slash lets tests append folder and file names directly.
  std::string root = MakeTestDir("sibling") + "/";
  TdmBatch dm;
  std::unique_ptr<TBTSvr> server;
};

TEST_F(LoadBatchServerTest, FindsThePluginInTheFirstFolderThatHoldsIt) {
  // The first folder exists but is empty, and both later ones hold the file. Expecting the path
  // under b/ shows that the walk passes over a folder without the file and stops at the first hit,
  // so the order of the list decides.
  dm.WorkDLLPaths = {root + "a/", root + "b/", root + "c/"};
  std::filesystem::create_directories(root + "a");
  CopyPlugin(MCOST_PROBE_PLUGIN_PATH, root + "b/", "TestBatchS.so");
  CopyPlugin(MCOST_PROBE_PLUGIN_PATH, root + "c/", "TestBatchS.so");
  ASSERT_TRUE(dm.LoadBatchServer("TestBatch", server)) << dm.LastBatchServerError;
  EXPECT_EQ(server->Path(), root + "b/TestBatchS.so");
  ASSERT_NE(server->Controller(), nullptr);
}

TEST_F(LoadBatchServerTest, DrivesTheSiblingThroughItsController) {
  TestBatchInstallation install("sibling-run", {"A=OK", "B=OK"});
  dm.WorkDLLPaths = {root + "pkg/"};
  CopyPlugin(kTestPluginPath, root + "pkg/", "TestBatchS.so");
  ASSERT_TRUE(dm.LoadBatchServer("TestBatch", server)) << dm.LastBatchServerError;
  TDLLBaseSvrController& sibling = *server->Controller();
  std::u16string code, message;
  sibling.Initialize();
  // A result code can be asked for between Initialize and Execute; it is then -1.
  sibling.GetResultCode(code);
  EXPECT_EQ(code, u"-1");
  sibling.Execute(TestBatchParams("RECORD"));
  sibling.GetResultCode(code);
  sibling.GetResultMessage(message);
  EXPECT_EQ(Utf16ToUtf8(message), "Commits: 2 Records, RollBacks: 0 Records; ");
  EXPECT_NE(install.Trace(), std::vector<std::string>{});
  // The batch is released while the plug-in's code is still loaded. Only then does the reset give
  // up the server that holds the controller.
  sibling.ReleaseBatch();
  server.reset();
}

TEST_F(LoadBatchServerTest, FreesTheControllerBeforeTheLibrary) {
  const std::string log = root + "probe.log";
  ScopedEnvironment probe("MCOST_PROBE_LOG", log.c_str());
  dm.WorkDLLPaths = {root + "pkg/"};
  CopyPlugin(MCOST_PROBE_PLUGIN_PATH, root + "pkg/", "ProbeS.so");
  ASSERT_TRUE(dm.LoadBatchServer("Probe", server)) << dm.LastBatchServerError;
  server->Controller()->Initialize();
  server.reset();
  // The probe writes one line per event, so comparing the whole log checks the order as well as
  // the events: the controller's destructor lies in the library and must run before the unload.
  EXPECT_EQ(ReadWholeFile(log), "loaded\ncontroller made\nInitialize\ncontroller freed\nunloaded\n");
}

// On this failure path the library is already open when the refusal comes. The last log line,
// "unloaded", shows that it is closed again, and the caller's pointer stays null.
TEST_F(LoadBatchServerTest, APluginThatMakesNoControllerIsUnloadedAgain) {
  const std::string log = root + "probe.log";
  ScopedEnvironment probe("MCOST_PROBE_LOG", log.c_str());
  dm.WorkDLLPaths = {root + "pkg/"};
  CopyPlugin(MCOST_NOCONTROLLER_PLUGIN_PATH, root + "pkg/", "NoControllerS.so");
  EXPECT_FALSE(dm.LoadBatchServer("NoController", server));
  EXPECT_EQ(server, nullptr);
  EXPECT_NE(dm.LastBatchServerError.find("returned no controller"), std::string::npos) << dm.LastBatchServerError;
  EXPECT_EQ(ReadWholeFile(log), "loaded\nno controller\nunloaded\n");
}

TEST_F(LoadBatchServerTest, APluginWithoutTheEntryIsRefused) {
  dm.WorkDLLPaths = {root + "pkg/"};
  CopyPlugin(MCOST_NOENTRY_PLUGIN_PATH, root + "pkg/", "NoEntryS.so");
  EXPECT_FALSE(dm.LoadBatchServer("NoEntry", server));
  EXPECT_EQ(server, nullptr);
  EXPECT_NE(dm.LastBatchServerError.find("has no GetSvrController"), std::string::npos) << dm.LastBatchServerError;
}

TEST_F(LoadBatchServerTest, NoFileInAnyFolder) {
  dm.WorkDLLPaths = {root + "a/", root + "b/"};
  EXPECT_FALSE(dm.LoadBatchServer("TestBatch", server));
  EXPECT_EQ(server, nullptr);
  EXPECT_NE(dm.LastBatchServerError.find("no plug-in file TestBatchS.so"), std::string::npos)
      << dm.LastBatchServerError;
  // An empty folder list is an ordinary failure too: the call answers false.
  dm.WorkDLLPaths.clear();
  EXPECT_FALSE(dm.LoadBatchServer("TestBatch", server));
}

TEST_F(LoadBatchServerTest, OnlyAPlainCodeBecomesPartOfAPath) {
  dm.WorkDLLPaths = {root + "pkg/"};
  CopyPlugin(MCOST_PROBE_PLUGIN_PATH, root + "pkg/", "ProbeS.so");
  // This second copy makes "../Probe" name a real file, as pkg/../ProbeS.so is ProbeS.so in the
  // root. The refusal must therefore come from the check of the code, not from a missing file.
  CopyPlugin(MCOST_PROBE_PLUGIN_PATH, root, "ProbeS.so");
  for (const std::string code : {"../Probe", "", "Pro be", "Probe/", "Pro.be", "Pro_be", "..\\Probe"}) {
    EXPECT_FALSE(dm.LoadBatchServer(code, server)) << code;
    EXPECT_EQ(server, nullptr);
    EXPECT_NE(dm.LastBatchServerError.find("is not a plain code"), std::string::npos) << code;
  }
  // The same folders and file load under the plain code, so the refusals above depend on the code
  // alone.
  EXPECT_TRUE(dm.LoadBatchServer("Probe", server)) << dm.LastBatchServerError;
}

TEST_F(LoadBatchServerTest, AFileThatLeadsOutOfThePluginFoldersIsNotLoaded) {
  dm.WorkDLLPaths = {root + "pkg/"};
  std::filesystem::create_directories(root + "pkg");
  CopyPlugin(MCOST_PROBE_PLUGIN_PATH, root + "elsewhere/", "ProbeS.so");
  // The link has the right name in a permitted folder, but its target lies in elsewhere/, which is
  // not in the list. Looking at the path without resolving the link would accept it.
  std::filesystem::create_symlink(root + "elsewhere/ProbeS.so", root + "pkg/ProbeS.so");
  EXPECT_FALSE(dm.LoadBatchServer("Probe", server));
  EXPECT_EQ(server, nullptr);
  EXPECT_NE(dm.LastBatchServerError.find("leads out of the plug-in folders"), std::string::npos)
      << dm.LastBatchServerError;
}

// ---- The update before the load ----------------------------------------------

// No plug-in file in any folder: the folder tried after the walk gets the
// file from the update (the first that holds "S_PKG", else the first).
struct FallbackCase {
  const char* name;
  std::vector<std::string> folders;
  // Index into the folders of the case, counted from 0.
  std::size_t fetchedInto;
};

class LoadBatchServerUpdate : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(LoadBatchServerUpdate, FetchesAMissingPluginIntoTheFallbackFolder) {
  UpdateInstallation install("sibling-update");
  TestCompanyDb db("sibling-update-db");
  db.Insert("FILELIST", {{"FILENAME", "probes.so"}, {"PATH", "pkg"}, {"MODIFY", "29991231"}});
  const std::string digest = install.Publish("ProbeS.so", {{"ProbeS.so", ReadWholeFile(MCOST_PROBE_PLUGIN_PATH)}});
  // The file list, the archive and the registered digest all use the lower-case name, while the
  // library packed inside keeps the mixed-case name that the loader looks for.
  std::filesystem::rename(install.Repository() + "/pkg/ProbeS.so.zip", install.Repository() + "/pkg/probes.so.zip");
  install.SetRegistry("1", {{"probes.so", digest}});

  TdmBatch dm;
  ConnectToCompanyDb(dm, db.Path());
  for (const std::string& folder : GetParam().folders) {
    dm.WorkDLLPaths.push_back(install.Plugins() + folder);
    std::filesystem::create_directories(dm.WorkDLLPaths.back());
  }
  std::unique_ptr<TBTSvr> server;
  ASSERT_TRUE(dm.LoadBatchServer("Probe", server)) << dm.LastBatchServerError;
  EXPECT_EQ(server->Path(), dm.WorkDLLPaths[GetParam().fetchedInto] + "ProbeS.so");
}

// In the first case "b/s_pkg/" matches although it is in lower case, giving index 1. Without a
// match the file goes to index 0. With S_PKG1 and S_PKG2 at 1 and 2, the earlier one wins.
INSTANTIATE_TEST_SUITE_P(Folders, LoadBatchServerUpdate,
                         ::testing::Values(FallbackCase{"SPkgSecond", {"a/", "b/s_pkg/"}, 1},
                                           FallbackCase{"NoSPkg", {"a/", "b/"}, 0},
                                           FallbackCase{"FirstSPkgOfTwo", {"a/", "S_PKG1/", "S_PKG2/"}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoadBatchServerUpdateRefused, AFailedUpdateLoadsNothingAndKeepsTheOldFile) {
  UpdateInstallation install("sibling-refused");
  TestCompanyDb db("sibling-refused-db");
  db.Insert("FILELIST", {{"FILENAME", "probes.so"}, {"PATH", "pkg"}, {"MODIFY", "29991231"}});
  install.Publish("probes.so", {{"ProbeS.so", "not a library"}});  // and not trusted
  TdmBatch dm;
  ConnectToCompanyDb(dm, db.Path());
  dm.WorkDLLPaths = {install.Plugins()};
  // A loadable plug-in is already in place, so the load could succeed without the update. The
  // false answer below shows that a refused update stops the load instead of falling back to the
  // old file.
  CopyPlugin(MCOST_PROBE_PLUGIN_PATH, install.Plugins(), "ProbeS.so");
  std::unique_ptr<TBTSvr> server;
  EXPECT_FALSE(dm.LoadBatchServer("Probe", server));
  EXPECT_EQ(server, nullptr);
  EXPECT_NE(dm.LastBatchServerError.find("refused: the installation trusts no archive"), std::string::npos)
      << dm.LastBatchServerError;
  EXPECT_EQ(ReadWholeFile(install.Plugins() + "ProbeS.so"), ReadWholeFile(MCOST_PROBE_PLUGIN_PATH));
}

}  // namespace
