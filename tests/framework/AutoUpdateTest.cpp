// The update of plug-in files: the switch, the file list, the download
// library's fetch and unpacking, and the checks that keep a file as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "fixtures/TestCompanyDb.h"
#include "framework/DODeraZedu.h"
#include "framework/UpdateTestSetup.h"
#include "platform/SharedLibrary.h"
#include "platform/SystemInfo.h"

namespace {

// The bytes of the second file of the part-way archives: found in a stored
// archive to damage them there.
const std::string kSecondFileBytes = "second file of the update " + std::string(200, 's');

// How a stored archive is damaged: not at all, a byte of kSecondFileBytes
// turned (its CRC no longer matches), or the archive cut off inside those
// bytes.
enum class Damage { None, BadCrc, CutShort };

// Finds the second file by a plain search for its bytes, so the archive must have been written
// with them stored as they are. When they are not found, the fatal assertion leaves only this
// helper; the calling test runs on with the archive undamaged and is reported as failed.
void DamageSecondFile(const std::string& archive, Damage how) {
  if (how == Damage::None) return;
  std::string bytes = ReadWholeFile(archive);
  const std::size_t at = bytes.find(kSecondFileBytes);
  ASSERT_NE(at, std::string::npos) << archive << " does not hold the second file's bytes as they are";
  if (how == Damage::BadCrc) {
    // The searched text is 26 + 200 = 226 bytes long, so its middle, index 113, lies in the run of
    // 's'. Turning bit 0x20 makes that 's' (0x73) an 'S' (0x53). The length stays the same, so
    // only the CRC can tell.
    bytes[at + kSecondFileBytes.size() / 2] ^= 0x20;
  } else {
    // Keeps the first 113 of the 226 bytes. All that followed is gone too, including the central
    // directory that a zip archive has at its end.
    bytes.resize(at + kSecondFileBytes.size() / 2);
  }
  WriteTextFile(archive, bytes);
}

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Two blocks: the padding falls into a block of its own.
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // 1000000 bytes are exactly 15625 blocks of 64, so this digest covers a long run of blocks with
  // nothing left over before the padding.
  EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(DODeraZeduBinding, BindsTheEightEntriesOfTheLibraryBesideTheProgram) {
  EXPECT_EQ(std::filesystem::path(TDODeraZedu::DefaultLibraryPath()).filename(), "DODeraZedu.so");
  const TDODeraZedu library;
  ASSERT_TRUE(library.Loaded()) << library.LoadProblem();
  const TDODeraZeduEntries& e = library.Entries;
  // The entries are function pointers of different types; casting each one to const void* lets a
  // single loop test them all.
  for (const void* entry :
       {reinterpret_cast<const void*>(e.DODeraZeduFileEx), reinterpret_cast<const void*>(e.UnZipFilesOrDir),
        reinterpret_cast<const void*>(e.CompareFileToDown), reinterpret_cast<const void*>(e.CompareFileToDownEx),
        reinterpret_cast<const void*>(e.NeedDownLoad), reinterpret_cast<const void*>(e.UnZipFilesList),
        reinterpret_cast<const void*>(e.UnZipFilesXML), reinterpret_cast<const void*>(e.GetFileList)}) {
    EXPECT_NE(entry, nullptr);
  }
}

// The library loads here, so the failure shows only when an entry is called. Calls with an error
// parameter return false and fill it; the stamp comparison has no such parameter and throws
// instead. The texts are compared whole.
TEST(DODeraZeduBinding, ALibraryWithoutTheEntriesAnswersWithTheTextsOfTheMissingEntries) {
  const TDODeraZedu library(MCOST_NOENTRY_PLUGIN_PATH);
  ASSERT_TRUE(library.Loaded());
  std::string error;
  EXPECT_FALSE(library.DownloadFile("a.zip", "/tmp/x", error));
  EXPECT_EQ(error, "function DoDeraZedu.DODeraZeduFile not found!");
  EXPECT_FALSE(library.UnZipFilesOrDir("a.zip", "/tmp", error));
  EXPECT_EQ(error, "function DoDeraZedu.UnZipFilesOrDir not found!");
  // The inner catch checks the text and throws again. Without the second throw the statement would
  // end normally, and EXPECT_THROW would report that nothing was thrown.
  EXPECT_THROW(
      {
        try {
          library.CompareFileToDown("20240101", "/tmp/x");
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "function DoDeraZedu.CompareFileToDown not found!");
          throw;
        }
      },
      std::runtime_error);
}

