// Shift-JIS (code page 932) stepping, case folding and conversion through glibc's iconv.
// Each thread keeps its own converters: an iconv descriptor is not safe to share.
#include "platform/text/cp932.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>

bool IsDBCSLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

const char* CharNextA(const char* text) {
  if (*text == '\0') return text;
  if (IsDBCSLeadByte(static_cast<unsigned char>(*text)) && text[1] != '\0') return text + 2;
  return text + 1;
}

namespace {

// The small form of a double-byte capital, or the code itself.
unsigned LowerDoubleByte(unsigned code) {
  if (code >= 0x8260 && code <= 0x8279) return code + 0x21;  // full-width Latin
  if (code >= 0x839F && code <= 0x83B6) return code + 0x20;  // Greek
  if (code >= 0x8440 && code <= 0x8460) {                    // Cyrillic: 0x847F is no character
    const unsigned small = 0x8470 + (code - 0x8440);
    return small >= 0x847F ? small + 1 : small;
  }
  return code;
}

}  // namespace

std::string LowerCp932(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (IsDBCSLeadByte(byte) && i + 1 < text.size() && text[i + 1] != '\0') {
      const unsigned code = LowerDoubleByte((byte << 8) | static_cast<unsigned char>(text[i + 1]));
      out.push_back(static_cast<char>(code >> 8));
      out.push_back(static_cast<char>(code & 0xFF));
      ++i;
      continue;
    }
    out.push_back(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : text[i]);
  }
  return out;
}

int lstrcmpiA(const char* a, const char* b) {
  const std::string la = LowerCp932(a ? a : "");
  const std::string lb = LowerCp932(b ? b : "");
  const int result = la.compare(lb);  // char_traits<char> compares as unsigned bytes
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

namespace {

constexpr const char* kUtf32Name =
    std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";

enum class Direction { Cp932ToUtf8, Utf8ToCp932, Cp932ToUtf32 };

// One converter per direction and thread, opened at first use and closed with the thread.
class Converters {
 public:
  ~Converters() {
    for (iconv_t cd : cds_)
      if (cd != Invalid()) iconv_close(cd);
  }
  iconv_t Get(Direction direction) {
    iconv_t& cd = cds_[static_cast<int>(direction)];
    if (cd == Invalid()) cd = Open(direction);
    if (cd != Invalid())
      iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return cd;
  }

 private:
  static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }
  static iconv_t Open(Direction direction) {
    switch (direction) {
      case Direction::Cp932ToUtf8: return iconv_open("UTF-8", "CP932");
      case Direction::Utf8ToCp932: return iconv_open("CP932", "UTF-8");
      case Direction::Cp932ToUtf32: return iconv_open(kUtf32Name, "CP932");
    }
    return Invalid();
  }
  iconv_t cds_[3] = {Invalid(), Invalid(), Invalid()};
};

thread_local Converters t_converters;

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// How many input bytes an unconvertible character takes, so that it becomes one '?'.
size_t BadCharacterLength(Direction direction, const char* in, size_t left) {
  const auto byte = static_cast<unsigned char>(*in);
  if (direction != Direction::Utf8ToCp932) return IsDBCSLeadByte(byte) && left >= 2 ? 2 : 1;
  size_t length = 1;
  if (byte >= 0xF0 && byte <= 0xF4)
    length = 4;
  else if (byte >= 0xE0)
    length = byte <= 0xEF ? 3 : 1;
  else if (byte >= 0xC2)
    length = 2;
  for (size_t i = 1; i < length; ++i)
    if (i >= left || (static_cast<unsigned char>(in[i]) & 0xC0) != 0x80) return i;
  return length;
}

// Converts all of text; every character the converter refuses becomes the replacement.
std::string Convert(Direction direction, std::string_view text, std::string_view replacement) {
  iconv_t cd = t_converters.Get(direction);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
  std::string out;
  out.resize(text.size() * 4 + 16);
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  size_t used = 0;
  while (inLeft > 0) {
    char* dst = out.data() + used;
    size_t outLeft = out.size() - used;
    const size_t result = iconv(cd, &in, &inLeft, &dst, &outLeft);
    used = out.size() - outLeft;
    if (result != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // EILSEQ or EINVAL (cut at the end): replace one character and go on.
    const size_t skip = errno == EINVAL ? inLeft : BadCharacterLength(direction, in, inLeft);
    if (out.size() - used < replacement.size()) out.resize(out.size() * 2 + replacement.size());
    std::memcpy(out.data() + used, replacement.data(), replacement.size());
    used += replacement.size();
    in += skip;
    inLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(used);
  return out;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  return Convert(Direction::Cp932ToUtf8, text, "?");
}

std::string Utf8ToCp932(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  return Convert(Direction::Utf8ToCp932, text, "?");
}

std::u32string Cp932ToUtf32(std::string_view text) {
  std::u32string out;
  if (IsAscii(text)) {
    out.assign(text.begin(), text.end());
    return out;
  }
  const char32_t question = U'?';
  const std::string bytes = Convert(Direction::Cp932ToUtf32, text,
                                    std::string_view(reinterpret_cast<const char*>(&question), 4));
  out.resize(bytes.size() / 4);
  std::memcpy(out.data(), bytes.data(), out.size() * 4);
  return out;
}
