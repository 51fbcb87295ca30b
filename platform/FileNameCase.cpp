/*
 * Resolves a path part by part from left to right, growing one result string. Each ordinary part
 * is looked up in the folder that the string names so far, so a folder found under another
 * spelling is the one searched for the next part. The first failed look-up ends the search.
 */
#include "platform/FileNameCase.h"

#include <filesystem>
#include <system_error>

#include "platform/AsciiText.h"

namespace mcost::inline platform {

namespace {

namespace fs = std::filesystem;

// The name of the entry of folder that is name exactly, or else equals it
// ignoring case; empty when there is none.
std::string FindEntry(const std::string& folder, std::string_view name) {
  std::error_code error;
  const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
  // An exact match avoids the folder scan and wins over entries that differ in case.
  if (fs::exists(dir / fs::path(std::string(name)), error)) return std::string(name);

  std::string best;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    std::string entry = it->path().filename().string();
    // Directory order is unspecified, so the smallest name is kept: of "A.lng" and "a.lng",
    // "A.lng" is returned.
    if (SameTextIgnoringCase(entry, name) && (best.empty() || entry < best)) best = std::move(entry);
  }
  return best;
}

}  // namespace

std::string ResolvePathIgnoringCase(std::string_view base, std::string_view relative) {
  std::string result(base);
  std::size_t start = 0;
  while (start < relative.size()) {
    const std::size_t slash = relative.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? relative.size() : slash;
    const std::string_view part = relative.substr(start, end - start);
    // These parts name no entry to search for and are copied, so "a//b" keeps both slashes.
    if (part.empty() || part == "." || part == "..") {
      result.append(part);
    } else {
      const std::string found = FindEntry(result, part);
      if (found.empty()) {
        result.append(relative.substr(start));
        return result;
      }
      result += found;
    }
    if (slash == std::string_view::npos) break;
    result += '/';
    start = slash + 1;
  }
  return result;
}

std::string ResolveFileIgnoringCase(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ResolvePathIgnoringCase("", path);
  return ResolvePathIgnoringCase(path.substr(0, slash + 1), path.substr(slash + 1));
}

}  // namespace mcost::inline platform
