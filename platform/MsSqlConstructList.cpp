// The closed list of constructs, and the check that refuses the rest.
//
// Statements: SELECT (with UNION [ALL], subqueries, EXISTS, CASE), INSERT ...
// VALUES, INSERT ... SELECT, INSERT ... DEFAULT VALUES, UPDATE [... FROM],
// DELETE [... FROM], CREATE
// TABLE, CREATE [UNIQUE] [NONCLUSTERED] INDEX, DROP TABLE, DROP INDEX,
// TRUNCATE TABLE. The clauses of the forms (TOP, joins, hints, CREATE TABLE
// columns) are checked by the rewrite that handles them.
//
// Functions: those of kFunctions below, each with the server's meaning here
// (SQLite's own, one the system's SQL functions replace, or a call the
// translator rewrites). UPPER and LOWER fold the ASCII letters only, as the
// server folds the company's codes; a letter outside ASCII stays as written.
//
// Operators: + - * / % = <> != < > <= >= ( ) , . and the keywords AND OR NOT
// IN IS [NOT] NULL LIKE [ESCAPE] BETWEEN EXISTS.
//
// Words are only refused where they are SQLite's (GLOB, LIMIT, COLLATE ...):
// any other word may be a table or column name.
#include "platform/MsSqlConstructList.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace mcost::inline platform {

