// valuec <source folder> <output folder>: compiles every value source "<name>.json" of the folder
// into the value document "<name>.dat"; refuses, naming file and line, a source that is not one
// value. Exits 1 when any source was refused or any document not written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "tools/valuec/value_source.h"

namespace {

namespace fs = std::filesystem;

bool compile_file(const fs::path& path, const fs::path& output) {
  std::ifstream in(path, std::ios::binary);
  const std::string source(std::istreambuf_iterator<char>(in), {});
  orvane::j2b::value_t value;
  std::string error;
  if (!valuec::parse_value_source(source, value, error)) {
    std::fprintf(stderr, "%s: %s\n", path.string().c_str(), error.c_str());
    return false;
  }
  const std::vector<unsigned char> bytes = orvane::j2b::write_document(value);
  const fs::path document = output / (path.stem().string() + ".dat");
  std::ofstream file(document, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) {
    std::fprintf(stderr, "%s: cannot write the document\n", document.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: valuec <source folder> <output folder>\n");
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
    if (entry.path().extension() == ".json") ok = compile_file(entry.path(), output) && ok;
  }
  return ok ? 0 : 1;
}
