// Fuzzes the thumbnail's plain text: free of line breaks, and a text without marks or breaks comes
// back unchanged. (A ruby base that runs past its "}" is read twice, so the text may grow.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "saveload/thumbnail_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string plain = ThumbnailPlainText(text);
  if (plain.find_first_of("\r\n") != std::string::npos) std::abort();
  if (text.find_first_of("{[\r\n") == std::string_view::npos && plain != text) std::abort();
  return 0;
}
