/*
 * Reads and writes the rows of SYSSETTING through parameterized statements. SetSystemSetting first
 * checks its input, then uses ListSystemSettings to look for a row whose name matches in any
 * letter case, and from that chooses between UPDATE and INSERT. The SettingChange it fills on the
 * way both steers the statement and tells the caller what happened. Lengths are measured in
 * characters rather than bytes, because the limits are given in characters.
 */
#include "schema/SystemSettings.h"

#include <stdexcept>

#include "platform/AsciiText.h"
#include "platform/KvADOConnection.h"
#include "platform/KvADOQuery.h"

namespace mcost::inline schema {

namespace {

// Raises std::invalid_argument when the text is blank or longer than max characters; what names
// the text in the message.
void CheckText(const char* what, const std::string& text, std::size_t max) {
  if (TrimBlanks(text).empty()) throw std::invalid_argument(std::string("the ") + what + " is empty");
  const std::size_t length = Utf8Length(text);
  if (length > max) {
    throw std::invalid_argument(std::string("the ") + what + " '" + text + "' has " + std::to_string(length) +
                                " characters; it may have at most " + std::to_string(max));
  }
}

}  // namespace

// Counts the bytes that start a character: continuation bytes have the form 10xxxxxx, so the mask
// leaves 0x80 for them. The two bytes C3 A9 (é) count as 1.
std::size_t Utf8Length(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;  // not a continuation byte
  }
  return count;
}

std::vector<SystemSetting> ListSystemSettings(TKvADOConnection& connection, const std::string& company) {
  TKvADOQuery query;
  query.SetConnection(&connection);
  if (company.empty()) {
    query.SQL().Add("SELECT SS001, SS002, SS003 FROM SYSSETTING ORDER BY SS001, SS002");
  } else {
    query.SQL().Add("SELECT SS001, SS002, SS003 FROM SYSSETTING WHERE SS001 = :SS001 ORDER BY SS001, SS002");
    query.ParamByName("SS001").SetString(company);
  }
  query.Open();
  std::vector<SystemSetting> settings;
  settings.reserve(static_cast<std::size_t>(query.RecordCount()));
  for (; !query.Eof(); query.Next()) {
    settings.push_back({query.Fields(0).AsString(), query.Fields(1).AsString(), query.Fields(2).AsString()});
  }
  return settings;
}

SettingChange SetSystemSetting(TKvADOConnection& connection, const std::string& companyId,
                               const std::string& settingName, const std::string& value, const std::string& user,
                               const std::string& stamp) {
  // Codes and names count without the blanks around them.
  const std::string company(TrimBlanks(companyId));
  const std::string name(TrimBlanks(settingName));
  CheckText("company id", company, kSettingCompanyMax);
  CheckText("setting name", name, kSettingNameMax);
  // Checked apart from CheckText because a value may be empty and keeps the blanks around it.
  if (Utf8Length(value) > kSettingValueMax) {
    throw std::invalid_argument("the value of setting " + name + " has " + std::to_string(Utf8Length(value)) +
                                " characters; it may have at most " + std::to_string(kSettingValueMax));
  }

  SettingChange change;
  change.name = name;
  change.added = true;
  // The comparison is made here and not in SQL, so it does not depend on how the database compares
  // letter case. The first match in name order is taken.
  for (const SystemSetting& existing : ListSystemSettings(connection, company)) {
    if (SameTextIgnoringCase(existing.name, name)) {
      // The stored spelling goes into the WHERE clause below, so the UPDATE meets the row even
      // when the caller wrote the name in another case.
      change.name = existing.name;
      change.added = false;
      change.oldValue = existing.value;
      break;
    }
  }

  TKvADOQuery query;
  query.SetConnection(&connection);
  if (change.added) {
    query.SQL().Add(
        "INSERT INTO SYSSETTING (SS001, SS002, SS003, COMPANY, CREATOR, USR_GROUP, CREATE_DATE, FLAG)"
        " VALUES (:SS001, :SS002, :SS003, :COMPANY, :CREATOR, '', :CREATE_DATE, 1)");
    query.ParamByName("COMPANY").SetString(company);
    query.ParamByName("CREATOR").SetString(user);
    query.ParamByName("CREATE_DATE").SetString(stamp);
  } else {
    // FLAG runs from 1 to 999 and then starts again: 1 gives 2, 998 gives 999, and 999 gives 999 %
    // 999 + 1 = 1.
    query.SQL().Add(
        "UPDATE SYSSETTING SET SS003 = :SS003, MODIFIER = :MODIFIER, MODI_DATE = :MODI_DATE,"
        " FLAG = (convert(int, FLAG)) % 999 + 1 WHERE SS001 = :SS001 AND SS002 = :SS002");
    query.ParamByName("MODIFIER").SetString(user);
    query.ParamByName("MODI_DATE").SetString(stamp);
  }
  // These three parameters occur in both statements, so they are bound once, after the branch has
  // set the SQL text that names them.
  query.ParamByName("SS001").SetString(company);
  query.ParamByName("SS002").SetString(change.name);
  query.ParamByName("SS003").SetString(value);
  query.ExecSQL();
  return change;
}

}  // namespace mcost::inline schema
