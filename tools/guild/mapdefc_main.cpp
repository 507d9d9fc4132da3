// mapdefc <source folder> <output folder>: writes every map definition "<name>.map" of the folder,
// a UTF-8 text, as the Shift-JIS file "<name>.dat"; refuses, naming the file, a text with a
// character Shift-JIS cannot hold. Exits 1 when any definition was refused or not written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/text/cp932.h"

namespace {

namespace fs = std::filesystem;

bool write_definition(const fs::path& source, const fs::path& output) {
  std::ifstream in(source, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  const std::string sjis = Utf8ToCp932(text);
  if (Cp932ToUtf8(sjis) != text) {
    std::fprintf(stderr, "%s: a character Shift-JIS cannot hold\n", source.string().c_str());
    return false;
  }
  const fs::path written = output / (source.stem().string() + ".dat");
  std::ofstream file(written, std::ios::binary);
  file.write(sjis.data(), static_cast<std::streamsize>(sjis.size()));
  file.close();
  if (!file) std::fprintf(stderr, "%s: cannot write the file\n", written.string().c_str());
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mapdefc <source folder> <output folder>\n");
    return 2;
  }
  const fs::path output = argv[2];
  std::error_code made;
  fs::create_directories(output, made);
  bool all = true;
  for (const fs::directory_entry& entry : fs::directory_iterator(argv[1])) {
    if (entry.path().extension() == ".map") all = write_definition(entry.path(), output) && all;
  }
  return all ? 0 : 1;
}
