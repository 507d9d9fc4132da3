// tablec <source folder> <output folder>: compiles every known table source "<name>.txt" of the
// folder into "<name>.dat"; refuses, naming file and line, a source it cannot compile, and names a
// table it cannot write. Exits 1 when any source was refused or any table not written.
#include "tools/tablec/folder_compiler.h"
#include "tools/tablec/table_kinds.h"

int main(int argc, char** argv) {
  const tablec::folder_compiler_t tool{
      "tablec", [](const std::filesystem::path& path) { return path.extension() == ".txt"; },
      [](const std::filesystem::path& path, const std::string& source, std::string& bytes,
         std::string& error) {
        const tablec::table_kind_t* kind = tablec::find_table_kind(path.stem().string());
        if (kind == nullptr) {
          error = "no such table";
          return false;
        }
        return tablec::compile_table(*kind, source, bytes, error);
      }};
  return tablec::compile_folder(tool, argc, argv);
}
