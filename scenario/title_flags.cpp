// The gallery's unlock flags and the gallery flag file.
#include "scenario/title_flags.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/log.h"
#include "core/random.h"
#include "core/whole_file.h"
#include "platform/fs/little_endian.h"
#include "scenario/title_data.h"

namespace {

// Only hides the names from a casual look; nothing relies on it for integrity.
constexpr uint32_t kScrambleStep = 0x6C8E9CF5u;
constexpr uint32_t kWrittenMode = 2;
// The mode word at offset 0 and the key word at offset 4; the names follow.
constexpr size_t kHeadSize = 8;
// One bit of the entry's uint8_t for each alternative.
constexpr size_t kMaxAlternatives = 8;
constexpr size_t kRunWords = 256;

// The lead-byte ranges of Shift-JIS double-byte characters. Their second byte can have the value
// of an ASCII letter, so a comparison must not fold its case.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

unsigned char LowerAscii(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Equal but for the letter case of single-byte letters; the second byte of a double-byte
// character is compared as it is.
bool TitleFlagsSameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    // A lead byte at the very end has no partner and is compared as a single byte, which keeps `i
    // + 1` inside both names.
    if (IsLeadByte(ca) && i + 1 < a.size()) {
      if (ca != cb || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (LowerAscii(ca) != LowerAscii(cb)) {
      return false;
    }
  }
  return true;
}

// The parts are views into `entry` and last only as long as its text does. Empty parts are kept,
// because the position decides the bit: "A++B" gives "A", "" and "B", with B at position 2.
std::vector<std::string_view> Alternatives(std::string_view entry) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    // A plain search is enough for double-byte text, since '+' (0x2B) lies below the range of
    // Shift-JIS second bytes.
    const size_t plus = entry.find('+', start);
    parts.push_back(entry.substr(start, plus == std::string_view::npos ? plus : plus - start));
    if (plus == std::string_view::npos) return parts;
    start = plus + 1;
  }
}

// `bit` is a mask, not a bit number: the third alternative has 4.
struct FlagMatch {
  size_t entry = 0;
  uint8_t bit = 0;
};

// The first alternative of that name over the entries; `operation` names the log line of an
// entry with a ninth alternative, which is left there.
std::optional<FlagMatch> FindAlternative(const char* name, const char* operation) {
  const TitleData& t = TheTitleData;
  for (size_t i = 0; i < t.names.size(); ++i) {
    const std::string& entry = t.names[i];
    // Placeholder entries are passed over, so their text can never match.
    if (!entry.empty() && entry[0] == '*') continue;
    const std::vector<std::string_view> parts = Alternatives(entry);
    for (size_t k = 0; k < parts.size(); ++k) {
      if (k >= kMaxAlternatives) {
        LogPrintf("Title: %s error: item(\"%s\") fname(\"%s\")", operation, entry.c_str(), name);
        break;
      }
      // The first match ends the search, so a name that occurs in two entries belongs to the
      // earlier one. `name` must not be null here; both callers test for that.
      if (TitleFlagsSameName(parts[k], name)) return FlagMatch{i, static_cast<uint8_t>(1u << k)};
    }
  }
  return std::nullopt;
}

void WriteWord(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void AppendSeen(std::string_view name) {
  TheTitleData.seenNames.append(name);
  TheTitleData.seenNames.push_back('\0');
}

// Drops every seen name equal to the alternative.
void DropSeen(std::string_view alternative) {
  // The kept names go into a new string, as the views in the loop point into the old one. The
  // comparison ignores letter case because SetMeFlag stores the caller's spelling, which may
  // differ from the entry's.
  std::string kept;
  const std::string& seen = TheTitleData.seenNames;
  for (size_t at = 0; at < seen.size();) {
    const size_t end = seen.find('\0', at);
    const std::string_view name(seen.data() + at,
                                (end == std::string::npos ? seen.size() : end) - at);
    if (!TitleFlagsSameName(name, alternative)) {
      kept.append(name);
      kept.push_back('\0');
    }
    at = end == std::string::npos ? seen.size() : end + 1;
  }
  TheTitleData.seenNames = std::move(kept);
}

// Mode 2, a fresh key word, the seen names scrambled; an empty list writes the head alone.
bool WriteFlagFile() {
  const TitleData& t = TheTitleData;
  const uint32_t key = NextRandom();
  std::vector<uint8_t> file(kHeadSize + t.seenNames.size());
  WriteWord(file.data(), kWrittenMode);
  WriteWord(file.data() + 4, key);
  // The names are copied first and scrambled in the copy, so `seenNames` stays readable in memory.
  std::memcpy(file.data() + kHeadSize, t.seenNames.data(), t.seenNames.size());
  ScrambleTitleFlags(file.data() + kHeadSize, t.seenNames.size(), kWrittenMode, key);
  return WriteWholeFile(t.flagFilePath.c_str(), file.data(), static_cast<uint32_t>(file.size()));
}

}  // namespace

// Running it twice restores the block because the key sequence depends on mode, key and position
// but never on the data. In mode 2 with key 0 the first word is XORed with ~0 + 0x6C8E9CF5 =
// 0x6C8E9CF4 and the second with 0xD91D39E9; the additions wrap at 32 bits.
void ScrambleTitleFlags(uint8_t* block, size_t size, uint32_t mode, uint32_t key) {
  if (mode == 0) return;
  const size_t words = size / 4;
  for (size_t i = 0; i < words; ++i) {
    // Applies at word 0 as well as at every 256th word after it. Any mode other than 0 and 2
    // restarts the key at 1 or 0, depending only on whether it was zero.
    if (i % kRunWords == 0) key = mode == 2 ? ~key : (key == 0 ? 1u : 0u);
    key += kScrambleStep;
    WriteWord(block + 4 * i, LittleEndianWord(block + 4 * i) ^ key);
  }
}