// True means that the file is to be fetched. The file was written a moment ago, so a stamp in 2999
// is newer than it and one in 2000 is older. The stamp may carry a time after the date and blanks
// around it.
TEST(DODeraZeduLibrary, TheVersionStampAgainstTheFile) {
  const std::string dir = MakeTestDir("stamp");
  WriteTextFile(dir + "/f.so", "x");
  const TDODeraZedu library;
  EXPECT_TRUE(library.CompareFileToDown("29991231", dir + "/f.so"));
  EXPECT_TRUE(library.CompareFileToDown(" 29991231235959 ", dir + "/f.so"));
  EXPECT_FALSE(library.CompareFileToDown("20000101", dir + "/f.so"));
  EXPECT_FALSE(library.CompareFileToDown("v2", dir + "/f.so"));  // nothing to compare: kept
  // A missing file is fetched even with a stamp that would be too old for the file above.
  EXPECT_TRUE(library.CompareFileToDown("20000101", dir + "/missing.so"));
}

// Unpacking archives that must change nothing. A damaged archive fails
// part-way: its first file is whole and is written to its temporary file
// before the damage in the second one is met (a CRC is only known once a
// file's bytes have been read).
struct RefusedArchive {
  // Becomes the last part of the test's name, so it must be unique in the suite and hold only
  // letters, digits and underscores.
  const char* name;
  std::vector<ZipEntry> entries;
  const char* why;  // a part of the library's error text
  // Left out by the cases whose entries alone are reason enough to refuse the archive.
  Damage how = Damage::None;
};

class UnpackRefused : public ::testing::TestWithParam<RefusedArchive> {};

// Compares the whole target folder before and after the refused unpacking, names and contents
// alike. The archive lies beside the target and not in it, so it does not show up in the
// comparison.
TEST_P(UnpackRefused, LeavesTheTargetAsItWasAndTheOldPluginLoads) {
  const std::string dir = MakeTestDir("unpack");
  const std::string target = dir + "/target";
  std::filesystem::create_directories(target);
  // A real plug-in and not a dummy text, because the end of the test loads it and looks up a
  // symbol.
  std::filesystem::copy_file(MCOST_PROBE_PLUGIN_PATH, target + "/TestBatchS.so");
  const auto before = FolderContents(target);
  const std::string archive = dir + "/a.zip";
  // The last argument is true just for the archives to be damaged: DamageSecondFile has to find
  // the second file's bytes unchanged in them.
  WriteZip(archive, GetParam().entries, GetParam().how != Damage::None);
  DamageSecondFile(archive, GetParam().how);

  const TDODeraZedu library;
  std::string error;
  EXPECT_FALSE(library.UnZipFilesOrDir(archive, target, error));
  EXPECT_NE(error.find(GetParam().why), std::string::npos) << error;
  // No temporary file, no folder made, no file replaced.
  EXPECT_EQ(FolderContents(target), before);
  // "../evil.so" seen from the target is this path. It lies outside the compared folder and needs
  // a check of its own.
  EXPECT_FALSE(std::filesystem::exists(dir + "/evil.so"));
  const TSharedLibrary old(target + "/TestBatchS.so");
  EXPECT_NE(old.Symbol("GetSvrController"), nullptr);
}

