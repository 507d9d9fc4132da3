// "btlText": read while the program has no texts, answered by number; the texts as patterns.
#include "gamedata/btl_text.h"

#include <cstring>
#include <ostream>
#include <set>

#include "core/log.h"
#include "core/path_table.h"
#include "core/whole_file.h"
#include "script/script_vars.h"

namespace orvane {
namespace {

// Loads a file of fixed-size text records into one shared object and answers lookups by number
// from it. Plain lookups hand back the stored text or the caller's fallback, while formatted ones
// run the stored text through format_declared, so a pattern that does not fit its arguments
// becomes a not-found answer. A separate helper marks one bit in a script variable.
constexpr int32_t kContinueFlagCarriedOver = 4;

btl_texts_t read_btl_texts() {
  uint32_t size = 0;
  const char* path = BuildPath(PathKey::kData, "btlText");
  const FileBlock file = path ? ReadWholeFile(0, path, &size) : nullptr;
  return file ? btl_texts_t(file.get(), size) : btl_texts_t();
}

const btl_texts_t& the_btl_texts() {
  static btl_texts_t texts;
  // A file shorter than one record yields no texts, so it is read again just like a missing one.
  if (texts.empty()) texts = read_btl_texts();
  return texts;
}

}  // namespace

btl_texts_t::btl_texts_t(const unsigned char* bytes, uint32_t size) {
  // Division drops a trailing partial record: 130 bytes give 2 texts.
  const uint32_t count = size / kRecordSize;
  texts_.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const char* record = reinterpret_cast<const char*>(bytes) + size_t{i} * kRecordSize;
    // A text that fills all 64 bytes has no terminator, so the length search must stop at the
    // record's end.
    texts_.emplace_back(record, strnlen(record, kRecordSize));
  }
  if (count != kExpectedCount) {
    GetLogStream() << "warning: btlText: count error. (" << count << " / " << kExpectedCount
                   << ")\r" << std::endl;
  }
}

text_value_t btl_texts_t::get(uint32_t index) const {
  if (index < texts_.size()) return {texts_[index], true};
  return {std::string(), false};
}

text_value_t get_btl_text(uint32_t index) { return the_btl_texts().get(index); }

std::string btl_text(uint32_t index, const char* fallback) {
  text_value_t entry = get_btl_text(index);
  // A stored text that is empty still counts as found and wins over the fallback.
  return entry.found ? std::move(entry.text) : std::string(fallback ? fallback : "");
}

std::string btl_text_or(uint32_t index, const std::string& fallback) {
  text_value_t entry = get_btl_text(index);
  return entry.found ? std::move(entry.text) : fallback;
}

text_value_t format_btl_text(uint32_t index, std::initializer_list<format_arg_t> args) {
  const text_value_t entry = get_btl_text(index);
  if (!entry.found) return entry;
  std::optional<std::string> text = format_declared(entry.text, args);
  if (text) return {std::move(*text), true};
  static std::set<uint32_t> reported;
  // The insertion succeeds just once per index, which keeps a text formatted repeatedly from
  // flooding the log.
  if (reported.insert(index).second) {
    GetLogStream() << "warning: btlText: format error. (" << index << ")\r" << std::endl;
  }
  return {std::string(), false};
}

void mark_continue_flag() {
  SetScriptVar("ContinueFlag", GetScriptVar("ContinueFlag") | kContinueFlagCarriedOver);
}

}  // namespace orvane
