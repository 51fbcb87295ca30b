#pragma once
// A scratch folder of MakeTestDir that is removed with everything in it when
// the test is done with it.
#include <filesystem>
#include <string>

#include "fixtures/TestPaths.h"

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& hint) : path_(MakeTestDir(hint)) {}
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};
