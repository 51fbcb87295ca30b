#pragma once
// The calling interface of the download library DODeraZedu.so: the eight
// entries it exports by name, with C linkage, and what each promises. The
// framework binds them through TDODeraZedu (DODeraZedu.h); the library of
// this tree (framework/download/) implements them.
//
// Texts are 8-bit (UTF-8) and zero-terminated. Every buffer an entry fills is
// kDODeraZeduTextSize bytes long and is always left zero-terminated. An entry
// raises nothing across the library boundary: a failure is its answer 0
// with the reason in the error buffer.
#include <cstdint>

namespace mcost::inline framework {

inline constexpr int kDODeraZeduTextSize = 256;

// Fetches the archive remoteName from the file repository that server names
// (a folder) and writes it to localPath, which must not exist yet. mode,
// vendor, timeoutSeconds and overwrite are carried as the callers pass them
// (0, "HVTX", "60", false). info gets the repository's path of the archive,
// *bytes the archive's size. Non-zero on success.
using DODeraZeduFileExFn = std::int32_t (*)(std::int32_t mode, const char* server, const char* vendor,
                                            const char* timeoutSeconds, const char* remoteName, const char* localPath,
                                            char* info, char* error, std::int32_t* bytes, bool overwrite);
// Unpacks the zip archive at archivePath into targetDir: every entry must be
// a plain relative path inside targetDir (no absolute path, no "..", no link),
// nothing is written until every entry is read whole into a temporary file of
// its own in the target, and then each one replaces its file by a rename.
// *count gets the number of files written. Non-zero on success; on failure
// the target is as it was.
using UnZipFilesOrDirFn = std::int32_t (*)(const char* archivePath, const char* targetDir, char* error,
                                           std::int32_t* count);
// Non-zero when localFile must be replaced by the version of stamp: when it
// does not exist, or when stamp (YYYYMMDD or YYYYMMDDHHNNSS, UTC) is later
// than the file's last change. A stamp of another form answers 0.
using CompareFileToDownFn = std::int32_t (*)(const char* stamp, const char* localFile);
// As CompareFileToDown; a stamp of another form is a failure with its reason
// in error (answer -1).
using CompareFileToDownExFn = std::int32_t (*)(const char* stamp, const char* localFile, char* error);
// As CompareFileToDown.
using NeedDownLoadFn = std::int32_t (*)(const char* stamp, const char* localFile);
// Not offered by this library: answer 0 with the reason in error.
using UnZipFilesListFn = std::int32_t (*)(const char* archivePath, const char* targetDir, const char* fileList,
                                          char* error, std::int32_t* count);
using UnZipFilesXMLFn = std::int32_t (*)(const char* archivePath, const char* targetDir, const char* xml, char* error,
                                         std::int32_t* count);
// Not offered by this library either: list empty, answer 0, reason in error.
using GetFileListFn = std::int32_t (*)(const char* archivePath, char* list, char* error);

}  // namespace mcost::inline framework
