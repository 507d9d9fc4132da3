// Fuzzes the reader of the update server's reply: the code, the key lines, the release title and
// the checks of the file names and lengths the reply leads to.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "online/update_download.h"
#include "online/update_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  online::UpdateReplyCode(reply);
  const online::UpdateOffer offer = online::ReadUpdateOffer(reply);
  if (online::UpdateReleaseTitle(offer).size() > offer.name.size() + 32) std::abort();
  for (const std::string& file : offer.files) {
    const std::string_view name = online::UrlFileName(file);
    if (online::IsUpdateFileName(name) &&
        (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
         name.front() == '.'))
      std::abort();
  }
  const std::string text(reply.substr(0, 64));
  const int64_t length = online::ReadContentLength(text.c_str());
  if (length < -1 || length > (int64_t{1} << 48)) std::abort();
  return 0;
}
