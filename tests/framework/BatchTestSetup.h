#pragma once
// Test set-ups for the batch data module: a TdmBatch connected straight to a
// company database, and an installation (registry, server profile, company
// database) that the data module's connection set-up and the tally service
// read.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "fixtures/ScopedRegistry.h"
#include "fixtures/TestCompanyDb.h"
#include "fixtures/TestPaths.h"
#include "framework/TdmBatch.h"
#include "schema/CompanySchema.h"

using namespace mcost;

// A Variant as readable text for comparisons in tests: arrays as
// "[a, b, ...]" (nested arrays likewise), texts in quotes, other values as
// their text with the type's name.
inline std::string VariantText(const Variant& v) {
  if (v.IsArray()) {
    if (v.DimCount() != 1) return "(2-D array)";
    std::string text = "[";
    for (int i = v.LowBound(); i <= v.HighBound(); ++i) {
      if (i != v.LowBound()) text += ", ";
      text += VariantText(v[i]);
    }
    return text + "]";
  }
  if (v.IsString()) return "\"" + v.AsString() + "\"";
  if (v.IsObject()) return "(object)";
  return std::string(VarTypeName(v.Type())) + " " + v.AsString();
}

// Connects the data module's dbBatch to the company database file at path.
inline void ConnectToCompanyDb(TdmBatch& dm, const std::string& path) {
  dm.dbBatch->Close();
  dm.dbBatch->SetConnectionString(CompanyConnectionString(path));
  dm.dbBatch->Open();
}

inline void WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

inline std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The registry names a server folder (ServerPath) holding TressimerS.ini,
// whose [DBE Setting] MainServerName is a company database file.
class TestInstallation {
 public:
  explicit TestInstallation(const std::string& hint = "batch-install")
      : db_(hint + "-db"),
        serverDir_(MakeTestDir(hint + "-server")),
        registry_("[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\nServerPath=" + serverDir_ + "\n", hint) {
    WriteProfile(DefaultProfile());
  }

  TestCompanyDb& Db() { return db_; }
  const std::string& DbPath() const { return db_.Path(); }
  const std::string& ServerDir() const { return serverDir_; }
  std::string ProfileFile() const { return serverDir_ + "/TressimerS.ini"; }
  std::string LogDirSetting() const { return serverDir_ + "/logs"; }
  const ScopedRegistry& Registry() const { return registry_; }

  // The profile of the company database, log folder and one plug-in folder;
  // extra lines go to the end (a later duplicate key does not count, so
  // sections given here must be new ones).
  std::string DefaultProfile(const std::string& dbType = "MSSQL") const {
    return "[DBE Setting]\nMainUserName=sa\nMainDBName=CO01\nMainDBType=" + dbType + "\nMainServerName=" + db_.Path() +
           "\n[BATCH Setting]\nBATCHPath=" + LogDirSetting() + "\n[WorkDLLPath]\nPkg1=pkg\n";
  }
  void WriteProfile(const std::string& text) const { WriteTextFile(ProfileFile(), text); }

  // Points the registry at nothing: the key cannot be opened.
  void RemoveRegistryKey() const { registry_.Rewrite("; no keys\n"); }

 private:
  TestCompanyDb db_;
  std::string serverDir_;
  ScopedRegistry registry_;
};
