#pragma once
// TTranslator: the binding of the GB/Big5 conversion library, a shared
// library of ours (ui/conversion) that simplified/traditional conversion of
// UTF-8 text lives in. It is loaded from the client folder the installation
// names, never from the current folder or the library search path, once per
// process and folder; it stays loaded for the life of the process.
//
// Failures (plain exceptions):
//  - ELoadLibraryError "Load Library <path> Error!" when there is no client
//    folder (Reason() says so) or the library cannot be loaded there;
//  - ELoadLibraryError "Get Library Procedure Address Error!" when GBtoBIG5
//    or BIG5toGB is missing;
//  - std::runtime_error naming the text when the library refuses a text
//    (one that is not UTF-8).
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace mcost::inline ui {

inline constexpr const char* kConversionLibraryName = "Daduzovize.so";

class ELoadLibraryError : public std::runtime_error {
 public:
  ELoadLibraryError(const std::string& text, std::string reason)
      : std::runtime_error(text), reason_(std::move(reason)) {}
  // Why, in words a user can act on: which folder, the loader's message.
  const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
};

class TTranslator {
 public:
  // The entry points of the conversion library. The conversions answer the
  // converted length (calling again with more room when it exceeds
  // outCapacity), or (size_t)-1 for a text they refuse.
  using TConvertText = std::size_t (*)(const char* in, std::size_t inLength, char* out, std::size_t outCapacity);
  using TDataEntry = int (*)();

  // Loads and binds the library in clientFolder (absolute, ending with '/').
  explicit TTranslator(const std::string& clientFolder);

  // r := the conversion of s (r may be s).
  void Big5ToGB(const std::string& s, std::string& r) const;
  void GBToBig5(const std::string& s, std::string& r) const;

  const std::string& LibraryPath() const { return path_; }

 private:
  void Run(TConvertText entry, const char* direction, const std::string& s, std::string& r) const;

  std::string path_;
  TConvertText gbToBig5_ = nullptr;
  TConvertText big5ToGb_ = nullptr;
  TDataEntry getBig5Data_ = nullptr;
  TDataEntry getGbData_ = nullptr;
  TDataEntry saveOrder_ = nullptr;
};

}  // namespace mcost::inline ui
