#pragma once
// TTallyService: the tally service "TallyS.Class1" of the host's
// installation. It hands out each company's system settings, which it keeps
// in the company database (table SYSSETTING: SS001 company id, SS002 setting
// name, SS003 value), and takes the batches' user-defined-field requests.
//
// The company database is the one the server profile names: the settings
// array of TTressimerIniS gives the connection string (Data Source = the
// company database file). Each call that reads settings reads the profile,
// opens a connection of its own and closes it before it returns, so a
// changed profile or database is seen by the next call and nothing stays
// open between runs.
//
// Methods (names compare ignoring case):
//   "GetSysInfo"(company id)      the settings of that company: a 2-D array,
//                                 rows 0..1, one column per setting (row 0
//                                 the names, row 1 the values, names in
//                                 order); an empty Variant when the company
//                                 has none.
//   "GetUDFTimes"(program code)   "" (no user-defined-field updates are kept).
//   "DoUpdateUDFFields"(args)     true.
//   "GetTally"(name, args, [company id, database name])
//                                 the answer of method name ("GetUDFTimes" or
//                                 "DoUpdateUDFFields") for args.
// A failure raises EOleError naming the method and what went wrong (no
// profile, no database, no table ...); the caller reports it.
#include <string>
#include <vector>

#include "platform/DispatchObject.h"

namespace mcost::inline platform {
class TKvADOConnection;
}  // namespace mcost::inline platform

namespace mcost::inline framework {

inline constexpr const char* kTallyServiceProgId = "TallyS.Class1";

class TTallyService : public IDispatchObject {
 public:
  Variant Invoke(const std::string& method, std::vector<Variant>& args) override;

  // The methods, called directly.
  Variant GetSysInfo(const std::string& companyId) const;
  std::string GetUDFTimes(const std::string& programCode) const;
  bool DoUpdateUDFFields(const Variant& args) const;
  // Raises EOleError for a name other than the two above.
  Variant GetTally(const std::string& name, const Variant& args, const Variant& context) const;

  // The settings of companyId on an open company database, as GetSysInfo
  // answers them. Raises EDatabaseError when the statement fails.
  static Variant ReadSysInfo(TKvADOConnection& connection, const std::string& companyId);
};

}  // namespace mcost::inline framework