// In many cases a good TestBatchS.so comes before the bad entry, so unpacking straight into place
// would have replaced the plug-in before the refusal. "sub/../../evil.so" goes down one folder and
// up two, which ends beside the target. The backslash case expects '\' to count as a folder
// separator.
INSTANTIATE_TEST_SUITE_P(
    Archives, UnpackRefused,
    ::testing::Values(
        RefusedArchive{"DotDot", {{"TestBatchS.so", "new"}, {"../evil.so", "x"}}, "leaves the target folder"},
        RefusedArchive{"DotDotInside", {{"sub/../../evil.so", "x"}}, "leaves the target folder"},
        RefusedArchive{"Absolute", {{"TestBatchS.so", "new"}, {"/tmp/evil.so", "x"}}, "absolute name"},
        RefusedArchive{"Symlink", {{"TestBatchS.so", "new"}, {"link", "../evil.so", ZipEntry::Symlink}}, "is a link"},
        RefusedArchive{"Backslash", {{"..\\evil.so", "x"}}, "leaves the target folder"},
        RefusedArchive{"Twice", {{"TestBatchS.so", "new"}, {"TestBatchS.so", "newer"}}, "twice"},
        RefusedArchive{"NoFile", {{"sub/", "", ZipEntry::Folder}}, "holds no file"},
        RefusedArchive{"BadCrcInTheSecondFile",
                       {{"TestBatchS.so", "new plug-in"}, {"More.so", kSecondFileBytes}},
                       "CRC",
                       Damage::BadCrc},
        RefusedArchive{
            "BadCrcInANewFolder",
            {{"TestBatchS.so", "new plug-in"}, {"sub/", "", ZipEntry::Folder}, {"sub/More.so", kSecondFileBytes}},
            "CRC",
            Damage::BadCrc},
        RefusedArchive{"CutInTheSecondFile",
                       {{"TestBatchS.so", "new plug-in"}, {"More.so", kSecondFileBytes}},
                       "archive",
                       Damage::CutShort}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DODeraZeduLibrary, ADamagedArchiveChangesNothing) {
  const std::string dir = MakeTestDir("unpack-bad");
  WriteTextFile(dir + "/TestBatchS.so", "old");
  // A whole archive cut short inside its data, and a text that is none.
  WriteZip(dir + "/good.zip", {{"TestBatchS.so", std::string(5000, 'n')}, {"More.so", "more"}});
  const std::string whole = ReadWholeFile(dir + "/good.zip");
  WriteTextFile(dir + "/cut.zip", whole.substr(0, whole.size() / 2));
  WriteTextFile(dir + "/text.zip", "this is no archive");
  // The damaged archives lie in the target folder itself, so the snapshot has to be taken after
  // they are written.
  const auto before = FolderContents(dir);
  const TDODeraZedu library;
  for (const char* archive : {"/cut.zip", "/text.zip"}) {
    std::string error;
    EXPECT_FALSE(library.UnZipFilesOrDir(dir + archive, dir, error)) << archive;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(FolderContents(dir), before) << archive;
  }
}

// The archive is put beside the folder by way of "..", otherwise it would be listed among the
// unpacked files. The expected list is exact: a folder ends in a slash and has empty contents, and
// anything else left behind fails the comparison.
TEST(DODeraZeduLibrary, UnpacksFoldersAndReplacesFilesWhole) {
  const std::string dir = MakeTestDir("unpack-good");
  WriteTextFile(dir + "/TestBatchS.so", "old");
  WriteZip(dir + "/../good.zip", {{"TestBatchS.so", "new"}, {"sub/", "", ZipEntry::Folder}, {"sub/x.txt", "x"}});
  const TDODeraZedu library;
  std::string error;
  ASSERT_TRUE(library.UnZipFilesOrDir(dir + "/../good.zip", dir, error)) << error;
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"TestBatchS.so", "new"}, {"sub/", ""}, {"sub/x.txt", "x"}};
  EXPECT_EQ(FolderContents(dir), expected);  // no temporary file left
}

