#pragma once
// Language files: the texts of windows and data modules, one XML file per
// class and language, and the look-up of a single message.
//
// The language folder is the base path of the client or server profile
// (TTressimerIniC / TTressimerIniS) + "MultiLanguage/" + the language code +
// "/", the code coming from the profile's user-interface code page:
//   936 -> CHS    950 -> CHT    437 -> ENG    any other -> no language
// The folder is empty when there is no language or no such folder. Folder and
// file names match without regard to letter case. A language file is the
// folder + a name (a class name such as TdmBatch) + ".Lng"; with an empty
// folder the name is taken in the current directory.
//
// A message is the attribute Msg of the first element in document order that
// is named after the message key and has that attribute:
//   <TdmBatch><sNoValidInfo Msg="..."/></TdmBatch>
// Profiles and files are read afresh on every call; nothing is cached.
#include <string>

#include "platform/XmlDocument.h"

namespace mcost::inline ui {

enum TDesignType { dtClient = 0, dtServer = 1 };

inline constexpr const char* kLangFolderName = "MultiLanguage";
inline constexpr const char* kLangFileExtension = ".Lng";
inline constexpr const char* kLangMsgAttribute = "Msg";
// The alert log (WriteAlertLog) that names language files that exist but
// cannot be used, and message keys that are not XML names.
inline constexpr const char* kLangAlertLogName = "LanguageFile";

// Text := the message msgId of the language file fileName (no folder, no
// extension) in the language of the designType's profile; def when there is
// no such file, message or attribute. Any value other than dtClient counts as
// dtServer. Never raises for a missing, unreadable or malformed file.
void GetLangMsg(TDesignType designType, const std::string& fileName, const std::string& msgId, const std::string& def,
                std::string& text);

// The same look-up without a default: true and text := the message when the
// file has it, false (text untouched) when it does not.
bool FindLangMsg(TDesignType designType, const std::string& fileName, const std::string& msgId, std::string& text);

// Folder := the language folder of the designType's profile, ending with '/',
// or empty.
void GetLangFolder(TDesignType designType, std::string& folder);
void GetClientLangFolder(std::string& folder);
void GetServerLangFolder(std::string& folder);

// Code := the language code of a code page ("950" -> "CHT"), or empty.
void CodePageToLangCode(const std::string& codePage, std::string& code);

// Text := the attribute Msg of the first element msgId of the file fileName
// (its last part matched ignoring letter case); def when the file does not
// exist, cannot be read or parsed, or has no such element with that
// attribute. An element with Msg="" gives the empty text. A msgId that is not
// a plain XML name gives def without anything being searched. A file that
// exists but cannot be used, and such a msgId, are written to the alert log
// kLangAlertLogName.
void ReadLangMsg(const std::string& fileName, const std::string& msgId, const std::string& def, std::string& text);
// The same without a default: true and text := the message when found.
bool FindLangMsgInFile(const std::string& fileName, const std::string& msgId, std::string& text);

// Text := the node's text when it is an attribute, else empty.
void GetAttributeText(const TXmlNode& node, std::string& text);

// Token := the index-th piece (counted from 1) of s split at delimiter; empty
// when s has fewer pieces or index is below 1. A text without the delimiter
// (or an empty delimiter) is its own only piece. "a,b,c" at "," gives "c" as
// piece 3 and "" as piece 4; "Caption" at "_" gives "Caption" as piece 1.
void GetToken(const std::string& s, const std::string& delimiter, int index, std::string& token);

}  // namespace mcost::inline ui
