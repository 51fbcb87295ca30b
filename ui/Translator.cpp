/*
 * Binds the conversion library at run time and passes texts through it. The constructor checks the
 * folder, loads the library or finds it already loaded, and looks up the entry points; an object
 * that exists therefore has both conversions. Big5ToGB and GBToBig5 differ only in the entry and
 * the wording they give to Run, which handles the buffer and the errors.
 */
#include "ui/Translator.h"

#include <map>
#include <memory>

#include "platform/SharedLibrary.h"

namespace mcost::inline ui {

namespace {

// The libraries loaded so far, by path (the converters of windows made later
// use them again). A library stays in the process once loaded, with the
// state of the conversion it keeps; the handles go with this library, so
// that a host that unloads the plug-in is left no memory of them.
TSharedLibrary& LoadedLibrary(const std::string& path) {
  static std::map<std::string, std::unique_ptr<TSharedLibrary>> libraries;
  auto it = libraries.find(path);
  // The library is made before the map gets its entry, so a failed load leaves nothing behind and
  // a later call tries again.
  if (it == libraries.end()) it = libraries.emplace(path, std::make_unique<TSharedLibrary>(path, true)).first;
  return *it->second;
}

// Turns a missing entry point into nullptr, which leaves it to the caller to decide which ones it
// cannot do without.
template <typename F>
F Optional(const TSharedLibrary& library, const char* name) {
  try {
    return library.Function<F>(name);
  } catch (const ESharedLibraryError&) {
    return nullptr;
  }
}

}  // namespace

TTranslator::TTranslator(const std::string& clientFolder) {
  if (clientFolder.empty() || clientFolder.front() != '/') {
    path_ = kConversionLibraryName;
    throw ELoadLibraryError(
        "Load Library " + path_ + " Error!",
        "the GB/Big5 conversion library " + path_ +
            " is looked for in the client folder only, and the registry value ClientPath " +
            (clientFolder.empty() ? std::string("names none") : "names no absolute folder (\"" + clientFolder + "\")"));
  }
  // The last slash is optional: "/a/b" and "/a/b/" give the same path, and so the same loaded
  // library.
  path_ = clientFolder + (clientFolder.back() == '/' ? "" : "/") + kConversionLibraryName;
  const TSharedLibrary* library = nullptr;
  try {
    library = &LoadedLibrary(path_);
  } catch (const ESharedLibraryError& e) {
    throw ELoadLibraryError("Load Library " + path_ + " Error!",
                            "the GB/Big5 conversion library cannot be loaded: " + e.LoaderMessage());
  }
  gbToBig5_ = Optional<TConvertText>(*library, "GBtoBIG5");
  big5ToGb_ = Optional<TConvertText>(*library, "BIG5toGB");
  getBig5Data_ = Optional<TDataEntry>(*library, "GetBIG5Data");
  getGbData_ = Optional<TDataEntry>(*library, "GetGBData");
  saveOrder_ = Optional<TDataEntry>(*library, "SaveOrder");
  // Only the two conversions are required; the three data entries may stay null.
  if (gbToBig5_ == nullptr || big5ToGb_ == nullptr) {
    throw ELoadLibraryError(
        "Get Library Procedure Address Error!",
        "the GB/Big5 conversion library " + path_ + " lacks " + (gbToBig5_ == nullptr ? "GBtoBIG5" : "BIG5toGB"));
  }
}

void TTranslator::Big5ToGB(const std::string& s, std::string& r) const { Run(big5ToGb_, "Big5 to GB", s, r); }

void TTranslator::GBToBig5(const std::string& s, std::string& r) const { Run(gbToBig5_, "GB to Big5", s, r); }

void TTranslator::Run(TConvertText entry, const char* direction, const std::string& s, std::string& r) const {
  if (entry == nullptr) {
    r = s;
    return;
  }
  if (s.empty()) {
    r.clear();
    return;
  }
  // Room for half as much again plus 16 bytes, 166 for a text of 100, so that one call is normally
  // enough.
  std::string out(s.size() + s.size() / 2 + 16, '\0');
  std::size_t length = entry(s.data(), s.size(), out.data(), out.size());
  // The refusal value is the largest size_t, so it has to be ruled out before the length is taken
  // as a size to allocate.
  if (length != static_cast<std::size_t>(-1) && length > out.size()) {
    out.resize(length);
    length = entry(s.data(), s.size(), out.data(), out.size());
  }
  // There is one retry only: a length still beyond the buffer counts as a failure too.
  if (length == static_cast<std::size_t>(-1) || length > out.size()) {
    throw std::runtime_error("The conversion library " + path_ + " cannot convert the text \"" + s + "\" " + direction +
                             ": it is not UTF-8 text");
  }
  out.resize(length);
  // r is written last, so it may be the same string as s, and it keeps its old value when the
  // conversion throws.
  r = std::move(out);
}

}  // namespace mcost::inline ui
