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
  // systemCodePage: the process's ANSI code page for the test ("950"); the
  // machine's own when null.
  explicit ClientInstallation(const std::string& hint, const char* uiCodePage = "936",
                              const char* systemCodePage = nullptr)
      : root_(MakeTestDir(hint)),
        client_(root_ + "/client/"),
        registry_("[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\nClientPath = " + root_ + "/client\n", hint),
        systemCodePage_(kSystemCodePageVariable, systemCodePage) {
    std::filesystem::create_directories(client_);
    WriteProfile(uiCodePage);
    langFolderPart_ = std::string(uiCodePage) == "950"   ? "MultiLanguage/CHT/"
                      : std::string(uiCodePage) == "437" ? "MultiLanguage/ENG/"
                                                         : "MultiLanguage/CHS/";
  }
  std::string LangFolderPart() const { return langFolderPart_; }

  void WriteProfile(const char* uiCodePage) const {
    WriteFileBytes(client_ + "TressimerC.ini",
                   std::string("[ProductVersion]\nVersion=7\n[CodePage]\nUICodePage=") + uiCodePage + "\n");
  }

  std::string LangFolder() const { return client_ + LangFolderPart(); }
  std::string ClientFolder() const { return client_; }
#ifdef MCOST_CONVERSION_LIBRARY_PATH
  // Puts the built GB/Big5 conversion library into the client folder, where
  // an installation keeps it.
  void InstallConversionLibrary() const {
    std::filesystem::copy_file(MCOST_CONVERSION_LIBRARY_PATH, client_ + "Daduzovize.so",
                               std::filesystem::copy_options::overwrite_existing);
  }
#endif
  // Everything written to the alert logs named name (Alert_<name>_*.log of the client folder).
  std::string AlertLog(const std::string& name) const {
    std::string text;
    std::error_code error;
    for (std::filesystem::directory_iterator it(client_ + "Log", error), end; !error && it != end;
         it.increment(error)) {
      if (it->path().filename().string().starts_with("Alert_" + name + "_")) text += ReadFileBytes(it->path().string());
    }
    return text;
  }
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
  std::string langFolderPart_;
};
