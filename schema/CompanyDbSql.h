#pragma once
// `companydb sql FILE [STATEMENT]`: runs statements written as the system
// writes them (MS SQL Server text) on a company database, through the same
// translator and backend as the plug-in (a TKvADOConnection on the file),
// and prints what each gives: the rows of a query (SELECT, WITH) as a text
// table with their count, the rows affected by any other statement.
//
// The statement is the argument, or, without one, each line of `in` that
// is not blank or a "--" comment (a statement with :parameters is refused:
// its values are written into its text). Each statement commits by itself. A
// failing statement is reported on err with the database error, which names
// the statement (and the line it came from), and the statements after it
// still run; the exit code is then kCompanyDbFailed. Numbers are written as
// their decimal value: the shortest decimal text that reads back as the
// stored number; NULL as NULL.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace mcost::inline schema {

// statement: none (the lines of `in`, each run as it is read) or one.
// Returns the command's exit code. A FILE that cannot be opened (none
// there) is reported on err; one that is not a company database raises
// EDatabaseError naming it, before anything is read from `in`.
int RunCompanyDbSql(const std::string& file, const std::vector<std::string>& statement, std::istream& in,
                    std::ostream& out, std::ostream& err);

}  // namespace mcost::inline schema
