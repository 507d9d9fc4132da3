// Converted literals are interned: one conversion per distinct text, stable pointers for callers.
#include "platform/text/sjis_text.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/text/cp932.h"

const char* SjisText(std::string_view utf8) {
  static std::mutex lock;
  static std::unordered_map<std::string, std::string> converted;
  std::lock_guard<std::mutex> guard(lock);
  auto [entry, added] = converted.try_emplace(std::string(utf8));
  if (added) entry->second = Utf8ToCp932(utf8);
  return entry->second.c_str();
}
