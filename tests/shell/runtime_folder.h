// A runtime folder of the test's own. The main window's one-instance lock lives in
// $XDG_RUNTIME_DIR, so each test that makes the window gets a fresh folder there; the suite's folder
// comes back when the test ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

class RuntimeFolder {
 public:
  // An empty path when the folder could not be made; the test asserts on it.
  RuntimeFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/run-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    if (const char* suite = std::getenv("XDG_RUNTIME_DIR")) suite_ = suite;
    setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
  }
  ~RuntimeFolder() {
    if (path_.empty()) return;
    std::filesystem::remove_all(path_);
    setenv("XDG_RUNTIME_DIR", suite_.c_str(), 1);
  }
  RuntimeFolder(const RuntimeFolder&) = delete;
  RuntimeFolder& operator=(const RuntimeFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string suite_;
};
