// The 60 x 60 battle field the battle benches stand on: a side document of that grid range written
// beside the program under the given field name.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "core/path_table.h"
#include "core/value.h"
#include "platform/fs/paths.h"

inline void WriteBenchField(const std::string& name) {
  orvane::j2b::array_t numbers(4);
  for (size_t i = 0; i < numbers.size(); ++i) numbers[i].set_number(i < 2 ? 0 : 145);
  orvane::j2b::value_t range, document;
  range.take_array(numbers);
  orvane::j2b::object_t members;
  document.take_object(members);
  document.set_member("range", range);
  const auto bytes = orvane::j2b::write_document(document);
  const std::string file = "data\\btlMap_" + name + ".dat";
  const std::filesystem::path path =
      platform::ToDiskPath(BuildPath(PathKey::kProgramFile, file.c_str()));
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}
