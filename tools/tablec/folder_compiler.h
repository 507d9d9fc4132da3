// What the data compilers share: "<tool> <source folder> <output folder>" compiles every source of
// the folder that the tool takes into "<stem>.dat" in the output folder, which is made when
// missing. A refused source and a file that cannot be written are named on standard error.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace tablec {

struct folder_compiler_t {
  const char* name;  // for the usage line
  std::function<bool(const std::filesystem::path& path)> takes;
  // The compiled bytes of one source, or false with the reason.
  std::function<bool(const std::filesystem::path& path, const std::string& source,
                     std::string& bytes, std::string& error)>
      compile;
};

// The exit code: 2 for a wrong command line, 1 when any source was refused or any file not
// written, else 0.
int compile_folder(const folder_compiler_t& tool, int argc, char** argv);

}  // namespace tablec
