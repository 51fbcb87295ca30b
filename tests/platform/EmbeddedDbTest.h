#pragma once
// A fresh embedded database file in a scratch folder, with a connection open
// on it through the connection string the system builds.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "fixtures/TestPaths.h"
#include "platform/KvADOConnection.h"
#include "platform/KvADOQuery.h"

using namespace mcost;

// The connection string as the system builds it from the server settings.
inline std::string SystemConnectionString(const std::string& dataSource, const std::string& password = "Pw#s3cret",
                                          int commandTimeout = 30) {
  return "Provider=SQLOLEDB.1;Password=" + password +
         ";Persist Security Info=True;User ID=sa;Initial Catalog=CO01;Data Source=" + dataSource +
         ";Auto Translate=False;Connect Timeout=15;Extended Properties=\"Command Timeout=" +
         std::to_string(commandTimeout) + "\"";
}

// A second session on the same file, outside the classes under test, to see
// what another user of the database sees.
class RawSqlite {
 public:
  explicit RawSqlite(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << path;
    }
  }
  ~RawSqlite() { sqlite3_close_v2(db_); }
  RawSqlite(const RawSqlite&) = delete;
  RawSqlite& operator=(const RawSqlite&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << (error ? error : "?");
    }
    sqlite3_free(error);
  }
  // The first column of the first row as text ("" for none or null).
  std::string Scalar(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return value;
    }
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0)) {
      value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
};

class EmbeddedDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTestDir("kvado");
    path_ = dir_ + "/company.db";
    TKvADOConnection::CreateEmbeddedDatabase(path_);
    conn_.SetName("dbBatch");
    conn_.SetConnectionString(SystemConnectionString(path_));
    conn_.Open();
  }

  // A table ITEM(CODE, QTY, N) with the given rows.
  void MakeItems(int rows) {
    conn_.ExecuteSql("CREATE TABLE ITEM (CODE varchar(20), QTY float, N int)");
    for (int i = 1; i <= rows; ++i) {
      conn_.ExecuteSql("INSERT INTO ITEM (CODE, QTY, N) VALUES ('I" + std::to_string(i) + "', " + std::to_string(i) +
                       ".5, " + std::to_string(i) + ")");
    }
  }

  std::string dir_;
  std::string path_;
  TKvADOConnection conn_;
};
