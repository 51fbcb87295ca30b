// The eight entries of the download library (framework/DODeraZeduEntries.h).
// Each one answers for itself: nothing is raised across the library's edge.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#include "framework/DODeraZeduEntries.h"
#include "framework/download/ArchiveUnpack.h"
#include "framework/download/FileRepository.h"
#include "framework/download/VersionStamp.h"

// C linkage keeps the plain names although the functions stand in a namespace, and default
// visibility exports them even when the library hides its symbols.
#define DODERAZEDU_ENTRY extern "C" __attribute__((visibility("default")))

namespace mcost::inline framework {

namespace {

// The buffer must hold kDODeraZeduTextSize bytes. A longer text is cut by bytes to one less than
// that, which leaves room for the closing zero. A null buffer is skipped, so callers may leave a
// text out.
void PutText(char* buffer, const std::string& text) {
  if (buffer == nullptr) return;
  const std::size_t size = std::min<std::size_t>(text.size(), kDODeraZeduTextSize - 1);
  std::memcpy(buffer, text.data(), size);
  buffer[size] = '\0';
}

// A null argument becomes an empty text, since building a std::string from null is not allowed.
std::string Text(const char* text) { return text ? text : ""; }

// Runs body, turning an exception into the answer 0 with its message.
template <typename Body>
std::int32_t Guarded(char* error, Body body) noexcept {
  // noexcept turns an exception that escaped into a program end, so both handlers must stay. The
  // answer 0 means failure to most callers.
  try {
    return body();
  } catch (const std::exception& e) {
    PutText(error, std::string("DODeraZedu: ") + e.what());
  } catch (...) {
    PutText(error, "DODeraZedu: unexpected failure");
  }
  return 0;
}

}  // namespace

DODERAZEDU_ENTRY std::int32_t DODeraZeduFileEx(std::int32_t /*mode*/, const char* server, const char* /*vendor*/,
                                               const char* /*timeoutSeconds*/, const char* remoteName,
                                               const char* localPath, char* info, char* error, std::int32_t* bytes,
                                               bool /*overwrite*/) {
  // Both texts are emptied first, so a caller does not read what an earlier call left there.
  PutText(info, "");
  PutText(error, "");
  return Guarded(error, [&]() -> std::int32_t {
    std::string source, problem;
    std::int64_t size = 0;
    if (!FetchFromRepository(Text(server), Text(remoteName), Text(localPath), source, size, problem)) {
      PutText(error, problem);
      return 0;
    }
    PutText(info, source);
    // A size beyond 32 bits is capped: 3000000000 bytes are given as 2147483647. On failure bytes
    // is not written.
    if (bytes != nullptr) *bytes = size > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(size);
    return 1;
  });
}

DODERAZEDU_ENTRY std::int32_t UnZipFilesOrDir(const char* archivePath, const char* targetDir, char* error,
                                              std::int32_t* count) {
  PutText(error, "");
  return Guarded(error, [&]() -> std::int32_t {
    int files = 0;
    std::string problem;
    const bool ok = UnpackArchive(Text(archivePath), Text(targetDir), files, problem);
    // Written on failure too: 0 when a check or a write failed, or the files already in place when
    // a rename failed.
    if (count != nullptr) *count = files;
    if (!ok) PutText(error, problem);
    return ok ? 1 : 0;
  });
}

DODERAZEDU_ENTRY std::int32_t CompareFileToDown(const char* stamp, const char* localFile) {
  return Guarded(nullptr, [&]() -> std::int32_t {
    std::string problem;
    // Only the result 1 is a yes. A failed comparison, which is negative, becomes 0 and its reason
    // is dropped; CompareFileToDownEx passes both on.
    return CompareStampToFile(Text(stamp), Text(localFile), problem) == 1 ? 1 : 0;
  });
}

DODERAZEDU_ENTRY std::int32_t CompareFileToDownEx(const char* stamp, const char* localFile, char* error) {
  PutText(error, "");
  const std::int32_t answer = Guarded(error, [&]() -> std::int32_t {
    std::string problem;
    const int compared = CompareStampToFile(Text(stamp), Text(localFile), problem);
    // A negative result goes back unchanged with its reason in error. An exception answers 0
    // instead, also with a text, so a caller should look at error before reading 0 as a comparison
    // result.
    if (compared < 0) PutText(error, problem);
    return compared;
  });
  return answer;
}

DODERAZEDU_ENTRY std::int32_t NeedDownLoad(const char* stamp, const char* localFile) {
  // The same answer as CompareFileToDown under a second name.
  return CompareFileToDown(stamp, localFile);
}

DODERAZEDU_ENTRY std::int32_t UnZipFilesList(const char* /*archivePath*/, const char* /*targetDir*/,
                                             const char* /*fileList*/, char* error, std::int32_t* count) {
  // The entry exists so that callers can still link to it. It answers 0 at once, with a zero count
  // and a text naming the entry to use instead.
  if (count != nullptr) *count = 0;
  PutText(error, "DODeraZedu: UnZipFilesList is not offered; unpack the whole archive with UnZipFilesOrDir");
  return 0;
}

DODERAZEDU_ENTRY std::int32_t UnZipFilesXML(const char* /*archivePath*/, const char* /*targetDir*/, const char* /*xml*/,
                                            char* error, std::int32_t* count) {
  if (count != nullptr) *count = 0;
  PutText(error, "DODeraZedu: UnZipFilesXML is not offered; unpack the whole archive with UnZipFilesOrDir");
  return 0;
}

DODERAZEDU_ENTRY std::int32_t GetFileList(const char* /*archivePath*/, char* list, char* error) {
  // The list is emptied although nothing is read, so a caller that ignores the answer finds no
  // names.
  PutText(list, "");
  PutText(error, "DODeraZedu: GetFileList is not offered");
  return 0;
}

}  // namespace mcost::inline framework
