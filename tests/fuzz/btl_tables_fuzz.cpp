// Fuzzes the configuration and text readers and the declared formatter: any bytes as a btlConfig
// or a btlText file answer every index within their counts, and any text used as a pattern either
// matches its arguments or is refused, never reading an argument it was not given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/log.h"
#include "gamedata/btl_config.h"
#include "gamedata/btl_text.h"
#include "gamedata/declared_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  if (size > UINT32_MAX) return 0;
  const uint32_t bytes = static_cast<uint32_t>(size);

  const orvane::btl_config_t config(data, bytes);
  for (uint32_t i = 0; i <= bytes / 4; ++i) {
    if (config.get(i).found != (i < bytes / 4)) std::abort();
    config.int_or(i, 0);
  }

  const orvane::btl_texts_t texts(data, bytes);
  static const std::vector<orvane::format_arg_t> args = {int64_t{-7}, 2.5,
                                                         std::string_view("word")};
  for (uint32_t i = 0; i <= bytes / 64; ++i) {
    const orvane::text_value_t text = texts.get(i);
    if (text.found != (i < bytes / 64) || text.text.size() > 64) std::abort();
    for (size_t n = 0; n <= args.size(); ++n) {
      orvane::format_declared(text.text, std::span(args.data(), n));
    }
  }
  orvane::format_declared(std::string_view(reinterpret_cast<const char*>(data), size), args);
  return 0;
}
