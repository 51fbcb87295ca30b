/*
 * Answers the tally requests by name: Invoke matches the method, checks the argument count and
 * hands over to the typed method, and GetTally dispatches once more on a request name. GetSysInfo
 * does the real work: it takes the connection string from the server profile, opens a connection
 * and lets ReadSysInfo turn the rows into an array. The user-defined-field requests have fixed
 * answers. Failures found here leave through Fail, which puts the ProgID and the method in front.
 */
#include "framework/TallyService.h"

#include <filesystem>
#include <utility>

#include "common/TressimerIni.h"
#include "framework/BatchConnectionString.h"
#include "platform/AsciiText.h"
#include "platform/DatabaseError.h"
#include "platform/KvADOConnection.h"
#include "platform/KvADOQuery.h"

namespace mcost::inline framework {

namespace {

const std::string kProgId = kTallyServiceProgId;
constexpr const char* kSysSettingTable = "SYSSETTING";

// Being noreturn lets value-returning callers end on Fail without a return statement.
[[noreturn]] void Fail(const std::string& method, const std::string& what) {
  throw EOleError(kProgId + "." + method + ": " + what);
}

// argument index (from 0) of method as text; EOleError when it holds none.
std::string TextArgument(const std::string& method, const std::vector<Variant>& args, std::size_t index,
                         const char* what) {
  // The index is not checked here, so Invoke calls CheckArgumentCount first. Messages count from
  // one: index 0 is reported as argument 1.
  try {
    return args[index].AsString();
  } catch (const EVariantError& e) {
    Fail(method, "argument " + std::to_string(index + 1) + " (" + what + ") is no text: " + e.what());
  }
}

// The company database the server profile names: its connection string and
// its Data Source, for the messages.
struct CompanyDatabase {
  std::u16string connectionString;
  std::string dataSource;
};

// The checks go from the outside in (profile, its file, the server name) before the connection
// string is built, so the message names the first obstacle.
CompanyDatabase CompanyDatabaseConnection(const std::string& method) {
  const TTressimerIniS profile;
  if (!profile.ErrorCode.empty()) {
    Fail(method, "no server profile (" + profile.ErrorCode +
                     (profile.LoadProblem.empty() ? std::string() : ": " + profile.LoadProblem) + ")");
  }
  if (profile.BasePath.empty()) Fail(method, "no server profile: " + profile.LoadProblem);
  std::error_code ec;
  // With the error_code overload a failed look-up answers false instead of throwing, so it too
  // ends in the message below.
  if (!std::filesystem::is_regular_file(profile.ProfileFileName, ec)) {
    Fail(method, "the server profile " + profile.ProfileFileName + " does not exist");
  }
  if (!profile.Settings.IsArray() || TrimBlanks(profile.Settings.At(0, 5).AsString()).empty()) {
    Fail(method, "the server profile " + profile.ProfileFileName +
                     " names no company database ([DBE Setting] MainServerName is empty)");
  }
  try {
    return {BuildConnectionString(profile.Settings), std::string(TrimBlanks(profile.Settings.At(0, 5).AsString()))};
  } catch (const EVariantError& e) {
    Fail(method, "the server profile " + profile.ProfileFileName + ": " + e.what());
  }
}

// The program code of GetTally's arguments for "GetUDFTimes": the first
// element of the array, or the value itself.
std::string ProgramCodeOf(const Variant& args) {
  try {
    if (!args.IsArray()) return args.AsString();
    // An empty or multi-dimensional array counts as no program code and is no error.
    if (args.DimCount() != 1 || args.ElementCount() == 0) return std::string();
    // The first element sits at LowBound, which need not be 0.
    return args[args.LowBound()].AsString();
  } catch (const EVariantError& e) {
    Fail("GetTally", std::string("the arguments of \"GetUDFTimes\" hold no program code: ") + e.what());
  }
}

}  // namespace

Variant TTallyService::ReadSysInfo(TKvADOConnection& connection, const std::string& companyId) {
  TKvADOQuery query;
  query.SetConnection(&connection);
  query.SQL().Add(std::string("SELECT SS002, SS003 FROM ") + kSysSettingTable + " WHERE SS001 = :SS001 ORDER BY SS002");
  query.ParamByName("SS001").SetString(companyId);
  query.Open();
  const int count = query.RecordCount();
  if (count == 0) return Variant();
  // One column per record: three settings give columns 0..2. No records had to leave earlier,
  // since the upper bound would be -1.
  Variant answer = Variant::Array2(0, 1, 0, count - 1);
  TKvADOField& name = query.Fields(0);
  TKvADOField& value = query.Fields(1);
  // The loop stops on Eof, not on count, so RecordCount must be the exact number of rows for every
  // column to exist.
  for (int column = 0; !query.Eof(); query.Next(), ++column) {
    answer.At(0, column) = name.AsString();
    answer.At(1, column) = value.AsString();
  }
  return answer;
}

Variant TTallyService::GetSysInfo(const std::string& companyId) const {
  static const std::string method = "GetSysInfo";
  const CompanyDatabase database = CompanyDatabaseConnection(method);
  try {
    TKvADOConnection connection;
    connection.SetConnectionString(database.connectionString);
    connection.Open();
    Variant answer;
    try {
      answer = ReadSysInfo(connection, companyId);
    } catch (const EDatabaseError& e) {
      // Only the engine's missing-table text gets the special message; other database errors go on
      // to the outer handlers.
      if (e.EngineMessage().find("no such table") == std::string::npos) throw;
      Fail(method, "cannot read the system settings of company '" + companyId + "': the company database '" +
                       database.dataSource + "' has no table " + kSysSettingTable +
                       ", which keeps the system settings (SS001 company id, SS002 setting name, SS003 value): "
                       "it is not a complete company database");
    }
    connection.Close();
    return answer;
  } catch (const EOleError&) {
    // Fail's message is complete already; caught first, it is not wrapped again by the next
    // handler.
    throw;
  } catch (const std::exception& e) {
    // Connection errors name the Data Source at most, never the password.
    Fail(method,
         "cannot read the system settings of company '" + companyId + "' from the company database: " + e.what());
  }
}

std::string TTallyService::GetUDFTimes(const std::string& /*programCode*/) const { return std::string(); }

bool TTallyService::DoUpdateUDFFields(const Variant& /*args*/) const { return true; }

Variant TTallyService::GetTally(const std::string& name, const Variant& args, const Variant& /*context*/) const {
  // The context goes unused, and GetSysInfo cannot be asked for this way: it ends in the failure
  // below.
  if (SameTextIgnoringCase(name, "GetUDFTimes")) return Variant(GetUDFTimes(ProgramCodeOf(args)));
  if (SameTextIgnoringCase(name, "DoUpdateUDFFields")) return Variant(DoUpdateUDFFields(args));
  Fail("GetTally", "unknown tally request \"" + name + "\" (known: GetUDFTimes, DoUpdateUDFFields)");
}

Variant TTallyService::Invoke(const std::string& method, std::vector<Variant>& args) {
  if (SameTextIgnoringCase(method, "GetSysInfo")) {
    // The count is checked before any element of args is touched, and errors carry this spelling
    // whatever case the caller used.
    CheckArgumentCount(kProgId, "GetSysInfo", args, 1);
    return GetSysInfo(TextArgument("GetSysInfo", args, 0, "company id"));
  }
  if (SameTextIgnoringCase(method, "GetUDFTimes")) {
    CheckArgumentCount(kProgId, "GetUDFTimes", args, 1);
    return Variant(GetUDFTimes(TextArgument("GetUDFTimes", args, 0, "program code")));
  }
  if (SameTextIgnoringCase(method, "DoUpdateUDFFields")) {
    CheckArgumentCount(kProgId, "DoUpdateUDFFields", args, 1);
    return Variant(DoUpdateUDFFields(args[0]));
  }
  if (SameTextIgnoringCase(method, "GetTally")) {
    CheckArgumentCount(kProgId, "GetTally", args, 3);
    return GetTally(TextArgument("GetTally", args, 0, "request name"), args[1], args[2]);
  }
  RaiseUnknownMethod(kProgId, method);
}

}  // namespace mcost::inline framework
