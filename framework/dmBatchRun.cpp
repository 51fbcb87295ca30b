// TdmBatch: the run entry RunBatch with its reset, the run parameter array,
// the set-up steps, the identifier check, the user group, the server time and
// the end of the run (commit summary, log).
#include <csignal>
#include <exception>
#include <memory>
#include <string>

#include "common/AlertLog.h"
#include "common/TextRoutines.h"
#include "framework/TdmBatch.h"
#include "platform/AsciiText.h"
#include "platform/OleDate.h"
#include "ui/StatusForm.h"

namespace mcost::inline framework {

namespace {

// The elements of the run parameter array that RunBatch reads.
constexpr int kRunParamCount = 6;

constexpr const char* kStampFormat = "yyyymmddhhnnsszzz";

// The alert log of the framework's unexpected failures.
constexpr const char* kAlertName = "TdmBatch";
constexpr const char* kRunPlace = "TdmBatch.RunBatch";

// "，" is the full-width comma of the system's texts.
constexpr const char* kUDFQueryError = "(Error in Query User Define Data\xEF\xBC\x8Ctry to Update TallyS.exe)\r\n";
constexpr const char* kUDFUpdateError = "(Error in Deal With User Define Data)\r\n";

// Raises EVariantBoundsError unless params is an array holding the elements
// 0 to 5; the message says what came instead.
void RequireRunParams(const Variant& params) {
  const std::string expected = "run parameter array: " + std::to_string(kRunParamCount) + " elements expected, got ";
  if (!params.IsArray() || params.DimCount() != 1) {
    throw EVariantBoundsError(expected + (params.IsArray() ? "a 2-D array" : "no array"));
  }
  const int low = params.LowBound();
  const int high = params.HighBound();
  if (low != 0 && high - low + 1 >= kRunParamCount) {
    throw EVariantBoundsError(expected + "elements " + std::to_string(low) + " to " + std::to_string(high) +
                              " (they are read from index 0)");
  }
  if (low != 0 || high < kRunParamCount - 1) throw EVariantBoundsError(expected + std::to_string(high - low + 1));
}

// Closes the connection when the run is left, by any way; a failure to close
// is written to the alert log (there is nothing else left to do).
class ConnectionCloser {
 public:
  explicit ConnectionCloser(TKvADOConnection& connection) : connection_(connection) {}
  ~ConnectionCloser() {
    try {
      connection_.Close();
    } catch (const std::exception& e) {
      WriteAlertFailure(kAlertName, kRunPlace, "Closing the database connection at the end of the run failed", &e);
    }
  }
  ConnectionCloser(const ConnectionCloser&) = delete;
  ConnectionCloser& operator=(const ConnectionCloser&) = delete;

 private:
  TKvADOConnection& connection_;
};

// For the length of a run the file-size signal is ignored, so that a write
// beyond the process's file-size limit fails with an error that the run
// reports (a log or a database that cannot grow) instead of killing the
// host; the host's own disposition comes back afterwards.
class FileSizeSignalIgnored {
 public:
  FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    saved_ = sigaction(SIGXFSZ, &ignore, &previous_) == 0;
  }
  ~FileSizeSignalIgnored() {
    if (saved_) sigaction(SIGXFSZ, &previous_, nullptr);
  }
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

 private:
  struct sigaction previous_ {};
  bool saved_ = false;
};

}  // namespace

void TdmBatch::ResetRunState() {
  StatusForm.reset();

  // The reset of every run.
  MsgTableSuffix = "CHT";
  AuditColumns = true;
  CountCommits = false;
  CommitCount = 0;
  RollbackCount = 0;
  AddError(std::string());
  RecordMode = true;
  KeyFields.clear();
  LogDir.clear();

  // Whatever else an earlier run may have left: a run whose checks fail must
  // not work on it.
  QueueID.clear();
  CompanyID.clear();
  UserID.clear();
  BatchParams = Variant();
  DatabaseName.clear();
  LogName.clear();
  UserGroup.clear();
  LastBatchElement.clear();
  DBDialect = 0;
  RollbackRequested = false;
  Advance = true;
  CommitSummary = true;
  SQLServerVersion.clear();
  ServerTime.clear();
  AuditCompany.clear();
  AuditUser.clear();
  AuditGroup.clear();
  AuditDate.clear();
  OwnerName.clear();
  ServiceFlags.reset();
  SysSettings.Clear();
  CaseKey.clear();
  CaseProgID.clear();
  UDFAnswer.clear();
  UDFErrorText.clear();
  LastUnitError.clear();
  RollbackFailed = false;
  heldCommits_.clear();
  RunLog = THtmlRunLog();
  qryMain->Close();
  qryMain->SQL().Clear();
}