namespace {

constexpr int kAny = -1;  // no upper bound on the number of arguments

struct KnownFunction {
  std::string_view name;
  int minArgs;
  int maxArgs;
};

constexpr std::array<KnownFunction, 31> kFunctions = {{
    {"SUM", 1, 1},    {"AVG", 1, 1},         {"COUNT", 1, 1},      {"MIN", 1, 1},       {"MAX", 1, 1},
    {"ABS", 1, 1},    {"SIGN", 1, 1},        {"FLOOR", 1, 1},      {"CEILING", 1, 1},   {"ROUND", 2, 3},
    {"ISNULL", 2, 2}, {"COALESCE", 2, kAny}, {"NULLIF", 2, 2},     {"SUBSTRING", 3, 3}, {"LEFT", 2, 2},
    {"RIGHT", 2, 2},  {"LEN", 1, 1},         {"DATALENGTH", 1, 1}, {"UPPER", 1, 1},     {"LOWER", 1, 1},
    {"LTRIM", 1, 1},  {"RTRIM", 1, 1},       {"REPLACE", 3, 3},    {"CONCAT", 2, kAny}, {"CONVERT", 2, 3},
    {"CAST", 1, 1},   {"GETDATE", 0, 0},     {"LOG", 1, 2},        {"LOG10", 1, 1},     {"EXP", 1, 1},
    {"SQRT", 1, 1},
}};

struct Refused {
  std::string_view name;
  std::string_view why;
};

// Functions refused with a reason of their own.
constexpr std::array<Refused, 7> kRefusedFunctions = {{
    {"POWER", "not supported: the server's result keeps the type of its base"},
    {"SUBSTR", "SQLite's function; the server writes SUBSTRING"},
    {"IFNULL", "SQLite's function; the server writes ISNULL"},
    {"LENGTH", "SQLite's function; the server writes LEN or DATALENGTH"},
    {"TOTAL", "SQLite's function; the server writes SUM"},
    {"LN", "SQLite's function; the server writes LOG"},
    {"CEIL", "SQLite's function; the server writes CEILING"},
}};

// SQLite's own functions, which the server does not have.
constexpr std::array<std::string_view, 27> kSqliteFunctions = {"INSTR",          "GROUP_CONCAT",
                                                               "PRINTF",         "TYPEOF",
                                                               "STRFTIME",       "JULIANDAY",
                                                               "DATE",           "TIME",
                                                               "DATETIME",       "UNIXEPOCH",
                                                               "LIKELY",         "UNLIKELY",
                                                               "LIKELIHOOD",     "RANDOM",
                                                               "RANDOMBLOB",     "HEX",
                                                               "UNHEX",          "QUOTE",
                                                               "ZEROBLOB",       "CHANGES",
                                                               "TOTAL_CHANGES",  "LAST_INSERT_ROWID",
                                                               "SQLITE_VERSION", "LOAD_EXTENSION",
                                                               "TRIM",           "POW",
                                                               "TRUNC"};

// Server functions the embedded database does not have.
constexpr std::array<std::string_view, 41> kServerFunctions = {
    "CHARINDEX",  "DATEADD",     "DATEDIFF",   "DATEPART",  "DATENAME",  "YEAR",     "MONTH",
    "DAY",        "STR",         "SPACE",      "REPLICATE", "STUFF",     "PATINDEX", "REVERSE",
    "ISNUMERIC",  "ISDATE",      "CHAR",       "NCHAR",     "ASCII",     "UNICODE",  "SQUARE",
    "PI",         "RAND",        "NEWID",      "IIF",       "CHOOSE",    "TRY_CAST", "TRY_CONVERT",
    "STRING_AGG", "SYSDATETIME", "GETUTCDATE", "EOMONTH",   "OBJECT_ID", "DB_NAME",  "ROW_NUMBER",
    "RANK",       "DENSE_RANK",  "COUNT_BIG",  "QUOTENAME", "SOUNDEX",   "FORMAT"};

// Words that are SQLite's (or not on the list) wherever they stand.
constexpr std::array<Refused, 20> kRefusedWords = {{
    {"GLOB", "GLOB (SQLite's pattern operator; the server writes LIKE)"},
    {"REGEXP", "REGEXP (SQLite's operator)"},
    {"MATCH", "MATCH (SQLite's operator)"},
    {"LIMIT", "LIMIT (rows are limited with TOP n)"},
    {"OFFSET", "OFFSET (rows are limited with TOP n)"},
    {"COLLATE", "COLLATE (texts compare as the company database's columns do)"},
    {"EXCEPT", "EXCEPT"},
    {"INTERSECT", "INTERSECT"},
    {"NATURAL", "NATURAL JOIN"},
    {"USING", "JOIN ... USING"},
    {"RETURNING", "RETURNING"},
    {"INDEXED", "INDEXED BY"},
    {"APPLY", "CROSS APPLY / OUTER APPLY"},
    {"OVER", "OVER (window functions)"},
    {"NULLS", "NULLS FIRST / NULLS LAST"},
    {"NOTNULL", "NOTNULL (SQLite's; the server writes IS NOT NULL)"},
    {"CURRENT_DATE", "CURRENT_DATE (SQLite's; the server writes getdate())"},
    {"CURRENT_TIME", "CURRENT_TIME (SQLite's; the server writes getdate())"},
    {"ROWID", "ROWID (SQLite's row number)"},
    {"_ROWID_", "_ROWID_ (SQLite's row number)"},
}};

// Keywords that may stand before a '(' that is not a call.
constexpr std::array<std::string_view, 27> kKeywordsBeforeParen = {
    "IN",   "VALUES",   "EXISTS", "FROM",   "JOIN", "AND",    "OR",   "NOT",     "WHERE",
    "THEN", "ELSE",     "WHEN",   "SELECT", "BY",   "HAVING", "TOP",  "WITH",    "UNION",
    "ALL",  "DISTINCT", "SET",    "CASE",   "ON",   "AS",     "LIKE", "BETWEEN", "ESCAPE"};

constexpr std::array<std::string_view, 22> kHintWords = {
    "NOLOCK",        "READUNCOMMITTED",   "UPDLOCK",  "HOLDLOCK",    "ROWLOCK",      "PAGLOCK",
    "TABLOCK",       "TABLOCKX",          "XLOCK",    "READPAST",    "SERIALIZABLE", "REPEATABLEREAD",
    "READCOMMITTED", "READCOMMITTEDLOCK", "NOWAIT",   "NOEXPAND",    "FORCESEEK",    "FORCESCAN",
    "INDEX",         "FASTFIRSTROW",      "SNAPSHOT", "KEEPIDENTITY"};

const char* const kTransactionControl =
    "transaction control in statement text (the connection's own StartTransaction/Commit/Rollback do that)";

template <class List>
bool IsAnyWord(const SqlTok& t, const List& words) {
  for (std::string_view w : words) {
    if (IsWord(t, w)) return true;
  }
  return false;
}

bool IsComparison(const SqlTok& t) {
  return IsSymbol(t, "=") || IsSymbol(t, "<>") || IsSymbol(t, "!=") || IsSymbol(t, "<") || IsSymbol(t, ">") ||
         IsSymbol(t, "<=") || IsSymbol(t, ">=");
}

// What the statement's form leaves to the expression check.
enum class Form {
  Query,        // SELECT, INSERT, UPDATE, DELETE: every token
  CreateTable,  // the DEFAULT values only; the columns are the CREATE TABLE rewrite's
  Fixed,        // CREATE INDEX, DROP, TRUNCATE: checked by their rewrites
};

class ConstructCheck {
 public:
  ConstructCheck(const SqlToks& tokens, const std::string& original)
      : t_(tokens), original_(original), match_(MatchParens(tokens, original)) {}

