/*
 * Finds one message in the XML language file of the client's or the server's language and returns
 * it through a reference parameter. GetLangMsg and FindLangMsg build the path from the profile's
 * folder, the file name and the extension. Both routes end in FindLangMsgInFile, the one place
 * that opens a file; ReadLangMsg puts the default text on top of it. GetToken stands apart from
 * this and only splits text.
 */
#include "ui/LanguageFile.h"

#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "common/AlertLog.h"
#include "common/TressimerIni.h"
#include "platform/FileNameCase.h"

namespace mcost::inline ui {

namespace {

struct LangCode {
  std::string_view codePage;
  std::string_view code;
};
// Code pages are compared as text, not as numbers: "936" matches, "0936" would not.
constexpr LangCode kLangCodes[] = {{"936", "CHS"}, {"950", "CHT"}, {"437", "ENG"}};

// The language folder of a profile: base path + "MultiLanguage/" + code +
// "/", found ignoring letter case; empty without a language or folder.
std::string LangFolderOf(const TTressimerIni& profile) {
  std::string code;
  CodePageToLangCode(profile.UICodePage, code);
  if (code.empty()) return {};
  // The trailing "/" must stay, because callers append the file name directly to the folder.
  std::string folder = ResolvePathIgnoringCase(profile.BasePath, std::string(kLangFolderName) + "/" + code + "/");
  // With an error_code, is_directory answers false for a folder it cannot examine instead of
  // throwing.
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return {};
  return folder;
}

void Alert(const std::string& text) { WriteAlertLog(kLangAlertLogName, text); }

}  // namespace

void GetLangMsg(TDesignType designType, const std::string& fileName, const std::string& msgId, const std::string& def,
                std::string& text) {
  std::string folder;
  GetLangFolder(designType, folder);
  ReadLangMsg(folder + fileName + kLangFileExtension, msgId, def, text);
}

bool FindLangMsg(TDesignType designType, const std::string& fileName, const std::string& msgId, std::string& text) {
  std::string folder;
  GetLangFolder(designType, folder);
  return FindLangMsgInFile(folder + fileName + kLangFileExtension, msgId, text);
}

void GetLangFolder(TDesignType designType, std::string& folder) {
  if (designType == dtClient) {
    GetClientLangFolder(folder);
  } else {
    GetServerLangFolder(folder);
  }
}

void GetClientLangFolder(std::string& folder) {
  const TTressimerIniC profile;
  folder = LangFolderOf(profile);
}

void GetServerLangFolder(std::string& folder) {
  const TTressimerIniS profile;
  folder = LangFolderOf(profile);
}

void CodePageToLangCode(const std::string& codePage, std::string& code) {
  for (const LangCode& entry : kLangCodes) {
    if (entry.codePage == codePage) {
      code = entry.code;
      return;
    }
  }
  code.clear();
}

void ReadLangMsg(const std::string& fileName, const std::string& msgId, const std::string& def, std::string& text) {
  // text may be the same string as def or msgId: it is written last.
  std::string message;
  if (FindLangMsgInFile(fileName, msgId, message)) {
    text = std::move(message);
  } else {
    text = def;
  }
}

// The message is collected in a local string and moved to text only after success, so a failure at
// any step leaves the caller's string as it was.
bool FindLangMsgInFile(const std::string& fileName, const std::string& msgId, std::string& text) {
  std::string message;
  bool found = false;
  const std::string path = ResolveFileIgnoringCase(fileName);
  std::error_code error;
  // A file that is not there ends the search without an alert; alerts are kept for files that
  // exist but fail.
  if (!path.empty() && std::filesystem::is_regular_file(path, error)) {
    try {
      if (!IsXmlName(msgId)) {
        // The key would become part of a search path: nothing is searched for a key that is not a name.
        Alert("The message key \"" + msgId + "\" is not an XML name; its default text is used instead of " + path);
      } else {
        TXmlDocument document;
        LoadXMLFile(path, document);
        // A parse failure shows up here as an error code, while failures raised as exceptions are
        // handled by the catch below; both are logged and count as not found.
        if (document.ParseError().ErrorCode != 0) {
          Alert("The language file " + path + " cannot be used, so the message " + msgId +
                " takes its default text: " + document.ParseError().Reason);
        } else {
          // For the key sNoValidInfo the search path is "//sNoValidInfo/@Msg". It matches at any
          // depth and passes over elements of that name that lack the attribute.
          const TXmlNode node = document.DocumentElement().SelectSingleNode("//" + msgId + "/@" + kLangMsgAttribute);
          if (node) {
            GetAttributeText(node, message);
            found = true;
          }
        }
      }
    } catch (const std::exception& e) {
      found = false;
      Alert("The message " + msgId + " of the language file " + path + " takes its default text: " + e.what());
    }
  }
  if (found) text = std::move(message);
  return found;
}

void GetAttributeText(const TXmlNode& node, std::string& text) {
  if (node.NodeType() == NODE_ATTRIBUTE) {
    text = node.Text();
  } else {
    text.clear();
  }
}

// Cuts pieces off the front of a view until the wanted one is reached. For "a,b,c" at "," with
// index 2, the first pass finds the comma at 1 and leaves "b,c"; the second pass has n equal to 2
// and takes "b".
void GetToken(const std::string& s, const std::string& delimiter, int index, std::string& token) {
  std::string_view rest(s);
  std::string_view piece;
  bool found = false;
  for (int n = 1; index >= 1; ++n) {
    // An empty delimiter would be found at position 0 on every pass, so it is treated as absent
    // and the whole text becomes piece 1.
    const std::size_t at = delimiter.empty() ? std::string_view::npos : rest.find(delimiter);
    if (at == std::string_view::npos) {
      piece = rest;
      // The rest is the last piece and counts only if its number was asked for: "a," has an empty
      // piece 2, found, and no piece 3.
      found = n == index;
      break;
    }
    if (n == index) {
      piece = rest.substr(0, at);
      found = true;
      break;
    }
    rest.remove_prefix(at + delimiter.size());
  }
  // s may be the same string as token: the piece is copied before token changes.
  token = found ? std::string(piece) : std::string();
}

}  // namespace mcost::inline ui
