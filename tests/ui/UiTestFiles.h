#pragma once
// Helpers of the user-interface tests: files written byte for byte, the
// current directory changed for one test, and a whole file read back.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

// Writes bytes to path as they stand, making the folders on the way.
inline void WriteFileBytes(const std::string& path, std::string_view bytes) {
  const std::filesystem::path file(path);
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write the test file " + path);
}

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The current directory is folder for the lifetime of the object.
class ScopedCurrentDir {
 public:
  explicit ScopedCurrentDir(const std::string& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ScopedCurrentDir(const ScopedCurrentDir&) = delete;
  ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;
  ~ScopedCurrentDir() {
    std::error_code error;
    std::filesystem::current_path(previous_, error);
  }

 private:
  std::filesystem::path previous_;
};

// The same text in the encodings the language files come in.
namespace lang_text {
inline constexpr std::string_view kSimplifiedUtf8 = "\xe8\xb5\x84\xe6\x96\x99\xe6\x97\xa0\xe6\x95\x88";  // 资料无效
inline constexpr std::string_view kSimplifiedGb2312 = "\xd7\xca\xc1\xcf\xce\xde\xd0\xa7";
inline constexpr std::string_view kTraditionalUtf8 = "\xe8\xb3\x87\xe6\x96\x99\xe7\x84\xa1\xe6\x95\x88";  // 資料無效
inline constexpr std::string_view kTraditionalBig5 = "\xb8\xea\xae\xc6\xb5\x4c\xae\xc4";
// Traditional characters in GBK: outside GB2312 proper.
inline constexpr std::string_view kTraditionalGbk = "\xd9\x59\xc1\xcf\x9f\x6f\xd0\xa7";
}  // namespace lang_text