  void Run() {
    if (t_.empty()) return;
    CheckSymbols();
    switch (StatementForm()) {
      case Form::Query:
        // The one query hint the translator knows (RewriteSelects).
        CheckWords(0, EndsWithForceOrderHint(t_) ? t_.size() - kForceOrderHintTokens : t_.size());
        break;
      case Form::CreateTable: CheckDefaults(); break;
      case Form::Fixed: break;
    }
  }

 private:
  const SqlToks& t_;
  const std::string& original_;
  std::vector<std::size_t> match_;
  std::size_t insertColumns_ = kNoMatch;  // the '(' of INSERT INTO T (columns)

  [[noreturn]] void Refuse(const std::string& what) const { RaiseUnsupported(what, original_); }

  bool At(std::size_t i, std::string_view word) const { return i < t_.size() && IsWord(t_[i], word); }
  bool Joined(std::size_t i) const { return i < t_.size() && t_[i].lead.empty(); }

  // ---- statement forms ------------------------------------------------------

  Form StatementForm() {
    const SqlTok& first = t_[0];
    if (first.kind != SqlTokenKind::Word) Refuse("statement starting with " + first.text);
    const std::string word = UpperAscii(first.text);
    if (word == "SELECT") return Form::Query;
    if (word == "INSERT") {
      CheckInsert();
      return Form::Query;
    }
    if (word == "UPDATE" || word == "DELETE") {
      if (At(1, "OR")) Refuse(word + " OR ... (SQLite's conflict clause)");
      return Form::Query;
    }
    if (word == "CREATE") return CreateForm();
    if (word == "DROP") {
      if (At(1, "TABLE") || At(1, "INDEX")) return Form::Fixed;
      Refuse(SecondWord("DROP"));
    }
    if (word == "TRUNCATE") {
      if (At(1, "TABLE")) return Form::Fixed;
      Refuse(SecondWord("TRUNCATE"));
    }
    if (word == "BEGIN" || word == "COMMIT" || word == "ROLLBACK" || word == "SAVE" || word == "SAVEPOINT" ||
        word == "RELEASE" || word == "END") {
      Refuse(kTransactionControl);
    }
    if (word == "PRAGMA") Refuse("PRAGMA (the backend keeps the database's settings)");
    if (word == "ATTACH" || word == "DETACH") Refuse(word + " (a connection works on one company database)");
    if (word == "VACUUM" || word == "REINDEX" || word == "ANALYZE")
      Refuse(word + " (database upkeep is not SQL of the system)");
    if (word == "ALTER") {
      if (At(1, "TABLE")) {
        Refuse(
            "ALTER TABLE (tables are made whole with CREATE TABLE; ALTER ... ADD of a NUMERIC column would "
            "not round on store)");
      }
      Refuse(SecondWord("ALTER"));
    }
    if (word == "WITH") Refuse("WITH (common table expressions)");
    Refuse("statement " + word);
  }

  std::string SecondWord(const std::string& first) const {
    return t_.size() > 1 ? first + " " + UpperAscii(t_[1].text) : first;
  }

  Form CreateForm() {
    if (At(1, "TABLE")) return Form::CreateTable;
    std::size_t i = 1;
    if (At(i, "UNIQUE")) ++i;
    if (At(i, "CLUSTERED") || At(i, "NONCLUSTERED")) ++i;
    if (At(i, "INDEX")) return Form::Fixed;
    if (At(1, "TRIGGER")) Refuse("CREATE TRIGGER");
    if (At(1, "VIEW")) Refuse("CREATE VIEW");
    if (At(1, "TEMP") || At(1, "TEMPORARY"))
      Refuse("CREATE " + UpperAscii(t_[1].text) + " (temporary tables are named #T or ##T)");
    Refuse(SecondWord("CREATE"));
  }