// The entry's name is harmless by itself. It is the link already standing in the target that would
// carry the write to the outside folder, so the check has to look at the disk as well as at the
// name.
TEST(DODeraZeduLibrary, AFolderOnTheWayThatIsALinkIsRefused) {
  const std::string dir = MakeTestDir("unpack-linkdir");
  const std::string outside = MakeTestDir("unpack-outside");
  std::filesystem::create_directory_symlink(outside, dir + "/sub");
  WriteZip(dir + "/../a.zip", {{"sub/evil.so", "x"}});
  const TDODeraZedu library;
  std::string error;
  EXPECT_FALSE(library.UnZipFilesOrDir(dir + "/../a.zip", dir, error));
  EXPECT_NE(error.find("a link"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_empty(outside));
}

TEST(DODeraZeduLibrary, FetchesOnlyFromARepositoryFolder) {
  UpdateInstallation install("fetch");
  install.Publish("f.so", {{"f.so", "x"}});
  const std::string local = MakeTestDir("fetch-local");
  TDODeraZedu library;
  std::string error;
  library.Server = "http://updates.example/files";
  EXPECT_FALSE(library.DownloadFile("pkg/f.so.zip", local + "/a.zip", error));
  EXPECT_NE(error.find("is an address"), std::string::npos) << error;
  // From the pkg folder, "../pkg/f.so.zip" leads back to an archive that exists. The refusal is
  // therefore due to the step out of the repository and not to a missing file.
  library.Server = install.Repository() + "/pkg";
  EXPECT_FALSE(library.DownloadFile("../pkg/f.so.zip", local + "/a.zip", error));
  EXPECT_NE(error.find("leaves the file repository"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(local + "/a.zip"));
  library.Server = install.Repository();
  // The leading backslash does not make the name absolute: it is taken below the repository, and
  // the backslashes separate folders, giving pkg/f.so.zip there.
  ASSERT_TRUE(library.DownloadFile("\\pkg\\f.so.zip", local + "/a.zip", error)) << error;
  EXPECT_EQ(ReadWholeFile(local + "/a.zip"), ReadWholeFile(install.Repository() + "/pkg/f.so.zip"));
}

// ---- The switch -------------------------------------------------------------

TEST(CanAutoUpdate, TheSwitchIsOnOnlyForOneWithBlanksAround) {
  UpdateInstallation install("switch");
  // The value is compared as a whole once the blanks are off, so "11" is not on. The registry is
  // rewritten in each round, so the switch has to be read anew at every call for the answers to
  // follow.
  for (const auto& [value, on] : std::vector<std::pair<std::string, bool>>{
           {"1", true}, {" 1 ", true}, {"Y", false}, {"0", false}, {"", false}, {"11", false}}) {
    install.Registry().Rewrite("[HKEY_LOCAL_MACHINE\\Software\\HVTX\\Ravelsby]\nGoAhead=" + value + "\n");
    EXPECT_EQ(CanAutoUpdate(), on) << "GoAhead '" << value << "'";
  }
}

TEST(CheckFileList, WithoutTheSwitchTheFileIsUsedAndEachCheckWritesOneAlertEntry) {
  UpdateInstallation install("no-switch");
  install.SetRegistry(std::nullopt);
  TKvADOConnection closed;  // any database access would raise
  // The text is a fixed one, and the log may already hold it from earlier checks. So the test
  // counts the increase and not the total: two checks, two entries.
  const int before = UpdateAlertLines(kNoUpdateSwitchText);
  std::string error;
  EXPECT_TRUE(CheckFileList(install.Plugins() + "TestBatchS.so", error, closed));
  EXPECT_TRUE(CheckFileList(install.Plugins() + "TestBatchS.so", error, closed));
  EXPECT_EQ(error, "");
  EXPECT_EQ(UpdateAlertLines(kNoUpdateSwitchText), before + 2);
}

// ---- The update through the file list ----------------------------------------

class FileListUpdate : public ::testing::Test {
 protected:
  // Members are built in the order of their declaration, and the path in file is made from
  // install. Moving file above install would use an object not yet built.
  UpdateInstallation install{"filelist"};
  TestCompanyDb db{"filelist-db"};
  std::string file = install.Plugins() + "TestBatchS.so";

  void SetUp() override {
    WriteTextFile(file, "old");
    // The row is deliberately unlike the file on disk: the name in lower case, the folder in
    // capitals with blanks around it, the stamp with a blank behind it. It must still match
    // TestBatchS.so and lead to the repository's pkg folder. The stamp in 2999 makes an update due
    // in each test that leaves the row alone.
    db.Insert("FILELIST", {{"FILENAME", "testbatchs.so"}, {"PATH", " PKG "}, {"MODIFY", "29991231 "}});
  }
  // Checks the file; on a refusal, the old file is there as it was and the
  // plug-in folder holds nothing else, and the alert log has the error text.
  bool Check(std::string& error) {
    error.clear();
    const bool ok = CheckFileList(file, error, db.Connection());
    if (!ok) {
      const std::vector<std::pair<std::string, std::string>> old = {{"TestBatchS.so", "old"}};
      EXPECT_EQ(FolderContents(install.Plugins()), old);
      // The whole error text is searched for, and exactly one entry is allowed. A refusal logged
      // twice fails as well as one not logged.
      EXPECT_EQ(UpdateAlertLines(error), 1) << error;
    }
    return ok;
  }
};

// Runs the full way once: the row is found, the archive fetched, its digest compared with the
// trusted one, and the file replaced.
TEST_F(FileListUpdate, AnUpdateIsFetchedCheckedAndUnpacked) {
  const std::string digest = install.Publish("testbatchs.so", {{"TestBatchS.so", "new"}});
  install.SetRegistry("1", {{"testbatchs.so", digest}});
  std::string error;
  ASSERT_TRUE(Check(error)) << error;
  EXPECT_EQ(ReadWholeFile(file), "new");
  // Now the file is newer than the stamp: nothing to do.
  install.Publish("testbatchs.so", {{"TestBatchS.so", "newer"}});
  // The second archive's digest was never entered as trusted, so fetching it would end in a
  // refusal. That Check still succeeds shows that the old stamp stopped the update before the
  // fetch.
  db.Exec("UPDATE FILELIST SET MODIFY = '20000101'");
  ASSERT_TRUE(Check(error)) << error;
  EXPECT_EQ(ReadWholeFile(file), "new");
}

TEST_F(FileListUpdate, AnUnlistedFileIsUsedUnchanged) {
  db.Exec("DELETE FROM FILELIST");
  std::string error;
  EXPECT_TRUE(Check(error));
  EXPECT_EQ(ReadWholeFile(file), "old");
}

// Tries two refusals in turn: no digest is known for the name, then one is known but belongs to
// other bytes. The second error names the digest of the archive that was found, not the one
// expected. The two texts differ, so each is logged once.
TEST_F(FileListUpdate, AnUntrustedArchiveIsRefused) {
  const std::string digest = install.Publish("testbatchs.so", {{"TestBatchS.so", "new"}});
  std::string error;
  EXPECT_FALSE(Check(error));  // no trusted digest at all
  EXPECT_NE(error.find("Update of [" + file + "] refused: the installation trusts no archive of testbatchs.so"),
            std::string::npos)
      << error;
  install.SetRegistry("1", {{"testbatchs.so", Sha256Hex("another archive")}});
  EXPECT_FALSE(Check(error));
  EXPECT_NE(error.find("has the SHA-256 digest " + digest), std::string::npos) << error;
}

// The digest is trusted here, so the archive passes that check and the refusal has to come from
// unpacking. The comparison of rfind(text, 0) with 0 means that the error starts with that text.
TEST_F(FileListUpdate, AnArchiveThatEscapesItsFolderIsRefused) {
  const std::string digest = install.Publish("testbatchs.so", {{"TestBatchS.so", "new"}, {"../evil.so", "x"}});
  install.SetRegistry("1", {{"testbatchs.so", digest}});
  std::string error;
  EXPECT_FALSE(Check(error));
  EXPECT_EQ(error.rfind("Unzip new file[" + file + "] failed. ", 0), 0u) << error;
  EXPECT_FALSE(std::filesystem::exists(install.Plugins() + "../evil.so"));
}

TEST_F(FileListUpdate, ADamagedArchiveIsRefused) {
  // Only the signature of a zip entry is right; what follows is no header. The blank after \x04
  // also ends the escape: a 'd' directly behind it would be read as a further hex digit.
  WriteTextFile(install.Repository() + "/pkg/testbatchs.so.zip", "PK\x03\x04 damaged");
  // The digest is taken from the damaged file itself, so that it gets past the trust check and
  // fails in unpacking.
  install.SetRegistry("1", {{"testbatchs.so", Sha256FileHex(install.Repository() + "/pkg/testbatchs.so.zip")}});
  std::string error;
  EXPECT_FALSE(Check(error));
  EXPECT_EQ(error.rfind("Unzip new file[" + file + "] failed. ", 0), 0u) << error;
}

// Nothing is published and no digest is trusted, yet the error is that of the download: the fetch
// comes before the digest check.
TEST_F(FileListUpdate, AMissingArchiveIsADownloadFailure) {
  std::string error;
  EXPECT_FALSE(Check(error));
  EXPECT_EQ(error.rfind("DownLoad new file[" + file + "] failed. ", 0), 0u) << error;
}

// The archive is there and trusted, so the path alone is the reason for the refusal. Both
// spellings of a share are tried, with backslashes and with slashes.
TEST_F(FileListUpdate, AFileOnANetworkPathIsNotUpdated) {
  const std::string digest = install.Publish("testbatchs.so", {{"TestBatchS.so", "new"}});
  install.SetRegistry("1", {{"testbatchs.so", digest}});
  // The process id makes the error text differ from those of other runs, whose entries could
  // otherwise upset the count of one.
  const std::string share = "server" + std::to_string(::getpid());
  for (const std::string& name : {"\\\\" + share + "\\pkg\\TestBatchS.so", "//" + share + "/pkg/TestBatchS.so"}) {
    std::string error;
    EXPECT_FALSE(DownloadNewFile("29991231", "pkg", name, false, error));
    EXPECT_EQ(error, "Net File can't update![" + name + "]");
    EXPECT_EQ(UpdateAlertLines(error), 1);
  }
  EXPECT_EQ(ReadWholeFile(file), "old");
}

// The row in the list says that an update is due, but the switch is asked first. The connection
// was never opened, so a look at the list would raise.
TEST_F(FileListUpdate, TheSwitchOffUsesTheFileWithoutLookingAtTheList) {
  install.SetRegistry("Y");
  TKvADOConnection closed;
  std::string error;
  EXPECT_TRUE(CheckFileList(file, error, closed));
  EXPECT_EQ(ReadWholeFile(file), "old");
}

TEST_F(FileListUpdate, AnArchiveDamagedInItsSecondFileChangesNothing) {
  const std::string archive = install.Repository() + "/pkg/testbatchs.so.zip";
  WriteZip(archive, {{"TestBatchS.so", "new"}, {"More.so", kSecondFileBytes}}, true);
  DamageSecondFile(archive, Damage::BadCrc);
  // Hashed after the damage is done. With the digest of the whole archive the trust check would
  // refuse it first, and the CRC would never be reached.
  install.SetRegistry("1", {{"testbatchs.so", Sha256FileHex(archive)}});
  std::string error;
  EXPECT_FALSE(Check(error));  // Check: the old file as it was, nothing beside it
  EXPECT_EQ(error.rfind("Unzip new file[" + file + "] failed. ", 0), 0u) << error;
  EXPECT_NE(error.find("CRC"), std::string::npos) << error;
}

// The Abort/Retry box of a failed download or unpacking never blocks: its
// line goes to the message box's alert log (under the registry's base path)
// and the update fails at once, as on Abort.
struct BoxCase {
  const char* name;
  bool publishDamaged;  // else no archive: the download fails
  // Handed to DownloadNewFile: with true the failure also goes through the message box, with false
  // it is only returned and logged.
  bool interactive;
  const char* failure;  // how the error text starts, after "<step> new file[<file>] failed. "
};

class BoxedUpdate : public FileListUpdate {
 protected:
  // The base path written to the registry; the message box's log is looked for in the Log folder
  // below it.
  std::string base = MakeTestDir("update-box");

  // Writes the update settings and the base path as one registry text, so a test calls this in
  // place of install.SetRegistry.
  void SetRegistryWithBase(const std::vector<std::pair<std::string, std::string>>& trusted) const {
    install.Registry().Rewrite(UpdateRegistryText("1", install.Repository(), trusted) +
                               "[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\nServerPath=" + base + "\n");
  }
  // The texts of the message box's lines today (without their time).
  std::vector<std::string> BoxLines() const {
    const std::string text = ReadWholeFile(base + "/Log/" + AlertLogFileName("MessageBox", "D", NowOleDate()));
    std::vector<std::string> lines;
    // For "ab\ncd" the first round takes 0 to 2 and goes on at 3; the second finds no line end,
    // takes the rest and stops. A line end at the very end adds no empty line, and an empty text
    // gives no lines, which the quiet cases count on.
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      const std::string line = text.substr(at, end - at);
      // The first 26 characters are the time prefix, so a line of 30 characters gives its last 4.
      // A line of 26 or fewer is kept whole and then fails the comparison visibly.
      lines.push_back(line.size() > 26 ? line.substr(26) : line);
      at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
  }
};

// Adds the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class UpdateMessageBox : public BoxedUpdate, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(UpdateMessageBox, ShowsTheFailureOnceAndReturns) {
  std::vector<std::pair<std::string, std::string>> trusted;
  // For a failed download the trusted list stays empty, since that step fails before a digest is
  // needed. For a failed unpacking the archive must be there and its digest, taken after the
  // damage, must be trusted.
  if (GetParam().publishDamaged) {
    const std::string archive = install.Repository() + "/pkg/testbatchs.so.zip";
    WriteZip(archive, {{"TestBatchS.so", "new"}, {"More.so", kSecondFileBytes}}, true);
    DamageSecondFile(archive, Damage::BadCrc);
    trusted = {{"testbatchs.so", Sha256FileHex(archive)}};
  }
  SetRegistryWithBase(trusted);
  const auto start = std::chrono::steady_clock::now();
  testing::internal::CaptureStderr();
  std::string error;
  const bool ok = DownloadNewFile("29991231", "pkg", file, GetParam().interactive, error);
  // The capture ends before the assertions that can leave the test. One left running would swallow
  // later output and make the next capture abort.
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ASSERT_FALSE(ok);
  EXPECT_EQ(error.rfind(std::string(GetParam().failure) + " new file[" + file + "] failed. ", 0), 0u) << error;
  EXPECT_EQ(UpdateAlertLines(error), 1) << error;
  EXPECT_EQ(ReadWholeFile(file), "old");
  if (GetParam().interactive) {
    // One box, one line: no Retry went round again.
    EXPECT_EQ(BoxLines(), std::vector<std::string>{"Abort / Retry: " + error});
    EXPECT_EQ(err, "Abort / Retry: " + error + "\n");
  } else {
    EXPECT_EQ(BoxLines(), std::vector<std::string>{});
    EXPECT_EQ(err, "");
  }
}

// Pairs each failing step with and without the box. The last value is the word with which the
// error text has to start, in the spelling the code uses.
INSTANTIATE_TEST_SUITE_P(Steps, UpdateMessageBox,
                         ::testing::Values(BoxCase{"DownloadInteractive", false, true, "DownLoad"},
                                           BoxCase{"UnzipInteractive", true, true, "Unzip"},
                                           BoxCase{"DownloadQuiet", false, false, "DownLoad"},
                                           BoxCase{"UnzipQuiet", true, false, "Unzip"}),
                         [](const auto& info) { return std::string(info.param.name); });

// CheckFileList has no parameter for the box, so the line in the box's log shows that it asks for
// the interactive form. With no archive published it is the download that fails.
TEST_F(BoxedUpdate, TheFileListCheckAsksInteractively) {
  SetRegistryWithBase({});
  std::string error;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Check(error));
  // Only ends the capture; the text itself is not needed here.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(BoxLines(), std::vector<std::string>{"Abort / Retry: " + error});
}

