#pragma once
// TdmBatch: the base of every batch data module. It owns the connection to
// the company database and the framework's queries, keeps the run's
// identifiers and result texts, and offers the services a batch is written
// with: query set-up with audit columns, parameter binding, the owner prefix,
// message texts, system settings, back-end services and the HTML run log.
// A batch derives from it and overrides the steps below.
//
// The members are split over files by job: TdmBatch.cpp (construction, result
// texts, identifiers, the base steps), dmBatchConnection.cpp (connection and
// query services), dmBatchServices.cpp (messages, settings, services,
// options), dmBatchLog.cpp (the HTML run log), dmBatchRun.cpp (the run and
// its set-up steps), dmBatchRecordMode.cpp (the two run modes),
// dmBatchTransactions.cpp (the row and unit transaction steps) and
// dmBatchServer.cpp (sibling plug-ins).
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/BatchEdition.h"
#include "common/HtmlRunLog.h"
#include "common/NameValueList.h"
#include "platform/Component.h"
#include "platform/KvADOConnection.h"
#include "platform/KvADOQuery.h"
#include "platform/TransactionScope.h"
#include "platform/Variant.h"

namespace mcost::inline ui {
class TfrmStatus;
}  // namespace mcost::inline ui

namespace mcost::inline framework {

class TBTSvr;

// A database name or owner name that may be written into SQL text as an
// owner prefix: empty, or ASCII letters, digits and '_' not starting with a
// digit. Anything else could change what a statement does.
bool IsPlainDatabaseName(const std::string& name);
// Raises std::invalid_argument naming the name (what says which: "database
// name", "owner name") unless IsPlainDatabaseName(name).
void RequirePlainDatabaseName(const std::string& name, const std::string& what);

// The link of the run log's footer image in edition 7, which has no
// WEBPAGE setting.
inline constexpr const char* kEdition7WebPage = kRunLogDefaultWebPage;

// Bits of TdmBatch::ServiceFlags: which back-end services the set-up starts.
inline constexpr std::size_t kServiceTally = 0;  // bit 0 or bit 1: the tally service
inline constexpr std::size_t kServiceTallyAlt = 1;
inline constexpr std::size_t kServiceChecker = 2;
inline constexpr std::size_t kServiceAudit = 3;

// The ProgIDs of the back-end services the set-up starts.
inline constexpr const char* kTallyProgID = "TallyS.Class1";
inline constexpr const char* kAuditProgID = "Veltmark.Veltcore";
inline constexpr const char* kCheckerProgID = "ProberS.Class1";

class TdmBatch : public TComponent {
 public:
  // Creates the components below as owned, named components: dbBatch
  // (read-uncommitted, no login prompt) and the queries on it, all with BCD
  // fields and cached updates off; qryGetDay holds "Select TODAY=getdate()".
  explicit TdmBatch(TComponent* owner = nullptr);
  // Releases the three service objects; the components go with the owner.
  ~TdmBatch() override;

  // ---- Edition ------------------------------------------------------------
  // The edition of the plug-in this data module belongs to: edition 9
  // unless a descendant declares otherwise. The framework asks it where the
  // editions differ:
  //  - the run: edition 7 has no user-defined-field exchange and always
  //    reports the commit summary, as the counts alone;
  //  - record mode: edition 7 takes its two texts (no SQL, no rows) from the
  //    message table first (B/100016, B/100017);
  //  - the owner prefix: edition 7 replaces "$$" line by line, with the
  //    name followed by ".." (dialect 0) or "." (other dialects);
  //  - the services: edition 7 reads the per-program options from ADMMQ
  //    only and has no CallGetTally, UpdateUDFFields, RunToken or
  //    GetProgramOptionValue (calling one raises std::logic_error);
  //  - the run log: edition 7's footer link is fixed (kEdition7WebPage);
  //  - the profiles: edition 7's readers skip the control addresses and the
  //    message-centre settings;
  //  - the progress window: edition 7's is made without glyph doubling;
  //  - the costing's banners and trace texts (TraceTarget).
  virtual BatchEdition Edition() const { return BatchEdition::Edition9; }

