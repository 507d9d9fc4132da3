// tablec <source folder> <output folder>: compiles every known table source "<name>.txt" of the
// folder into "<name>.dat"; refuses, naming file and line, a source it cannot compile, and names a
// table it cannot write. Exits 1 when any source was refused or any table not written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "tools/tablec/table_kinds.h"

namespace {

namespace fs = std::filesystem;

bool compile_file(const fs::path& path, const tablec::table_kind_t& kind, const fs::path& output) {
  std::ifstream in(path, std::ios::binary);
  const std::string source(std::istreambuf_iterator<char>(in), {});
  std::string out, error;
  if (!tablec::compile_table(kind, source, out, error)) {
    std::fprintf(stderr, "%s: %s\n", path.string().c_str(), error.c_str());
    return false;
  }
  const fs::path table = output / (path.stem().string() + ".dat");
  std::ofstream file(table, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  file.close();
  if (!file) {
    std::fprintf(stderr, "%s: cannot write the table\n", table.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tablec <source folder> <output folder>\n");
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
    if (entry.path().extension() != ".txt") continue;
    const tablec::table_kind_t* kind = tablec::find_table_kind(entry.path().stem().string());
    if (kind == nullptr) {
      std::fprintf(stderr, "%s: no such table\n", entry.path().string().c_str());
      ok = false;
      continue;
    }
    ok = compile_file(entry.path(), *kind, output) && ok;
  }
  return ok ? 0 : 1;
}