std::optional<std::vector<std::string>> ReadTitleFlagNames(const uint8_t* data, size_t size) {
  std::vector<std::string> names;
  // Too short for a head and even a one-letter name with its zero, which counts as an empty list
  // and not as a failure.
  if (size < kHeadSize + 2) return names;
  const uint32_t mode = LittleEndianWord(data);
  if (mode > 2) return std::nullopt;
  // Unscrambled in a copy, leaving the caller's bytes as they were.
  std::vector<uint8_t> block(data + kHeadSize, data + size);
  ScrambleTitleFlags(block.data(), block.size(), mode, LittleEndianWord(data + 4));
  const char* text = reinterpret_cast<const char*>(block.data());
  for (size_t at = 0; at < block.size();) {
    const void* zero = std::memchr(text + at, '\0', block.size() - at);
    if (zero == nullptr) {
      LogPrintf("Title: LoadFlag warning: a name without its end was dropped.");
      break;
    }
    const size_t end = static_cast<size_t>(static_cast<const char*>(zero) - text);
    names.emplace_back(text + at, end - at);
    at = end + 1;
  }
  return names;
}

bool SetMeFlag(const char* name, bool save) {
  TitleData& t = TheTitleData;
  if (t.names.empty() || name == nullptr || name[0] == '\0' || name[0] == '*') return false;
  const std::optional<FlagMatch> match = FindAlternative(name, "SetMeFlag");
  if (!match) return false;
  if (t.flags.size() < t.names.size()) t.flags.resize(t.names.size(), 0);
  uint8_t& flags = t.flags[match->entry];
  // A bit already set returns before the append, so repeated calls add no second name and write no
  // file.
  if ((flags & match->bit) != 0) return true;
  flags = static_cast<uint8_t>(flags | match->bit);
  AppendSeen(name);
  if (save) SaveTitleFlags();
  return true;
}

bool FindFlag(const char* name) {
  const TitleData& t = TheTitleData;
  if (name == nullptr) return false;
  const std::optional<FlagMatch> match = FindAlternative(name, "FindFlag");
  return match && match->entry < t.flags.size() && (t.flags[match->entry] & match->bit) != 0;
}

bool LoadTitleFlags(const char* path) {
  TitleData& t = TheTitleData;
  t.flagFilePath = path != nullptr ? path : "";
  // Emptied first because the SetMeFlag calls below build the list again from the file.
  t.seenNames.clear();
  if (t.names.empty()) {
    t.flags.clear();
    return false;
  }
  t.flags.assign(t.names.size(), 0);
  uint32_t size = 0;
  const FileBlock file = ReadWholeFile(0, t.flagFilePath.c_str(), &size);
  // A missing file or one without a full head is a normal start with nothing unlocked.
  if (file == nullptr || size <= 7) return true;
  const std::optional<std::vector<std::string>> names = ReadTitleFlagNames(file.get(), size);
  // An unknown mode stops here, before the save, so the file is left as it is.
  if (!names) return false;
  if (size < kHeadSize + 2) return true;
  // Names that no entry has any more set no bit and are not collected. Passing false avoids
  // writing the file once per name.
  for (const std::string& name : *names) SetMeFlag(name.c_str(), false);
  // Writes the file once in mode 2 under a new key, whatever mode was read. If no name matched,
  // nothing is written and the old file stays.
  SaveTitleFlags();
  return true;
}

bool SaveTitleFlags() {
  // An empty list writes nothing here; StoreUnlockFlags calls WriteFlagFile directly to get past
  // this test.
  if (TheTitleData.seenNames.empty()) return false;
  return WriteFlagFile();
}

uint8_t GetUnlockFlags(int32_t index) {
  const TitleData& t = TheTitleData;
  // The cast turns a negative index into a large number, so one comparison covers both ends.
  return static_cast<uint32_t>(index) < t.flags.size() ? t.flags[static_cast<size_t>(index)] : 0;
}

void StoreUnlockFlags(int32_t index, int32_t value) {
  TitleData& t = TheTitleData;
  if (static_cast<uint32_t>(index) >= t.flags.size() ||
      static_cast<size_t>(index) >= t.names.size())
    return;
  const auto entry = static_cast<size_t>(index);
  const auto byte = static_cast<uint8_t>(value);
  const uint8_t before = t.flags[entry];
  const std::vector<std::string_view> parts = Alternatives(t.names[entry]);
  for (size_t k = 0; k < std::min(parts.size(), kMaxAlternatives); ++k) {
    const auto bit = static_cast<uint8_t>(1u << k);
    // Only bits that change touch the list: going from 1 to 6 drops the first alternative's name
    // and appends the second and third.
    if ((byte & bit) != 0 && (before & bit) == 0) AppendSeen(parts[k]);
    if ((byte & bit) == 0 && (before & bit) != 0) DropSeen(parts[k]);
  }
  t.flags[entry] = byte;
  // With every name dropped the head alone is written, so that the cleared byte stays cleared.
  WriteFlagFile();
}
