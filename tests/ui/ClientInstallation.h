#pragma once
// A client installation for the window tests: a registry naming a client
// folder in a scratch folder, its profile TressimerC.ini with a chosen UI
// code page, and language files written into its language folder.
#include <filesystem>
#include <string>

#include "fixtures/ScopedEnvironment.h"
#include "fixtures/ScopedRegistry.h"
#include "fixtures/TestPaths.h"
#include "platform/SystemInfo.h"
#include "tests/ui/UiTestFiles.h"

using namespace mcost;

class ClientInstallation {
 public:
  // UI code page "936": the language folder is MultiLanguage/CHS/.
  explicit ClientInstallation(const std::string& hint, const char* uiCodePage = "936")
      : root_(MakeTestDir(hint)),
        client_(root_ + "/client/"),
        registry_("[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\nClientPath = " + root_ + "/client\n", hint),
        systemCodePage_(kSystemCodePageVariable, nullptr) {
    std::filesystem::create_directories(client_);
    WriteProfile(uiCodePage);
  }

  void WriteProfile(const char* uiCodePage) const {
    WriteFileBytes(client_ + "TressimerC.ini",
                   std::string("[ProductVersion]\nVersion=7\n[CodePage]\nUICodePage=") + uiCodePage + "\n");
  }

  std::string LangFolder() const { return client_ + "MultiLanguage/CHS/"; }
  // Writes fileName (with its extension) into the language folder.
  void WriteLangFile(const std::string& fileName, const std::string& bytes) const {
    WriteFileBytes(LangFolder() + fileName, bytes);
  }
  // A UTF-8 language file of the section with the entries (<Key Msg="..."/>).
  static std::string LangDocument(const std::string& section, const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + section + ">\n" + entries + "</" + section + ">\n";
  }
  static std::string Entry(const std::string& key, const std::string& msg) {
    return "  <" + key + " Msg=\"" + msg + "\"/>\n";
  }

 private:
  const std::string root_;
  const std::string client_;
  ScopedRegistry registry_;
  ScopedEnvironment systemCodePage_;
};
