#include "platform/MsSqlTranslator.h"

#include <cstddef>
#include <string_view>

#include "platform/AsciiText.h"
#include "platform/MsSqlConstructList.h"
#include "platform/MsSqlRewrites.h"
#include "platform/SqlTok.h"
#include "platform/SqlTokenizer.h"

namespace mcost::inline platform {

namespace {

// The parameter number of `name` (from 1), adding it when it is new.
std::size_t ParamNumber(std::vector<std::string>& names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (SameTextIgnoringCase(names[i], name)) return i + 1;
  }
  names.emplace_back(name);
  return names.size();
}

// The statements of a text (split at ';'), as token lists with each token's
// blanks in its lead; parameters numbered ?N across the text. A comment
// becomes one blank (a line end for a -- comment): the server nests block
// comments and SQLite does not, so no comment is written into SQLite text.
std::vector<SqlToks> SplitStatements(const std::vector<SqlToken>& tokens, std::vector<std::string>& names) {
  std::vector<SqlToks> statements(1);
  std::string lead;
  for (const SqlToken& token : tokens) {
    if (token.kind == SqlTokenKind::Comment) {
      lead += token.text.starts_with("--") ? '\n' : ' ';
      continue;
    }
    if (IsTrivia(token)) {
      lead += token.text;
      continue;
    }
    if (token.kind == SqlTokenKind::Symbol && token.text == ";") {
      if (!statements.back().empty()) statements.emplace_back();
      lead.clear();
      continue;
    }
    SqlTok tok{token.kind, std::string(token.text), std::move(lead)};
    lead.clear();
    if (token.kind == SqlTokenKind::Parameter) {
      tok.text = "?" + std::to_string(ParamNumber(names, token.text.substr(1)));
    }
    statements.back().push_back(std::move(tok));
  }
  if (statements.back().empty()) statements.pop_back();
  return statements;
}

}  // namespace

std::string EmitSql(const SqlToks& tokens) {
  std::size_t size = 0;
  for (const SqlTok& t : tokens) size += t.lead.size() + t.text.size();
  std::string sql;
  sql.reserve(size);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i != 0) sql += tokens[i].lead;
    sql += tokens[i].text;
  }
  return sql;
}

TranslatedSql TranslateMsSql(const std::string& msSqlText, const SqlCatalog* catalog, bool roundOnStore) {
  TranslatedSql result;
  const std::vector<SqlToken> tokens = TokenizeSql(msSqlText);
  std::vector<SqlToks> statements = SplitStatements(tokens, result.paramNames);
  result.statements.reserve(statements.size());
  for (SqlToks& statement : statements) {
    CheckConstructList(statement, msSqlText);
    SqlToks local = RewriteLocal(statement, msSqlText);
    RewriteSelects(local, msSqlText);
    SqlToks rewritten = RewriteCalls(local, msSqlText);
    rewritten = RewriteExpressions(rewritten, msSqlText, catalog);
    QuoteJoinKeywordCalls(rewritten);
    bool defaultsAsStored = true;
    if (RewriteDdl(rewritten, msSqlText, result.statements, defaultsAsStored)) {
      result.needsStoreTriggers.resize(result.statements.size(), roundOnStore && !defaultsAsStored);
      continue;
    }
    RewriteDml(rewritten, msSqlText);
    const bool rounded = !roundOnStore || RoundOnStore(rewritten, catalog);
    result.statements.push_back(EmitSql(rewritten));
    result.needsStoreTriggers.push_back(!rounded);
  }
  return result;
}

std::vector<std::string> ParseSqlParamNames(const std::string& sqlText) {
  std::vector<std::string> names;
  for (const SqlToken& token : TokenizeSql(sqlText, false)) {
    if (token.kind == SqlTokenKind::Parameter) ParamNumber(names, token.text.substr(1));
  }
  return names;
}

}  // namespace mcost::inline platform
