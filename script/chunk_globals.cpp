// Lua 5.1's dump of a function: a header giving the sizes of its numbers, then the function's
// source name, line and stack figures, its code and its constants (and the nested functions and
// debug data after them, which the main function's own assignments do not need).
#include "script/chunk_globals.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::string_view kSignature = "\x1bLua\x51\x00";
constexpr size_t kHeaderSize = 12;
constexpr uint32_t kOpcodeMask = 0x3F;
constexpr uint32_t kSetGlobal = 7;
constexpr int kBxShift = 14;
enum ConstantType : uint8_t { kNil = 0, kBoolean = 1, kNumber = 3, kString = 4 };

class DumpReader {
 public:
  explicit DumpReader(std::string_view dump) : dump_(dump) {}

  bool ReadHeader() {
    if (dump_.size() < kHeaderSize || dump_.substr(0, kSignature.size()) != kSignature ||
        dump_[6] != 1)
      return false;
    intSize_ = static_cast<uint8_t>(dump_[7]);
    sizeTSize_ = static_cast<uint8_t>(dump_[8]);
    numberSize_ = static_cast<uint8_t>(dump_[10]);
    at_ = kHeaderSize;
    return dump_[9] == 4 && (intSize_ == 4 || intSize_ == 8) &&
           (sizeTSize_ == 4 || sizeTSize_ == 8) && numberSize_ <= 16;
  }
  bool Skip(size_t bytes) {
    if (bytes > dump_.size() - at_) return false;
    at_ += bytes;
    return true;
  }
  bool Int(uint64_t* value) { return Unsigned(intSize_, value); }
  bool SizeT(uint64_t* value) { return Unsigned(sizeTSize_, value); }
  bool Byte(uint8_t* value) {
    if (at_ >= dump_.size()) return false;
    *value = static_cast<uint8_t>(dump_[at_++]);
    return true;
  }
  // A dumped string: its size with the terminating zero, then its bytes; size 0 is no string.
  bool String(std::string* text) {
    uint64_t size = 0;
    if (!SizeT(&size) || size > dump_.size() - at_) return false;
    const size_t length = size == 0 ? 0 : static_cast<size_t>(size) - 1;
    text->assign(dump_.substr(at_, length));
    at_ += static_cast<size_t>(size);
    return true;
  }
  bool Instruction(uint32_t* value) {
    uint64_t word = 0;
    if (!Unsigned(4, &word)) return false;
    *value = static_cast<uint32_t>(word);
    return true;
  }
  size_t NumberSize() const { return numberSize_; }
  size_t Left() const { return dump_.size() - at_; }

 private:
  bool Unsigned(size_t bytes, uint64_t* value) {
    if (bytes > dump_.size() - at_) return false;
    *value = 0;
    std::memcpy(value, dump_.data() + at_, bytes);  // the dump is in this machine's order
    at_ += bytes;
    return true;
  }

  std::string_view dump_;
  size_t at_ = 0;
  uint8_t intSize_ = 4;
  uint8_t sizeTSize_ = 8;
  uint8_t numberSize_ = 8;
};

// The string constants by index; a constant of another type is an empty entry.
bool ReadConstants(DumpReader& reader, std::vector<std::string>* strings) {
  uint64_t count = 0;
  if (!reader.Int(&count) || count > reader.Left()) return false;
  strings->resize(static_cast<size_t>(count));
  for (std::string& text : *strings) {
    uint8_t type = 0;
    if (!reader.Byte(&type)) return false;
    bool read = true;
    switch (type) {
      case kNil: break;
      case kBoolean: read = reader.Skip(1); break;
      case kNumber: read = reader.Skip(reader.NumberSize()); break;
      case kString: read = reader.String(&text); break;
      default: return false;
    }
    if (!read) return false;
  }
  return true;
}

}  // namespace

bool TopLevelGlobalAssignments(std::string_view dump, std::set<std::string>* names) {
  DumpReader reader(dump);
  std::string source;
  uint64_t line = 0;
  uint64_t codeSize = 0;
  // Source name, first and last line, then upvalue, parameter, vararg and stack counts.
  if (!reader.ReadHeader() || !reader.String(&source) || !reader.Int(&line) || !reader.Int(&line) ||
      !reader.Skip(4) || !reader.Int(&codeSize) || codeSize > reader.Left() / 4)
    return false;
  std::vector<uint32_t> code(static_cast<size_t>(codeSize));
  for (uint32_t& instruction : code)
    if (!reader.Instruction(&instruction)) return false;
  std::vector<std::string> strings;
  if (!ReadConstants(reader, &strings)) return false;
  for (const uint32_t instruction : code) {
    if ((instruction & kOpcodeMask) != kSetGlobal) continue;
    const uint32_t constant = instruction >> kBxShift;
    if (constant < strings.size() && !strings[constant].empty()) names->insert(strings[constant]);
  }
  return true;
}
