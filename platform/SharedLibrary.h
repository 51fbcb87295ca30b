#pragma once
// A shared library loaded into the process with dlopen: its symbols are
// resolved when it is loaded (a library that lacks one of them fails then,
// not at the first call) and kept local to it, so that two libraries loaded
// side by side never take each other's symbols.
#include <stdexcept>
#include <string>
#include <utility>

namespace mcost::inline platform {

// A library that cannot be loaded, a symbol it does not have, or a library
// that cannot be unloaded. what() names the path (and the symbol) and holds
// the loader's own message; both are also kept apart for a caller that words
// its own report.
class ESharedLibraryError : public std::runtime_error {
 public:
  ESharedLibraryError(const std::string& text, std::string path, std::string loaderMessage)
      : std::runtime_error(text), path_(std::move(path)), loaderMessage_(std::move(loaderMessage)) {}
  const std::string& Path() const { return path_; }
  const std::string& LoaderMessage() const { return loaderMessage_; }

 private:
  std::string path_;
  std::string loaderMessage_;
};

class TSharedLibrary {
 public:
  // Loads the library at path (RTLD_NOW | RTLD_LOCAL). Raises
  // ESharedLibraryError "cannot load the shared library <path>: <message>".
  // With forProcess the library stays in the process when this object goes
  // (RTLD_NODELETE): for a library whose state (and that of the libraries it
  // uses) must live as long as the process.
  explicit TSharedLibrary(const std::string& path, bool forProcess = false);
  // Unloads the library unless Unload did. Whatever came from it (objects
  // of its classes, exceptions it raised, functions looked up) must be gone
  // by then: their code lives in it. A failure here cannot be reported.
  ~TSharedLibrary();
  TSharedLibrary(TSharedLibrary&& other) noexcept;
  TSharedLibrary& operator=(TSharedLibrary&&) = delete;
  TSharedLibrary(const TSharedLibrary&) = delete;
  TSharedLibrary& operator=(const TSharedLibrary&) = delete;

  const std::string& Path() const { return path_; }
  bool Loaded() const { return handle_ != nullptr; }

  // The address of the symbol name. Raises ESharedLibraryError "the shared
  // library <path> has no symbol <name>: <message>" when the library does
  // not define it, or when it has been unloaded.
  void* Symbol(const std::string& name) const;
  // The symbol as a function of type F (a function pointer type).
  template <typename F>
  F Function(const std::string& name) const {
    return reinterpret_cast<F>(Symbol(name));
  }

  // Unloads the library now; a second call does nothing. Raises
  // ESharedLibraryError "cannot unload the shared library <path>: <message>".
  void Unload();

 private:
  std::string path_;
  void* handle_ = nullptr;
};

}  // namespace mcost::inline platform