  // Where the costing writes its banners, trace texts and commit or rollback
  // notes: edition 7 into the HTML run log (AddLogLine), edition 9 into the
  // debug trace file of the costing.
  enum class TraceTargetKind { RunLog, DebugTraceFile };
  TraceTargetKind TraceTarget() const {
    return Edition() == BatchEdition::Edition7 ? TraceTargetKind::RunLog : TraceTargetKind::DebugTraceFile;
  }

  // ---- Components -------------------------------------------------------
  TKvADOConnection* const dbBatch;
  TKvADOQuery* const qryMain;    // the rows record mode walks; short framework look-ups
  TKvADOQuery* const qryOther;   // free for descendants
  TKvADOQuery* const qryTemp;    // free for descendants; the per-program option look-up
  TKvADOQuery* const qryMsg;     // the message-table look-up
  TKvADOQuery* const qryGetDay;  // the server's time stamp

  // ---- Result texts -----------------------------------------------------
  // Reports a problem: the text is trimmed; an empty text clears both result
  // texts; otherwise, the first time this text is reported since the texts
  // were last cleared, "E;-1; " goes to the result codes and, unless the
  // messages already hold the text, the text and "; " to the messages. So a
  // failure that repeats on every row gives one entry, not one per row.
  void AddError(const std::string& text);
  std::string ResultCodes;
  std::string Messages;

  // ---- Run identifiers (the run parameter array) -------------------------
  void SetQueueID(const std::string& text);  // stored trimmed
  void SetBatchID(const std::string& text);  // stored trimmed
  // Stores the company id as given, empties the work-DLL path list and sets
  // up the connection (SetUpConnection).
  void SetCompanyID(const std::string& text);

  std::string QueueID;       // [0], trimmed
  std::string CompanyID;     // [1]
  std::string UserID;        // [2], not trimmed
  Variant BatchParams;       // [3], as it came
  std::string DatabaseName;  // [4]; the source of the owner prefix
  std::string LogName;       // [5]; part of the log file name
  std::string UserGroup;     // read from the user table at the start of a run
  std::string BatchID;       // the batch's program code, set by the descendant
  // The trimmed text of the batch parameter array's last element.
  std::string LastBatchElement;

  // ---- Run state ----------------------------------------------------------
  std::string MsgTableSuffix = "CHT";  // the message table is "MSG" + suffix
  std::uint8_t DBDialect = 0;          // 0 MS SQL Server, 1 Oracle, 2 DB2
  bool AuditColumns = true;            // SetQuerySQL adds the audit columns
  bool CountCommits = false;           // the row transaction step counts commits
  std::int32_t CommitCount = 0;
  std::int32_t RollbackCount = 0;
  bool RecordMode = true;          // record mode, else the custom run
  bool RollbackRequested = false;  // roll the current transaction back
  bool Advance = true;             // record mode moves on only while set
  // Report the commit summary at the end (edition 9; the summary of
  // edition 7 has no such switch and is always reported).
  bool CommitSummary = true;
  // Record mode: the row transactions are savepoints of one transaction of
  // the whole walk, committed when the walk ends (also when it ends by an
  // exception), so what a row committed stays committed and a failed row is
  // rolled back alone, but the database writes its log once per walk. For
  // batches whose rows touch the same pages over and over.
  bool RowsCommitTogether = false;
  std::string KeyFields;         // "," separated fields of qryMain
  std::string SQLServerVersion;  // "6.5", "7.0" or "8.0"
  // The progress window while a run mode runs (owned here, with the data
  // module as its component owner); empty outside a run.
  std::unique_ptr<TfrmStatus> StatusForm;
  // The database server's time stamp of the run (17 digits,
  // "YYYYMMDDHHNNSSZZZ"): the audit date of the rows the run writes.
  std::string ServerTime;
  // Overrides of the audit values; blank means the run's own value.
  std::string AuditCompany, AuditUser, AuditGroup, AuditDate;
  // The owner name of the per-line owner pass (ApplyOwnerPrefixByDialect).
  std::string OwnerName;
  // Plug-in directories of the server profile.
  std::vector<std::string> WorkDLLPaths;
  // The server profile file the last connection set-up read ("" when none).
  std::string ServerProfileFile;

