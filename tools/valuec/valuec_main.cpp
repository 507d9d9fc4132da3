// valuec <source folder> <output folder>: compiles every value source "<name>.json" of the folder
// into the value document "<name>.dat" and every stage source "<name>.stage" into the stage file
// "<name>.dat"; refuses, naming file and line, a source that is not one value or a line that is not
// one stage record. Exits 1 when any source was refused or any file not written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "tools/valuec/stage_source.h"
#include "tools/valuec/value_source.h"

namespace {

namespace fs = std::filesystem;

// The source's compiled bytes; false, having said why, when it is refused.
bool compile_source(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  const std::string source(std::istreambuf_iterator<char>(in), {});
  std::string error;
  bool compiled = false;
  if (path.extension() == ".stage") {
    compiled = valuec::compile_stage_source(source, bytes, error);
  } else {
    orvane::j2b::value_t value;
    compiled = valuec::parse_value_source(source, value, error);
    const std::vector<unsigned char> document = orvane::j2b::write_document(value);
    bytes.assign(document.begin(), document.end());
  }
  if (!compiled) std::fprintf(stderr, "%s: %s\n", path.string().c_str(), error.c_str());
  return compiled;
}

bool compile_file(const fs::path& path, const fs::path& output) {
  std::string bytes;
  if (!compile_source(path, bytes)) return false;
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
    const fs::path extension = entry.path().extension();
    if (extension == ".json" || extension == ".stage")
      ok = compile_file(entry.path(), output) && ok;
  }
  return ok ? 0 : 1;
}