  // INSERT [INTO] table [(columns)] VALUES ... | SELECT ... | DEFAULT VALUES
  void CheckInsert() {
    const std::size_t n = t_.size();
    std::size_t i = 1;
    if (At(i, "INTO")) ++i;
    if (At(i, "OR")) Refuse("INSERT OR ... (SQLite's conflict clause)");
    // The table, with an owner prefix: db..T, db.dbo.T, .dbo.T.
    const std::size_t table = i;
    if (i < n && IsName(t_[i]) && !At(i, "VALUES") && !At(i, "SELECT")) ++i;
    while (i < n && IsSymbol(t_[i], ".")) {
      ++i;
      if (i < n && IsName(t_[i])) ++i;
    }
    if (i == table) Refuse("INSERT without a table");
    if (i < n && IsSymbol(t_[i], "(")) {
      insertColumns_ = i;
      i = match_[i] + 1;
    }
    if (At(i, "VALUES") || At(i, "SELECT") || (At(i, "DEFAULT") && At(i + 1, "VALUES") && i + 2 == n)) return;
    if (i >= n) Refuse("INSERT without VALUES or SELECT");
    Refuse("INSERT ... " + (t_[i].kind == SqlTokenKind::Word ? UpperAscii(t_[i].text) : t_[i].text));
  }

  // ---- operators --------------------------------------------------------------

  void CheckSymbols() const {
    for (std::size_t i = 0; i < t_.size(); ++i) {
      const SqlTok& t = t_[i];
      if (t.kind != SqlTokenKind::Symbol) continue;
      const std::string& s = t.text;
      // Pairs the tokenizer keeps apart: ==, <<, >>, ->, ->>.
      if (Joined(i + 1) && t_[i + 1].kind == SqlTokenKind::Symbol) {
        const std::string& next = t_[i + 1].text;
        if (s == "=" && next == "=") Refuse("operator == (the server writes =)");
        if (s == "<" && next == "<") Refuse("operator <<");
        if (s == ">" && next == ">") Refuse("operator >>");
        if (s == "-" && next == ">") {
          Refuse(Joined(i + 2) && IsSymbol(t_[i + 2], ">") ? "operator ->>" : "operator ->");
        }
      }
      if (s == "(" || s == ")" || s == "," || s == "." || s == "+" || s == "-" || s == "*" || s == "/" || s == "%" ||
          s == "=" || s == "<>" || s == "!=" || s == "<" || s == ">" || s == "<=" || s == ">=") {
        continue;
      }
      if (s == "||") Refuse("operator || (SQLite's concatenation; texts are joined with + or CONCAT)");
      if (s == "?") Refuse("parameter marker ? (parameters are written :name)");
      if (s == "&" || s == "|" || s == "^" || s == "~" || s == "!<" || s == "!>" || s == "::") {
        Refuse("operator " + s);
      }
      Refuse("symbol " + s);
    }
  }

  // ---- functions and keywords -------------------------------------------------

  // The DEFAULT values of a CREATE TABLE: DEFAULT (expr) or DEFAULT f(...).
  void CheckDefaults() {
    for (std::size_t i = 0; i + 1 < t_.size(); ++i) {
      if (!IsWord(t_[i], "DEFAULT")) continue;
      const std::size_t v = i + 1;
      if (IsSymbol(t_[v], "("))
        CheckWords(v, match_[v] + 1);
      else if (IsName(t_[v]) && v + 1 < t_.size() && IsSymbol(t_[v + 1], "("))
        CheckWords(v, match_[v + 1] + 1);
    }
  }

  void CheckWords(std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to; ++i) {
      const SqlTok& t = t_[i];
      if (!IsName(t)) continue;
      const bool call = i + 1 < t_.size() && IsSymbol(t_[i + 1], "(");
      if (t.kind == SqlTokenKind::Word) {
        CheckKeyword(i, call);
        if (call && IsAnyWord(t, kKeywordsBeforeParen)) continue;
      }
      if (call && IsCall(i)) CheckCall(i);
    }
  }

  void CheckKeyword(std::size_t i, bool call) const {
    const SqlTok& t = t_[i];
    for (const Refused& r : kRefusedWords) {
      if (IsWord(t, r.name)) Refuse(std::string(r.why));
    }
    if (IsWord(t, "ISNULL") && !call) {
      Refuse("ISNULL without arguments (SQLite's postfix test; the server writes IS NULL)");
    }
    if (IsWord(t, "IS")) {
      const std::size_t next = At(i + 1, "NOT") ? i + 2 : i + 1;
      if (!At(next, "NULL")) Refuse("IS without NULL (SQLite's IS compares any two values)");
    }
    if ((IsWord(t, "ANY") || IsWord(t, "SOME") || (IsWord(t, "ALL") && i > 0 && IsComparison(t_[i - 1]))) && call) {
      Refuse("comparison with " + UpperAscii(t.text) + " (subquery)");
    }
    if (IsWord(t, "DEFAULT") && !At(i + 1, "VALUES")) Refuse("DEFAULT as a value");
    if (IsWord(t, "ESCAPE")) CheckEscape(i);
    if (IsWord(t, "LIKE") && call && !HasLeftOperand(i))
      Refuse("LIKE(...) (SQLite's function form; the server writes x LIKE pattern)");
  }

