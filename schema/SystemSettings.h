#pragma once
// The companies' system settings in a company database (table SYSSETTING:
// SS001 company id, SS002 setting name, SS003 value), as `companydb settings`
// and `companydb set` list and change them. The tally service reads the same
// rows for the batches.
#include <cstddef>
#include <string>
#include <vector>

namespace mcost::inline platform {
class TKvADOConnection;
}  // namespace mcost::inline platform

namespace mcost::inline schema {

struct SystemSetting {
  std::string company;
  std::string name;
  std::string value;
};

// The longest company id, setting name and value the table's columns hold,
// in characters.
inline constexpr std::size_t kSettingCompanyMax = 20;
inline constexpr std::size_t kSettingNameMax = 20;
inline constexpr std::size_t kSettingValueMax = 255;

// The settings of company (every company when it is empty), ordered by
// company and name. Raises EDatabaseError when the statement fails.
std::vector<SystemSetting> ListSystemSettings(TKvADOConnection& connection, const std::string& company);

// What SetSystemSetting did.
struct SettingChange {
  std::string name;      // as stored (an existing row keeps its spelling)
  bool added = false;    // a new row; otherwise an existing one was changed
  std::string oldValue;  // of an existing row
};

// Sets the value of setting name of company (both without the blanks around
// them; the value is stored as it is). Names are one setting whatever
// their letter case (batches look them up so): a row whose name differs only
// in case is changed, keeping its spelling; otherwise a row is added. New
// rows get the audit columns COMPANY (the company), CREATOR (user) and
// CREATE_DATE (stamp, 'YYYYMMDDHHNNSSZZZ'); changed rows MODIFIER, MODI_DATE
// and the next FLAG. Raises std::invalid_argument for an empty company or
// name, or one longer than its column, and EDatabaseError when a statement
// fails.
SettingChange SetSystemSetting(TKvADOConnection& connection, const std::string& company, const std::string& name,
                               const std::string& value, const std::string& user, const std::string& stamp);

// The number of characters of a UTF-8 text.
std::size_t Utf8Length(const std::string& text);

}  // namespace mcost::inline schema
