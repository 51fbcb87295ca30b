#include "schema/CompanyDbSql.h"

#include <charconv>
#include <filesystem>
#include <stdexcept>

#include "platform/AsciiText.h"
#include "platform/DatabaseError.h"
#include "platform/KvADOConnection.h"
#include "platform/KvADOQuery.h"
#include "schema/CompanyDbCommand.h"
#include "schema/CompanySchema.h"
#include "schema/TextTable.h"

namespace mcost::inline schema {

namespace {

struct Statement {
  std::string text;
  int line = 0;  // of standard input; 0 for the argument
};

// Whether a statement gives rows: its first word (after blanks, comments
// and opening parentheses) is SELECT or WITH. Decided before it runs, so
// that a statement that changes rows is never run as a query.
bool IsQuery(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsBlankChar(text[i]) || text[i] == '(') {
      ++i;
    } else if (text.compare(i, 2, "--") == 0) {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (text.compare(i, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", i + 2);
      i = end == std::string::npos ? text.size() : end + 2;
    } else {
      break;
    }
  }
  std::size_t end = i;
  while (end < text.size() && ((text[end] >= 'a' && text[end] <= 'z') || (text[end] >= 'A' && text[end] <= 'Z'))) {
    ++end;
  }
  const std::string word = UpperAscii(std::string_view(text).substr(i, end - i));
  return word == "SELECT" || word == "WITH";
}

// A value as the tool prints it: numbers as their decimal value (the
// shortest text that reads back as the stored double), NULL as NULL.
std::string Cell(const Variant& value) {
  switch (value.Type()) {
    case VarType::Null:
    case VarType::Empty: return "NULL";
    case VarType::Single:
    case VarType::Double: {
      char text[32];
      const auto result = std::to_chars(text, text + sizeof text, value.AsDouble());
      return std::string(text, result.ptr);
    }
    default: return value.AsString();
  }
}

void PrintRows(TKvADOQuery& query, std::ostream& out) {
  const int columns = query.FieldCount();
  std::vector<std::string> headings;
  headings.reserve(static_cast<std::size_t>(columns));
  for (int c = 0; c < columns; ++c) headings.push_back(query.Fields(c).FieldName());
  TextTable table(std::move(headings));
  std::vector<bool> numeric(static_cast<std::size_t>(columns), true);
  std::size_t rows = 0;
  for (; !query.Eof(); query.Next()) {
    std::vector<std::string> cells;
    cells.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
      const Variant& value = query.Fields(c).Value();
      if (!value.IsNull() && !value.IsNumeric()) numeric[static_cast<std::size_t>(c)] = false;
      cells.push_back(Cell(value));
    }
    table.AddRow(std::move(cells));
    ++rows;
  }
  if (rows > 0) {
    for (std::size_t c = 0; c < numeric.size(); ++c) table.AlignRight(c, numeric[c]);
  }
  out << table.Render() << "(" << rows << (rows == 1 ? " row)\n" : " rows)\n");
}

void RunOne(TKvADOConnection& connection, const Statement& statement, std::ostream& out) {
  TKvADOQuery query;
  query.SetConnection(&connection);
  query.SQL().SetText(statement.text);
  if (query.ParamCount() > 0) {
    throw std::invalid_argument("the statement has parameters (:" + query.Param(0).Name() +
                                "); write the values into it");
  }
  if (IsQuery(statement.text)) {
    query.Open();
    PrintRows(query, out);
    query.Close();
    return;
  }
  const std::int64_t affected = query.ExecSQL();
  if (affected < 0) {
    out << "done\n";
  } else {
    out << "(" << affected << (affected == 1 ? " row affected)\n" : " rows affected)\n");
  }
}

}  // namespace

int RunCompanyDbSql(const std::string& file, const std::vector<std::string>& statement, std::istream& in,
                    std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    err << "companydb: " << file << ": no such database file\n";
    return kCompanyDbFailed;
  }
  // Opened first: a file that is no company database is refused before
  // anything is read from the input.
  TKvADOConnection connection;
  connection.SetConnectionString(CompanyConnectionString(file));
  connection.Open();

  int failed = 0;
  auto run = [&](const Statement& s) {
    try {
      RunOne(connection, s, out);
    } catch (const std::exception& e) {
      ++failed;
      out.flush();
      err << "companydb: " << (s.line > 0 ? "line " + std::to_string(s.line) + ": " : std::string()) << e.what();
      if (!dynamic_cast<const EDatabaseError*>(&e)) err << "\nStatement: " << s.text;
      err << "\n";
    }
  };
  if (!statement.empty()) {
    run({statement.front(), 0});
  } else {
    // Each line runs as it is read.
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const std::string_view text = TrimBlanks(line);
      if (text.empty() || text.starts_with("--")) continue;
      run({std::string(text), number});
      out.flush();
    }
  }
  return failed == 0 ? kCompanyDbOk : kCompanyDbFailed;
}

}  // namespace mcost::inline schema
