// valuec <source folder> <output folder>: compiles every value source "<name>.json" of the folder
// into the value document "<name>.dat" and every stage source "<name>.stage" into the stage file
// "<name>.dat"; refuses, naming file and line, a source that is not one value or a line that is not
// one stage record. Exits 1 when any source was refused or any file not written.
#include <vector>

#include "tools/tablec/folder_compiler.h"
#include "tools/valuec/stage_source.h"
#include "tools/valuec/value_source.h"

namespace {

bool compile_value(const std::string& source, std::string& bytes, std::string& error) {
  orvane::j2b::value_t value;
  if (!valuec::parse_value_source(source, value, error)) return false;
  const std::vector<unsigned char> document = orvane::j2b::write_document(value);
  bytes.assign(document.begin(), document.end());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const tablec::folder_compiler_t tool{
      "valuec",
      [](const std::filesystem::path& path) {
        return path.extension() == ".json" || path.extension() == ".stage";
      },
      [](const std::filesystem::path& path, const std::string& source, std::string& bytes,
         std::string& error) {
        return path.extension() == ".stage" ? valuec::compile_stage_source(source, bytes, error)
                                            : compile_value(source, bytes, error);
      }};
  return tablec::compile_folder(tool, argc, argv);
}