  // ---- Back-end services ------------------------------------------------
  std::bitset<4> ServiceFlags;  // kServiceTally ... kServiceAudit
  Variant TallyService, CheckerService, AuditService;
  TNameValueList SysSettings;                 // from the tally service's "GetSysInfo"
  std::string CaseKey, CaseProgID;            // the per-case service
  std::string UDFAnswer;                      // the answer of "GetUDFTimes"
  std::optional<TNameValueList> OptionCache;  // made by the first GetProgramOption
  std::string OptionsSwitch;                  // MA060 of CMSMA, read once

  // ---- HTML run log -----------------------------------------------------
  THtmlRunLog RunLog;  // the log flag (RunLog.Enabled()) and the log lines
  std::string LogDir;  // with a trailing "/", from [BATCH Setting] BATCHPath

  // ---- Overridable steps --------------------------------------------------
  // The run of a batch calls these in a fixed order; the bases below are
  // what a batch gets without overriding. The identifier check (CheckParams)
  // belongs with the run and is declared with it.
  virtual void BatchStart() {}
  virtual void BatchEnd() {}
  virtual void PrepareBatch() {}
  // Sets the count-commits and advance flags; answers yes.
  virtual bool CheckRecord();
  // The row transaction step: ProcessRecord between a start and a commit on
  // dbBatch. A requested rollback (RollbackRequested) rolls back without
  // counting and clears the flag; a commit is counted and logged "Commit !!"
  // only while CountCommits is set, and only once it is durable (see
  // CountCommit). An exception of the work or the commit
  // is not passed on: the transaction is rolled back, RollbackCount goes up,
  // "RollBack !!" and the exception's message are logged and the rollback
  // request is cleared. A failure to start the transaction passes on.
  virtual void ProcessRecordInTransaction();
  virtual void AfterRecord() {}
  virtual void ProcessRecord() {}
  virtual void ExecuteUnit() {}
  // The unit transaction step, called by a descendant once per unit of work:
  // as ProcessRecordInTransaction with ExecuteUnit, except that every commit
  // is counted and logged (once durable). Answers no only after an exception, whose message
  // is then in LastUnitError (emptied at the start of every call).
  virtual bool ExecuteUnitInTransaction();
  virtual void BatchExecute() {}
  virtual bool CanRunBatch() { return true; }

  // Sets the query's SQL to text as one line, with the audit columns added
  // when the first word of the text holds INSERT or UPDATE and AuditColumns
  // is set; closes and prepares the query. Always answers yes; database
  // errors pass on.
  virtual bool SetQuerySQL(TKvADOQuery& query, const std::string& text);
  // Binds values[0..] to the query's parameters in order (integers as
  // integers, floats and currency as floats, dates as date-times, anything
  // else as its text) and opens a SELECT (on its first row) or executes
  // anything else. With fewer values than parameters nothing runs: a message
  // box is shown, the problem is reported through AddError naming the query
  // and the counts, and the answer is no. An empty Variant counts as no
  // values, any other value that is no array raises EVariantError; database
  // errors pass on.
  virtual bool OpenQueryWithParams(TKvADOQuery& query, const Variant& values);
  // The same for a SELECT whose rows are read one at a time and not kept
  // (TKvADOQuery::ForEachRow): binds as OpenQueryWithParams, then hands each
  // row to `each`; the query stays closed. Too few values: as above.
  bool ForEachRowWithParams(TKvADOQuery& query, const Variant& values,
                            const std::function<void(const DbResultSet& row)>& each);
  // Loads the sibling batch plug-in of a program code (dmBatchServer.cpp):
  // finds its file (FindBatchServerFile), loads it, and makes its controller
  // through its GetSvrController; server then holds both (see BatchServer.h)
  // and the caller owns it. No on every failure, with server left as it was
  // and the reason in LastBatchServerError: a code that is not plain, no
  // file, a file that leads out of the plug-in folders, a failed update, a
  // library that cannot be loaded, no GetSvrController, or no controller
  // (the library is unloaded again).
  virtual bool LoadBatchServer(const std::string& code, std::unique_ptr<TBTSvr>& server);