// Only the name and the local folders can be tried here: a folder mounted
// from the network (NFS, SMB/CIFS) needs a mount this test cannot make.
TEST(IsNetworkPath, NamesOfSharesAndLocalFolders) {
  // The folder "missing" does not exist, and the bare file name has no folder at all: both must
  // give false and not an error. /dev/shm is a mount of its own, but one held in memory.
  const std::string dir = MakeTestDir("network-path");
  EXPECT_TRUE(IsNetworkPath("\\\\server\\pkg\\TestBatchS.so"));
  EXPECT_TRUE(IsNetworkPath("//server/pkg/TestBatchS.so"));
  EXPECT_FALSE(IsNetworkPath(dir + "/TestBatchS.so"));
  EXPECT_FALSE(IsNetworkPath(dir + "/missing/TestBatchS.so"));
  EXPECT_FALSE(IsNetworkPath("/dev/shm/TestBatchS.so"));
  EXPECT_FALSE(IsNetworkPath("TestBatchS.so"));
}

TEST(UpdateAlert, GoesToTheLogFolderOfTheHostProgram) {
  EXPECT_EQ(UpdateAlertFolder(), HostProgramDir() + "Log/");
  // The process id keeps the text apart from entries of earlier runs, so that exactly one line is
  // to be found.
  const std::string text = "update alert test " + std::to_string(::getpid());
  ASSERT_TRUE(WriteUpdateAlert(text));
  EXPECT_EQ(UpdateAlertLines(text), 1);
}

}  // namespace