void TdmBatch::RunBatch(const Variant& params) {
  const FileSizeSignalIgnored fileSizeSignal;
  const ConnectionCloser closer(*dbBatch);

  // 1. Reset.
  ResetRunState();
  ResetRun();

  // 2. The run parameter array.
  RequireRunParams(params);
  SetQueueID(params[0].AsString());
  SetCompanyID(params[1].AsString());
  UserID = params[2].AsString();
  BatchParams = params[3];
  DatabaseName = params[4].AsString();
  LogName = params[5].AsString();

  // 3. The database name becomes the owner prefix of every statement: a name
  // that could change what a statement does refuses the run before any
  // statement uses it.
  const bool databaseNameOk = IsPlainDatabaseName(DatabaseName);
  if (!databaseNameOk) {
    AddError("Connection '" + DatabaseName +
             "' is not a plain database name (only letters, digits and '_', not starting with a digit); "
             "the run is refused");
  }
  AuditCompany.clear();
  AuditUser.clear();
  AuditGroup.clear();
  OwnerName.clear();
  UserGroup.clear();
  if (!databaseNameOk || !dbBatch->Connected()) {
    // A refused run, or one without a database connection (the set-up has
    // reported why), runs none of the batch's steps: nothing is written, and
    // no step meets a closed connection.
    EndRun();
    return;
  }
  // The audit date of every row the run inserts or updates.
  ReadServerTime(ServerTime);
  ReadUserGroup(UserGroup);
  RollbackRequested = false;
  Advance = true;
  CaseKey.clear();
  CaseProgID.clear();
  SQLServerVersion.clear();

  // 4. The set-up steps; their exceptions pass on at once.
  RunSteps();

  // 5. The run mode; 7. the end of the run, whatever happens in 5.
  try {
    // Edition 7 has no user-defined-field exchange.
    const bool exchangeUDF = Edition() != BatchEdition::Edition7;
    if (exchangeUDF) {
      try {
        UDFAnswer = CallGetTally("GetUDFTimes", Variant::ArrayOf({Variant(UpperAscii(BatchID))})).AsString();
      } catch (const std::exception& e) {
        UDFErrorText = kUDFQueryError;
        AddLogLine(std::string("GetUDFTimes: ") + e.what());
      }
    }

    // The window is made in the data module's edition (edition 7 doubles no
    // glyphs).
    StatusForm = std::make_unique<TfrmStatus>(this, Edition());

    if (RecordMode) {
      RunRecordMode();
    } else {
      RunPlainMode();
    }

    if (exchangeUDF && !UDFAnswer.empty()) {
      try {
        UDFErrorText = UpdateUDFFields() ? std::string() : std::string(kUDFUpdateError);
      } catch (const std::exception& e) {
        UDFErrorText = kUDFUpdateError;
        AddLogLine(std::string("DoUpdateUDFFields: ") + e.what());
      }
    }
  } catch (...) {
    // 6. The exception goes on to the host after the end of the run.
    RollbackLeftOpen();
    EndRun();
    throw;
  }
  RollbackLeftOpen();
  EndRun();
}

void TdmBatch::RunSteps() {
  InitBatch();
  StartBackEndServices();
  if (!CheckParams()) return;
  if (!CanRunBatch()) return;
  StartCaseAuditor();
  WriteLogHeader();
  PrepareBatch();
  ApplyOwnerPrefix("All");
}

bool TdmBatch::CheckParams() {
  const auto require = [this](const std::string& value, const char* reported, const char* logged) {
    if (!value.empty()) return;
    AddError(reported);
    AddLogLine(logged);
  };
  require(UserID, "No UserID !! ", "No UserID !!");
  require(DatabaseName, "No Connection !!", "No Connection !!");
  require(CompanyID, "No CompanyID !!", "No CompanyID !!");
  require(BatchID, "No BatchID !!", "No BatchID !!");
  require(QueueID, "No QueueID !!", "No QueueID !!");

  if (DBDialect == 0) {
    try {
      qryMain->Close();
      qryMain->SQL().Clear();
      qryMain->SQL().Add(" select SQLVERSION=@@version ");
      qryMain->Open();
      if (!qryMain->Eof()) {
        const std::string version = qryMain->FieldByName("SQLVERSION").AsString();
        if (version.find(" 6.50") != std::string::npos) {
          SQLServerVersion = "6.5";
        } else if (version.find(" 7.00") != std::string::npos) {
          SQLServerVersion = "7.0";
        } else {
          SQLServerVersion = "8.0";
        }
      }
    } catch (const std::exception&) {
      AddError("Can not find @@version !!");
      AddLogLine("Can not find @@version  !!");
    }
  }
  return Messages.empty();
}

void TdmBatch::ReadUserGroup(std::string& group) {
  group.clear();
  // Without a connection there is nothing to read; the connection set-up
  // has reported why.
  if (!dbBatch->Connected()) return;
  SetQuerySQL(*qryMain, "SELECT MF004 FROM $$ADMMF WHERE MF001=:MF001");
  ApplyOwnerPrefix("qryMain");
  qryMain->ParamByName("MF001").SetString(UserID);
  qryMain->Open();
  if (!qryMain->Eof()) group = qryMain->FieldByName("MF004").AsString();
  qryMain->Close();
  qryMain->SQL().Clear();
}

void TdmBatch::ReadServerTime(std::string& stamp) {
  stamp = FormatOleDate(kStampFormat, NowOleDate());
  try {
    qryGetDay->SetConnection(dbBatch);
    qryGetDay->Close();
    qryGetDay->Open();
    stamp = FormatOleDate(kStampFormat, qryGetDay->FieldByName("TODAY").AsDateTime());
    qryGetDay->Close();
  } catch (const std::exception&) {
    // No server time (no connection): the local time stands in.
  }
}

void TdmBatch::EndRun() {
  StatusForm.reset();
  // The lines a trace of the run still holds reach their files while the
  // file-size signal is still ignored, and a failure to write them is
  // reported with the run's other problems.
  FlushAlertLogs();

  const std::string summary =
      "Commits: " + std::to_string(CommitCount) + " Records, RollBacks: " + std::to_string(RollbackCount) + " Records";
  if (Edition() == BatchEdition::Edition7) {
    // Edition 7 has no commit-summary switch and no user-defined-field
    // report: its summary is always reported, as the counts alone (no line
    // break, nothing after them).
    AddError(summary);
  } else if (CommitSummary) {
    AddError(summary + "\r\n" + UDFErrorText);
  }
  AddLogLine(std::string(69, '='));
  AddLogLine(Messages);
  if (!SaveLog()) {
    AddError("Write To LogFile Error!! ");
    WriteAlertFailure(kAlertName, kRunPlace, "Write To LogFile Error!! " + RunLog.LastError());
  }
}

}  // namespace mcost::inline framework