  // The per-program option of code and key, of the value column chosen by
  // kind, cached per data module: result becomes a two-element array, [0]
  // the value ("N" when none) and [1] the second value. The rows come from
  // QWSMC when the setting SYS174 is "Y" (edition 9), else (and always in
  // edition 7) from ADMMQ.
  virtual void GetProgramOption(const std::string& code, const std::string& key, int kind, Variant& result);
  // Reads the batch options: the last batch element and the log flag from
  // the batch parameter array, no services, the commit summary on.
  virtual void InitBatch();
  // Starts the services of ServiceFlags (created once per data module) and
  // reads the system settings; failures are reported, never raised.
  virtual void StartBackEndServices();
  // Looks up the per-case service of CaseKey and starts it in place of the
  // audit service.
  virtual void StartCaseAuditor();
  // result becomes a two-element array: "0" and the option's value when a
  // row of code and key (or "****") exists, else "N" and "". Edition 9 only:
  // raises std::logic_error in a data module of edition 7.
  virtual void GetProgramOptionValue(const std::string& code, const std::string& key, Variant& result);

  // ---- The run (dmBatchRun.cpp, dmBatchRecordMode.cpp, dmBatchTransactions.cpp)
  // Runs the batch with the host's run parameter array ([0] queue id, [1]
  // company id, [2] user id, [3] batch parameter array, [4] database name,
  // [5] log name): resets the run state (the base's, then ResetRun), takes
  // the parameters and sets up the connection, reads the server time (the
  // audit date, ServerTime) and the user group, runs
  // the set-up steps (RunSteps), the run mode (record mode or the custom
  // run) and the end of the run (commit summary, log saved). A database
  // name that is not a plain name is reported and refuses the run: no step
  // of the batch runs. A transaction the run mode left open is rolled back
  // and reported. The file-size signal is ignored while it runs, so that a
  // full file is a reported write error. Problems are reported in the
  // result texts. Raises EVariantBoundsError, before
  // anything is taken, for a parameter array that is no array or lacks one
  // of the elements 0 to 5; exceptions of the set-up steps and the run mode
  // pass on (those of the run mode after the end of the run). dbBatch is
  // closed on every way out.
  virtual void RunBatch(const Variant& params);
  // The descendant's reset: called at the start of every run, after the
  // base has reset its own state and before anything reads the parameters.
  // A descendant empties here whatever its steps keep between calls.
  virtual void ResetRun() {}
  // The set-up steps in order: InitBatch, StartBackEndServices, CheckParams,
  // CanRunBatch, StartCaseAuditor, WriteLogHeader, PrepareBatch and the
  // owner prefix of all queries. A no of CheckParams or CanRunBatch skips
  // the steps after it. (A run whose database name is refused runs none of
  // them: RunBatch ends it before.)
  void RunSteps();
  // Checks the run's identifiers: each one empty (user id, database name,
  // company id, batch id, queue id) is reported and logged; with dialect 0
  // the server version is probed on qryMain (left open on the probe).
  // Answers yes exactly when nothing has been reported in this run.
  virtual bool CheckParams();
  // group := MF004 of the user table row of UserID, or "" (also when dbBatch
  // is not connected: the failed connection set-up is already reported).
  // Failures of the query pass on.
  void ReadUserGroup(std::string& group);
  // stamp := the database server's time now as "YYYYMMDDHHNNSSZZZ"; the
  // local time when the server cannot be asked.
  void ReadServerTime(std::string& stamp);
  // Record mode: walks qryMain's rows; each accepted row's work runs in the
  // row transaction step. Closes qryMain and dbBatch at the end. No SQL, or
  // no rows, is reported with the language file's text (edition 7: the
  // message table's B/100016 or B/100017 first, the language file's text
  // when the table has none or cannot be read).
  void RunRecordMode();
  // The custom run: BatchStart, BatchExecute, BatchEnd, then dbBatch closed.
  void RunPlainMode();
  // Yes when keyFields (names separated by ",") is not empty and one of
  // its fields is null or blank on the data set's current row. Raises the
  // data set's field-not-found error for a name that is no field.
  static bool IsKeyFieldEmpty(TKvADOQuery& dataSet, const std::string& keyFields);

