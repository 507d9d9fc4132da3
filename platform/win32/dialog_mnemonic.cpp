// Access-key marks from the Windows form to the toolkit's.
#include "platform/win32/dialog_mnemonic.h"

std::string ToolkitMnemonic(const std::string& captionUtf8) {
  std::string shown;
  shown.reserve(captionUtf8.size() + 2);
  for (size_t i = 0; i < captionUtf8.size(); ++i) {
    const char c = captionUtf8[i];
    if (c == '_') {
      shown += "__";
    } else if (c != '&') {
      shown += c;
    } else if (i + 1 == captionUtf8.size()) {
      shown += '&';  // a mark with nothing to mark stays as typed
    } else if (captionUtf8[i + 1] == '&') {
      shown += '&';
      ++i;
    } else {
      shown += '_';
    }
  }
  return shown;
}
