// TdmBatch: the connection set-up and the query services (SQL with audit
// columns, parameter binding, the owner prefix).
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/MessageBox.h"
#include "common/TextRoutines.h"
#include "common/TressimerIni.h"
#include "framework/BatchConnectionString.h"
#include "framework/TdmBatch.h"
#include "platform/AsciiText.h"
#include "platform/IniFile.h"
#include "ui/StatusForm.h"

namespace mcost::inline framework {

namespace {

constexpr std::string_view kOwnerPlaceholder = "$$";

// The first word of the trimmed text (up to the first blank), upper-cased.
std::string FirstWordUpper(std::string_view text) {
  const std::string_view trimmed = TrimText(text);
  const auto end = std::find_if(trimmed.begin(), trimmed.end(), IsBlankChar);
  return UpperAscii(trimmed.substr(0, static_cast<std::size_t>(end - trimmed.begin())));
}

bool IsBlank(std::string_view s) { return TrimText(s).empty(); }

// value as an SQL string literal: in single quotes, each quote inside doubled.
std::string SqlLiteral(std::string_view value) {
  std::string literal;
  literal.reserve(value.size() + 2);
  literal += '\'';
  for (char c : value) {
    if (c == '\'') literal += '\'';
    literal += c;
  }
  literal += '\'';
  return literal;
}

// The position of the first occurrence of word in s, ASCII letters compared
// without regard to case; npos for none.
std::size_t FindIgnoringCase(std::string_view s, std::string_view word) {
  if (word.size() > s.size()) return std::string_view::npos;
  for (std::size_t i = 0; i + word.size() <= s.size(); ++i) {
    if (SameTextIgnoringCase(s.substr(i, word.size()), word)) return i;
  }
  return std::string_view::npos;
}

// The n-th word (from 1) of s, words being separated by blanks; "" when s has
// fewer.
std::string_view BlankSeparatedWord(std::string_view s, int n) {
  std::size_t i = 0;
  for (int word = 1;; ++word) {
    while (i < s.size() && IsBlankChar(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !IsBlankChar(s[i])) ++i;
    if (start == i) return {};
    if (word == n) return s.substr(start, i - start);
  }
}

// Calls f for the owner's query called name (ignoring case), or for each of
// its queries in component order when name is "All".
template <class F>
void ForEachNamedQuery(const TComponent& owner, const std::string& name, F&& f) {
  const bool all = SameTextIgnoringCase(name, "All");
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    auto* query = dynamic_cast<TKvADOQuery*>(owner.Components(i));
    if (query == nullptr) continue;
    if (!all && !SameTextIgnoringCase(query->Name(), name)) continue;
    f(*query);
    if (!all) return;
  }
}

// Binds one value by its type: whole numbers as integers, floats and
// currency as floats, dates as date-times, anything else as its text.
void BindValue(TKvADOParameter& param, const Variant& value) {
  switch (value.Type()) {
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Byte: param.SetInteger(value.AsInt64()); break;
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency: param.SetFloat(value.AsDouble()); break;
    case VarType::Date: param.SetDateTime(value.AsDate()); break;
    default: param.SetString(value.AsString()); break;
  }
}

// [BATCH Setting] BATCHPath of the profile file, trimmed, with a trailing
// "/" when not empty; "\" of a Windows path counts as "/".
std::string ReadLogDir(const std::string& profileFile) {
  const TIniFile ini(profileFile);
  std::string dir(TrimText(ini.ReadString("BATCH Setting", "BATCHPath", "")));
  std::replace(dir.begin(), dir.end(), '\\', '/');
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// Replaces every "$$" of the SQL of the owner's query called name (or of all
// its queries, see ForEachNamedQuery) by prefix, line by line: the lines stay
// as they are, and a line without "$$" is not touched.
void ReplaceOwnerPlaceholderByLine(const TComponent& owner, const std::string& name, const std::string& prefix) {
  ForEachNamedQuery(owner, name, [&](TKvADOQuery& query) {
    TSqlLines& lines = query.SQL();
    for (int i = 0; i < lines.Count(); ++i) {
      const std::string& line = lines[i];
      if (line.find(kOwnerPlaceholder) != std::string::npos) {
        lines.SetString(i, ReplaceAll(line, kOwnerPlaceholder, prefix, false));
      }
    }
  });
}

// The owner prefix of edition 7: the name followed by ".." on MS SQL Server
// (the default owner), by "." elsewhere; nothing for a blank name.
std::string Edition7OwnerPrefix(const std::string& name, std::uint8_t dialect) {
  if (IsBlank(name)) return {};
  return name + (dialect == 0 ? ".." : ".");
}

}  // namespace

bool IsPlainDatabaseName(const std::string& name) {
  if (name.empty()) return true;
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!isLetter(name.front())) return false;
  return std::all_of(name.begin(), name.end(), [&](char c) { return isLetter(c) || (c >= '0' && c <= '9'); });
}

void RequirePlainDatabaseName(const std::string& name, const std::string& what) {
  if (!IsPlainDatabaseName(name)) {
    throw std::invalid_argument("The " + what + " '" + name +
                                "' cannot be written into SQL as an owner prefix: only letters, digits "
                                "and '_' are allowed, not starting with a digit");
  }
}

// The connection is set up anew for every run. Whatever fails leaves dbBatch
// closed and without a connection string, so that nothing of the run can
// reach the database of an earlier run, and is reported with the step and
// the reason; the texts never hold the password or the connection string.
void TdmBatch::SetUpConnection() {
  const auto disconnect = [this] {
    dbBatch->Close();  // closes the queries open on it first
    dbBatch->SetConnectionString(std::string());
  };
  LogDir.clear();
  ServerProfileFile.clear();
  // A statement that waits long for a lock another process holds says so in
  // the progress window while the run has one, and clears it when the wait
  // is over; without a window standard error alone tells it.
  dbBatch->SetLockWaitNotice([this](const std::string& text) {
    if (StatusForm != nullptr) StatusForm->SetStatusText(text);
  });
  try {
    const TTressimerIniS reader(Edition());
    ServerProfileFile = reader.ProfileFileName;
    if (!reader.ErrorCode.empty()) {
      disconnect();
      AddError("No database connection: the server profile cannot be read (" + reader.ErrorCode +
               (reader.LoadProblem.empty() ? std::string() : ": " + reader.LoadProblem) + ")");
    } else if (!reader.Settings.IsArray()) {
      disconnect();
      AddError("No database connection: " +
               (reader.LoadProblem.empty() ? std::string("the server profile was not read") : reader.LoadProblem) +
               ", so there is no server profile to read");
    } else {
      disconnect();
      try {
        dbBatch->SetConnectionString(BuildConnectionString(reader.Settings));
        dbBatch->Open();
      } catch (const std::exception& e) {
        disconnect();
        AddError("No database connection: connecting with the server profile " + reader.ProfileFileName +
                 " failed: " + e.what());
      }
      // The message query reads the message table of the database the
      // connection opens: no owner prefix.
      qryMsg->UnPrepare();
      qryMsg->SQL().Clear();
      qryMsg->SQL().Add(" Select TYPE as IDTYPE, ID as IDCODE, MSG as MSG from $$MSG" + MsgTableSuffix);
      qryMsg->SQL().Add(" WHERE TYPE=:IDType and ID=:IDCode");
      OwnerName.clear();
      ApplyOwnerPrefixByDialect("qryMsg");
      qryMsg->Prepare();
      DBDialect = reader.DBDialect;
      LogDir = ReadLogDir(reader.ProfileFileName);
    }
    if (reader.ErrorCode.empty()) WorkDLLPaths = reader.WorkDLLPaths;
  } catch (const std::exception& e) {
    try {
      disconnect();
    } catch (const std::exception&) {
      // Already reported below: the set-up failed.
    }
    AddError(std::string("No database connection: the connection set-up failed: ") + e.what());
  }
}

bool TdmBatch::SetQuerySQL(TKvADOQuery& query, const std::string& text) {
  const std::string word = FirstWordUpper(text);
  const bool audited =
      AuditColumns && (word.find("INSERT") != std::string::npos || word.find("UPDATE") != std::string::npos);
  query.Close();
  query.SQL().Clear();
  query.SQL().Add(audited ? AddAuditColumns(text) : text);
  query.Prepare();
  return true;
}

std::string TdmBatch::AddAuditColumns(const std::string& text) const {
  const std::string_view s = TrimText(text);
  const std::string company = SqlLiteral(IsBlank(AuditCompany) ? CompanyID : AuditCompany);
  const std::string user = SqlLiteral(IsBlank(AuditUser) ? UserID : AuditUser);
  const std::string date = SqlLiteral(IsBlank(AuditDate) ? ServerTime : AuditDate);

  if (FirstWordUpper(s).find("UPDATE") != std::string::npos) {
    // A changed row: UPDATE <table> SET <audit columns>, <flag>, <the rest>.
    constexpr std::string_view kSet = " SET ";
    const std::size_t at = FindIgnoringCase(s, kSet);
    const std::string_view head = s.substr(0, at);
    const std::string_view rest = at == std::string_view::npos ? std::string_view() : s.substr(at + kSet.size());
    const std::string_view table = BlankSeparatedWord(head, 2);
    std::string result;
    result.reserve(s.size() + 128);
    result.append(head).append(" SET COMPANY=").append(company);
    result.append(", MODIFIER=").append(user).append(", MODI_DATE=").append(date).append(", ");
    // The flag of a changed row cycles: 1 .. 999 on MS SQL Server, 0 .. 999
    // where MOD is the form.
    if (DBDialect == 0) {
      result.append(" FLAG=(convert(int,").append(table).append(".FLAG))%999+1,");
    } else {
      result.append(" FLAG=MOD(").append(table).append(".FLAG+1,1000), ");
    }
    result.append(rest);
    return result;
  }

  // A new row: the audit columns after the column list, their values after
  // the select list (INSERT ... SELECT ... FROM) or the values list.
  const std::string group = SqlLiteral(IsBlank(AuditGroup) ? UserGroup : AuditGroup);
  const std::string values = "," + company + "," + user + "," + group + "," + date + ",1";
  const std::size_t close = s.find(')');
  const std::string_view columns = s.substr(0, close);
  const std::string_view rest = close == std::string_view::npos ? std::string_view() : s.substr(close + 1);
  std::string result;
  result.reserve(s.size() + 128);
  result.append(columns).append(",COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG)");
  if (const std::size_t from = rest.find("FROM"); from != std::string_view::npos) {
    result.append(rest.substr(0, from)).append(values).append(" FROM ").append(rest.substr(from + 4));
  } else {
    const std::size_t valuesEnd = rest.find(')');
    result.append(rest.substr(0, valuesEnd)).append(values).append(")");
    if (valuesEnd != std::string_view::npos) result.append(rest.substr(valuesEnd + 1));
  }
  return result;
}

bool TdmBatch::BindQueryParams(TKvADOQuery& query, const Variant& values) {
  const int count = values.IsEmpty() ? 0 : values.HighBound() + 1;
  const int needed = query.ParamCount();
  if (count < needed) {
    const std::string text = GetBatchLangMsg("sNoEnoughPrams", "注意 !! Sql 参数值传不够 .....");
    ShowMessageBox(text);
    const std::string who = query.Name().empty() ? "the statement " + query.SQL().Text() : query.Name();
    AddError(text + " (" + who + ": " + std::to_string(count) + " parameter values given, " + std::to_string(needed) +
             " needed; not run)");
    return false;
  }
  query.Close();
  query.UnPrepare();
  for (int i = 0; i < needed; ++i) BindValue(query.Param(i), values[i]);
  return true;
}

bool TdmBatch::ForEachRowWithParams(TKvADOQuery& query, const Variant& values,
                                    const std::function<void(const DbResultSet& row)>& each) {
  if (!BindQueryParams(query, values)) return false;
  query.ForEachRow(each);
  return true;
}

bool TdmBatch::OpenQueryWithParams(TKvADOQuery& query, const Variant& values) {
  if (!BindQueryParams(query, values)) return false;
  if (FirstWordUpper(query.SQL().Text()).find("SELECT") != std::string::npos) {
    query.Open();
    query.First();
  } else {
    query.ExecSQL();
  }
  return true;
}

void TdmBatch::ApplyOwnerPrefix(const std::string& name) {
  RequirePlainDatabaseName(DatabaseName, "database name");
  if (Edition() == BatchEdition::Edition7) {
    ReplaceOwnerPlaceholderByLine(*this, name, Edition7OwnerPrefix(DatabaseName, DBDialect));
    return;
  }
  const std::string prefix = DatabaseName + ".dbo.";
  ForEachNamedQuery(*this, name, [&](TKvADOQuery& query) {
    const std::string& text = query.SQL().Text();
    if (text.find(kOwnerPlaceholder) == std::string::npos) return;
    query.SQL().SetText(ReplaceAll(text, kOwnerPlaceholder, prefix, false));
  });
}

void TdmBatch::ApplyOwnerPrefixByDialect(const std::string& name) {
  std::string prefix;
  if (!IsBlank(OwnerName)) RequirePlainDatabaseName(OwnerName, "owner name");
  if (Edition() == BatchEdition::Edition7) {
    prefix = Edition7OwnerPrefix(OwnerName, DBDialect);
  } else if (!IsBlank(OwnerName)) {
    prefix = OwnerName + (DBDialect == 0 ? ".dbo." : ".");
  }
  ReplaceOwnerPlaceholderByLine(*this, name, prefix);
}

}  // namespace mcost::inline framework