  // How many times record mode handles one row while the advance flag stays
  // clear before it reports the row and moves on.
  static constexpr int kMaxRowRepeats = 1000;
  // The user-defined-field error text of the run (goes into the summary).
  std::string UDFErrorText;
  // The message of the exception that made the last ExecuteUnitInTransaction
  // answer no; empty after a call that answered yes.
  std::string LastUnitError;

  // ---- Commits that are durable --------------------------------------------
  // A unit of work's commit inside an enclosing transaction (a savepoint
  // released) is not yet durable: it is held for the enclosing transaction
  // and counted only when that one commits, and dropped when it is rolled
  // back or its commit fails.
  //
  // Counts a commit that just happened on dbBatch: with no transaction left
  // open it is durable, CommitCount goes up and "Commit !!" is logged;
  // otherwise it is held for the open transaction level.
  void CountCommit();
  // Commits the transaction level that StartTransaction answered (whatever
  // is open above it is rolled back first). When that ends the database
  // transaction, the commits held for it are counted and logged; a commit
  // of an inner level hands its held commits to the enclosing level. When
  // the commit fails, the level is rolled back, its held commits are
  // dropped, and the exception passes on: nothing of it was kept.
  void CommitTransactionLevel(int level);
  // Commits held for transactions that have not committed yet.
  int HeldCommits() const;
  // The framework's report for a TransactionScope on dbBatch: a failed
  // rollback is reported (result texts and log, naming the level) and sets
  // RollbackFailed; the commits held for the levels rolled back are dropped;
  // a committed level's held commits are counted once durable or handed to
  // the enclosing level (as CommitTransactionLevel does). A scope with it is
  // a transaction the units inside commit into: the record-mode walk and
  // the costing's item passes.
  TransactionReport* BatchTransactions() { return &transactionBook_; }
  // Set when a rollback failed and left its transaction level open; reported
  // in the result texts. Record mode stops its walk then: the next rows
  // would nest in the level that could not be undone.
  bool RollbackFailed = false;

  // ---- Sibling plug-ins (dmBatchServer.cpp) --------------------------------
  // The plug-in file of code: the first folder of WorkDLLPaths that holds
  // code + "S.so" (letter case aside) and whose file CheckFileList allows on
  // dbBatch; else the first folder whose upper-cased text holds "S_PKG" (or
  // the first folder) when CheckFileList allows its file there, which may
  // fetch it. Only a plain code (IsPlainProgramCode) is looked up. No, with
  // the reason in LastBatchServerError, otherwise.
  bool FindBatchServerFile(const std::string& code, std::string& fileName);
  // Why the last LoadBatchServer or FindBatchServerFile answered no.
  std::string LastBatchServerError;

  // ---- Connection and query services --------------------------------------
  // Reads the server profile and connects dbBatch to the company database it
  // names; prepares qryMsg, sets the dialect byte, the work-DLL path list and
  // the log directory. A profile that cannot be read, or a connection that
  // fails, leaves dbBatch closed and is reported through AddError; nothing
  // is raised.
  void SetUpConnection();
  // The statement with the audit columns of a new row (INSERT) or a changed
  // row (UPDATE) added; values are SQL string literals.
  std::string AddAuditColumns(const std::string& text) const;
  // Replaces every "$$" of the SQL of the data module's query called name,
  // or of all its queries for "All" (both ignoring case), by DatabaseName +
  // ".dbo." (edition 7: line by line, by DatabaseName + ".." with dialect 0,
  // DatabaseName + "." otherwise, nothing for a blank name). Raises std::invalid_argument, replacing nothing, when
  // DatabaseName is not a plain name (IsPlainDatabaseName).
  void ApplyOwnerPrefix(const std::string& name);
  // The same choice of queries, line by line, with OwnerName: dialect 0
  // OwnerName + ".dbo." (edition 7: OwnerName + ".."), others OwnerName +
  // "."; a blank OwnerName gives the empty prefix. Raises std::invalid_argument for an OwnerName that is not
  // blank and not a plain name.
  void ApplyOwnerPrefixByDialect(const std::string& name);

