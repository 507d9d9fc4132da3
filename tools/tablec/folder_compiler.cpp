/*
 * Runs a data compiler over the files directly inside one folder. The tool's callbacks choose the
 * sources and turn each one's bytes into the compiled form, while this code does the reading,
 * writing, messages and exit code. A refused source is reported before its output is opened, so an
 * earlier compiled file stays as it was.
 */
#include "tools/tablec/folder_compiler.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace tablec {
namespace {

namespace fs = std::filesystem;

bool compile_file(const folder_compiler_t& tool, const fs::path& path, const fs::path& output) {
  std::ifstream in(path, std::ios::binary);
  const std::string source(std::istreambuf_iterator<char>(in), {});
  std::string bytes, error;
  if (!tool.compile(path, source, bytes, error)) {
    std::fprintf(stderr, "%s: %s\n", path.string().c_str(), error.c_str());
    return false;
  }
  const fs::path compiled = output / (path.stem().string() + ".dat");
  std::ofstream file(compiled, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) {
    std::fprintf(stderr, "%s: cannot write the file\n", compiled.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int compile_folder(const folder_compiler_t& tool, int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <source folder> <output folder>\n", tool.name);
    return 2;
  }
  const fs::path output = argv[2];
  std::error_code made;
  fs::create_directories(output, made);
  if (made) {
    std::fprintf(stderr, "%s: %s\n", output.string().c_str(), made.message().c_str());
    return 1;
  }
  bool ok = true;
  for (const fs::directory_entry& entry : fs::directory_iterator(argv[1])) {
    // compile_file stands left of &&, so it still runs after an earlier failure and one run
    // reports every bad source.
    if (tool.takes(entry.path())) ok = compile_file(tool, entry.path(), output) && ok;
  }
  return ok ? 0 : 1;
}

}  // namespace tablec
