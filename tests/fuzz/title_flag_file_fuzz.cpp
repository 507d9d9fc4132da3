// Fuzzes the gallery flag file reader: any bytes give names that lie inside the block, and
// marking each of them as seen over a small entry list never goes beyond the entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/log.h"
#include "scenario/title_data.h"
#include "scenario/title_flags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  const std::optional<std::vector<std::string>> names = ReadTitleFlagNames(data, size);
  if (!names) return 0;
  size_t bytes = 0;
  for (const std::string& name : *names) bytes += name.size() + 1;
  if (size >= 10 && bytes > size - 8) std::abort();
  TheTitleData.names = {"a+b+c", "*x", "d+e+f+g+h+i+j+k+l", "m"};
  TheTitleData.flags.assign(TheTitleData.names.size(), 0);
  TheTitleData.seenNames.clear();
  for (const std::string& name : *names) SetMeFlag(name.c_str(), false);
  if (TheTitleData.flags.size() != TheTitleData.names.size() || (TheTitleData.flags[1] != 0))
    std::abort();
  return 0;
}
