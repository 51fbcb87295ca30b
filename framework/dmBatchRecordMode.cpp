// TdmBatch: the two run modes, record mode (a walk over qryMain's rows, each
// accepted row handled in a transaction of its own) and the custom run, and
// the key-field test that skips rows.
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "common/TextRoutines.h"
#include "framework/TdmBatch.h"
#include "ui/StatusForm.h"

namespace mcost::inline framework {

namespace {

constexpr const char* kRowError = "BeforeOneBatch or AfterOneBatch Error!!";

// The message-table numbers (type "B") of record mode's two texts in
// edition 7.
constexpr const char* kNoSqlMessage = "100016";
constexpr const char* kNoRowsMessage = "100017";

// The key fields' values of the current row as "A=x, B=y" (for a report that
// names the row); empty without key fields or when one cannot be read.
std::string KeyValuesText(TKvADOQuery& query, const std::string& keyFields) {
  std::string text;
  try {
    std::string_view rest = keyFields;
    while (!rest.empty()) {
      const std::size_t comma = rest.find(',');
      const std::string name(rest.substr(0, comma));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      if (!text.empty()) text += ", ";
      text += name + "=" + query.FieldByName(name).AsString();
    }
  } catch (const std::exception&) {
    return {};
  }
  return text;
}

}  // namespace

bool TdmBatch::IsKeyFieldEmpty(TKvADOQuery& dataSet, const std::string& keyFields) {
  // The names are taken one by one up to the next ","; blanks around them
  // belong to the name.
  std::string_view rest = keyFields;
  std::string name;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    name.assign(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    const TKvADOField& field = dataSet.FieldByName(name);
    if (field.IsNull() || TrimText(field.AsString()).empty()) return true;
  }
  return false;
}

void TdmBatch::RunRecordMode() {
  // The text of one of the two problems of record mode: the language file's
  // (or the built-in default); in edition 7 the message table's first. A
  // message table that cannot be read is reported by GetMessageText and the
  // language file's text stands in, so the problem itself is still reported.
  const auto problemText = [this](const char* messageNo, const char* langKey, const char* def) {
    std::string text = GetBatchLangMsg(langKey, def);
    if (Edition() == BatchEdition::Edition7) {
      std::string table = GetMessageText("B", messageNo, text);
      if (!TrimText(table).empty()) text = std::move(table);
    }
    return text;
  };
  if (qryMain->SQL().Count() == 0) {
    AddError(problemText(kNoSqlMessage, "sNoAssignSQL", "未指定SQL命令"));
    AddLogLine(Messages);
    // The connection is closed by the end of the run.
    return;
  }

  // The walk's transaction when the rows commit together: the rows'
  // transactions are savepoints inside it.
  std::optional<TransactionScope> walk;
  // Commits the walk's transaction once: what the rows committed becomes
  // durable (and counted) here; a failed commit keeps nothing of the walk
  // and is reported.
  const auto commitWalk = [this, &walk] {
    if (!walk || !walk->Pending()) return;
    const int held = HeldCommits();
    try {
      walk->Commit();
    } catch (const std::exception& e) {
      const std::string text = "The commit of the rows' work failed, nothing of the " + std::to_string(held) +
                               " committed row(s) was kept: " + e.what();
      AddError(text);
      AddLogLine(text);
    }
  };
  const auto closeAll = [this] {
    qryMain->Close();
    RollbackLeftOpen();
    dbBatch->Close();
  };
  try {
    qryMain->Open();
    qryMain->First();
    BatchStart();
    if (RowsCommitTogether) walk.emplace(*dbBatch, BatchTransactions());
    // The level the rows' transactions start from.
    const int baseLevel = dbBatch->TransactionLevel();

    if (!qryMain->Active() || qryMain->RecordCount() == 0) {
      AddError(problemText(kNoRowsMessage, "sNoValidInfo", "无符合的信息!!"));
      AddLogLine(Messages);
    } else {
      if (StatusForm != nullptr) StatusForm->StartProgress("B", QueueID, qryMain->RecordCount(), 0);

      // Handlings of the current row while the advance flag stays clear.
      int repeats = 0;
      int lastRow = 0;
      while (!qryMain->Eof()) {
        if (StatusForm != nullptr) StatusForm->StepProgress();
        if (IsKeyFieldEmpty(*qryMain, KeyFields)) {
          qryMain->Next();
          continue;
        }
        const int row = qryMain->RecNo();
        if (row != lastRow) {
          repeats = 0;
          lastRow = row;
        }

        try {
          if (CheckRecord()) {
            ProcessRecordInTransaction();
            AfterRecord();
          }
        } catch (const std::exception& e) {
          AddLogLine(kRowError);
          AddLogLine(e.what());
        } catch (...) {
          AddLogLine(kRowError);
          AddLogLine("unknown exception");
        }

        if (RollbackFailed && dbBatch->TransactionLevel() > baseLevel) {
          // The next rows would run inside the level that could not be
          // rolled back, and go with it.
          const std::string text =
              "The walk stopped at row " + std::to_string(row) + ": its transaction could not be rolled back";
          AddError(text);
          AddLogLine(text);
          break;
        }

        if (Advance) {
          qryMain->Next();
        } else if (++repeats >= kMaxRowRepeats) {
          // A step that never sets the flag again would hold the walk on
          // this row for ever.
          const std::string keys = KeyValuesText(*qryMain, KeyFields);
          const std::string text = "row " + std::to_string(row) + (keys.empty() ? "" : " (" + keys + ")") +
                                   " handled " + std::to_string(kMaxRowRepeats) + " times without advancing";
          AddError(text);
          AddLogLine(text);
          qryMain->Next();
        }
      }
      commitWalk();
      BatchEnd();
    }
    commitWalk();
  } catch (...) {
    try {
      commitWalk();
    } catch (...) {
      // commitWalk reports its own failure.
    }
    closeAll();
    throw;
  }
  closeAll();
}

void TdmBatch::RunPlainMode() {
  BatchStart();
  BatchExecute();
  BatchEnd();
  RollbackLeftOpen();
  dbBatch->Close();
}

}  // namespace mcost::inline framework