  // ---- Messages, settings, services -------------------------------------
  // The framework's message of key from the language file "TdmBatch", or def.
  std::string GetBatchLangMsg(const std::string& key, const std::string& def) const;
  // The system setting key (ignoring case); empty without a tally service.
  std::string GetSysSetting(const std::string& key) const;
  // MSG of the message table for type and code; else the trimmed def, else
  // "MessageType: <type>\rMessageCode: <code>". A failure reports
  // "(<error>)" and answers "".
  std::string GetMessageText(const std::string& type, const std::string& code, const std::string& def);
  // The tally service's "GetTally" with name, args and [company id, database
  // name]; empty without a tally service. Failures pass on. Edition 9 only:
  // these three raise std::logic_error in a data module of edition 7.
  Variant CallGetTally(const std::string& name, const Variant& args);
  // Sends the due user-defined-field updates ("DoUpdateUDFFields" with the
  // run token); yes when none are due (UDFAnswer empty).
  bool UpdateUDFFields();
  // A GUID text (36 characters) made on first use and kept for the data
  // module's life.
  const std::string& RunToken();

  // ---- HTML run log (each does nothing while the log is off) --------------
  void WriteLogHeader();
  void AddLogLine(const std::string& text);
  // Writes the page to LogDir + QueueID + LogName + ".htm"; no only when it
  // could not be written.
  bool SaveLog();
  // The link of the page's footer, from the server profile (edition 7: the
  // fixed kEdition7WebPage).
  std::string GetWebPage() const;

 private:
  std::string runToken_;

  // Raises std::logic_error naming member when this data module is of
  // edition 7, which has no such member.
  void RequireEdition9(const char* member) const;

  // The parameter check and binding of OpenQueryWithParams: no (reported)
  // with too few values, else the query closed and its parameters bound.
  bool BindQueryParams(TKvADOQuery& query, const Variant& values);

  // The base's part of a run's reset: the flags, counts and texts every run
  // starts from, and all the run state an earlier run may have left.
  void ResetRunState();
  // The end of a run: the progress window freed, the commit summary, the
  // log's last lines and the log saved.
  void EndRun();
  // Rolls back the open transaction levels from level (as StartTransaction
  // answered it) upwards, dropping the commits held for them; a failed
  // rollback is reported (result texts and log) and sets RollbackFailed,
  // never raised.
  void RollbackTransactionFrom(int level) noexcept;
  // The end of a run mode: a transaction still open is rolled back and
  // reported (its work is lost); the commits held for it are dropped.
  void RollbackLeftOpen() noexcept;
  // Commits held per transaction level: heldCommits_[k] waits for level k.
  std::vector<int> heldCommits_;
  // The texts reported since the result texts were last cleared.
  std::unordered_set<std::string> reportedTexts_;
  // The exception path of a transaction step: its scope rolled back,
  // counted, logged.
  void RollbackAfterFailure(TransactionScope& step, const std::string& message) noexcept;
  // What the scopes on dbBatch tell the framework (BatchTransactions).
  class TransactionBook final : public TransactionReport {
   public:
    explicit TransactionBook(TdmBatch& dm) : dm_(dm) {}
    void RollbackFailed(int level, const std::exception& error) noexcept override;
    void RolledBack(int level) noexcept override;
    void Committed(int level) override;

   private:
    TdmBatch& dm_;
  };
  TransactionBook transactionBook_{*this};
};

}  // namespace mcost::inline framework