  // Whether the token before `i` ends an operand (a name, literal,
  // parameter or ')'), so that the keyword at `i` is an operator.
  bool HasLeftOperand(std::size_t i) const {
    if (i == 0) return false;
    const SqlTok& p = t_[i - 1];
    if (IsSymbol(p, ")") || IsWord(p, "NOT")) return true;
    if (p.kind == SqlTokenKind::Word) return !IsAnyWord(p, kKeywordsBeforeParen);
    return p.kind == SqlTokenKind::Quoted || p.kind == SqlTokenKind::String || p.kind == SqlTokenKind::Number ||
           p.kind == SqlTokenKind::Parameter || p.kind == SqlTokenKind::Variable;
  }

  // LIKE ... ESCAPE 'c': the escape is one character.
  void CheckEscape(std::size_t i) const {
    if (i + 1 >= t_.size() || t_[i + 1].kind != SqlTokenKind::String) return;
    const std::string& literal = t_[i + 1].text;
    const std::size_t open = literal.find('\'');
    std::size_t characters = 0;
    for (std::size_t k = open + 1; k + 1 < literal.size(); ++k) {
      const unsigned char c = static_cast<unsigned char>(literal[k]);
      if (c == '\'') ++k;  // a doubled quote is one character
      if ((c & 0xC0) != 0x80) ++characters;
    }
    if (characters > 1) Refuse("LIKE ... ESCAPE " + literal + " (an escape of more than one character)");
  }

  // Whether the name at `i`, followed by '(', is a function call: not a
  // table before its column list or hint, nor a type.
  bool IsCall(std::size_t i) const {
    if (i + 1 == insertColumns_) return false;
    if (IsTableHintWord(t_[i])) return false;  // WITH (INDEX(K01)): the hint is refused by name later
    if (i + 2 < t_.size() && IsTableHintWord(t_[i + 2])) return false;
    if (i > 0 && IsWord(t_[i - 1], "AS")) return false;                                   // CAST(x AS NUMERIC(16,2))
    if (i > 1 && IsSymbol(t_[i - 1], "(") && IsWord(t_[i - 2], "CONVERT")) return false;  // CONVERT(char(8), x)
    return true;
  }

  void CheckCall(std::size_t i) const {
    const SqlTok& t = t_[i];
    if (t.kind != SqlTokenKind::Word) Refuse("function " + t.text + " (a quoted name)");
    const std::string name = UpperAscii(t.text);
    for (const KnownFunction& f : kFunctions) {
      if (name != f.name) continue;
      const std::size_t close = match_[i + 1];
      const int args = close == i + 2 ? 0 : static_cast<int>(SplitAtCommas(t_, i + 2, close).size());
      if (args < f.minArgs || (f.maxArgs != kAny && args > f.maxArgs)) {
        std::string takes = std::to_string(f.minArgs);
        if (f.maxArgs == kAny)
          takes += " or more";
        else if (f.maxArgs == f.minArgs + 1)
          takes += " or " + std::to_string(f.maxArgs);
        else if (f.maxArgs != f.minArgs)
          takes += " to " + std::to_string(f.maxArgs);
        Refuse(name + " with " + std::to_string(args) + (args == 1 ? " argument" : " arguments") + " (the server's " +
               name + " takes " + takes + ")");
      }
      return;
    }
    for (const Refused& r : kRefusedFunctions) {
      if (name == r.name) Refuse(name + " (" + std::string(r.why) + ")");
    }
    for (std::string_view s : kSqliteFunctions) {
      if (name == s) Refuse(name + " (SQLite's function, not the server's)");
    }
    for (std::string_view s : kServerFunctions) {
      if (name == s) Refuse(name + " (a server function the embedded database does not have)");
    }
    Refuse("function " + name + " (not a function the embedded database knows)");
  }
};

}  // namespace

bool IsTableHintWord(const SqlTok& token) { return IsAnyWord(token, kHintWords); }

void CheckConstructList(const SqlToks& tokens, const std::string& original) { ConstructCheck(tokens, original).Run(); }

}  // namespace mcost::inline platform
