// The program's version block, made from the build's version constants, and what the program reads
// from it: the fixed record, product name, about text, version word and start-up banner. Another
// program file's block is read from its version resource.
#include "core/version.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include "core/log.h"
#include "core/utilities.h"
#include "core/version_info.h"
#include "core/version_resource.h"
#include "core/whole_file.h"
#include "platform/text/cp932.h"
#include "platform/win32/sync.h"

namespace {

// Another program file is read only this far; a version resource lies well within it.
constexpr uint32_t kMaxProgramFileBytes = 64u << 20;

// Builds or loads a version block, a flat run of named values, and answers queries from it.
// LoadVersionBlock picks the source: the running program's path gets a block assembled from build
// constants, another path has its resource flattened into the same layout, so QueryVersionValue
// serves both. The fixed record supplies the version numbers, the translated strings the product
// name and about text. Results about the program itself are kept in function statics, each guarded
// by its own lock.
void AppendText(std::vector<uint8_t>& block, std::string_view name, const char* text) {
  AppendVersionValue(block, name, text, static_cast<uint32_t>(std::strlen(text) + 1));
}

// Japanese, code page 932: the one translation of the program's texts.
constexpr uint16_t kLanguage = 0x0411;
constexpr uint16_t kCodePage = 932;

VS_FIXEDFILEINFO ProgramFixedRecord() {
  VS_FIXEDFILEINFO info{};
  info.dwSignature = 0xFEEF04BD;
  info.dwStrucVersion = 0x00010000;
  // Two 16-bit halves share each word: major 1, minor 2 gives 0x00010002, which ProductVersionOf
  // splits again.
  info.dwProductVersionMS = kVersionMajor << 16 | kVersionMinor;
  info.dwProductVersionLS = kVersionLetter << 16 | kVersionBuild;
  info.dwFileVersionMS = info.dwProductVersionMS;
  info.dwFileVersionLS = info.dwProductVersionLS;
  info.dwFileFlagsMask = 0x3F;
  info.dwFileOS = 0x00040004;  // 32-bit Windows NT
  info.dwFileType = 1;         // an application
  return info;
}

std::vector<uint8_t> ProgramVersionBlock() {
  std::vector<uint8_t> block;
  const VS_FIXEDFILEINFO info = ProgramFixedRecord();
  AppendVersionValue(block, "\\", &info, sizeof info);
  const uint16_t translation[2] = {kLanguage, kCodePage};
  AppendVersionValue(block, "\\VarFileInfo\\Translation", translation, sizeof translation);
  char prefix[64];
  // Must match the path QueryTranslatedText builds from the translation pair: 0x0411 and 932
  // (0x3A4) give 041103a4.
  std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%04x%04x\\", kLanguage, kCodePage);
  AppendText(block, std::string(prefix) + "FileDescription", kProductDescription);
  AppendText(block, std::string(prefix) + "LegalCopyright", kLegalCopyright);
  return block;
}

// Compares the paths as text, ignoring case; another spelling of the same file, such as a relative
// path, does not match.
bool IsProgramFile(const char* path) {
  return path != nullptr && lstrcmpiA(path, GetModulePath()) == 0;
}

uint32_t VersionReadU32(const uint8_t* bytes) {
  uint32_t value;
  std::memcpy(&value, bytes, 4);
  return value;
}

// Every translation's string of that name; the last one found wins. Empty when none has it.
std::string QueryTranslatedText(std::span<const uint8_t> block, const char* name) {
  const void* pairs = nullptr;
  uint32_t size = 0;
  std::string result;
  if (!QueryVersionValue(block, "\\VarFileInfo\\Translation", &pairs, &size)) return result;
  // Four bytes make one language and code page pair; a trailing partial pair is ignored, so a size
  // of 6 yields one.
  for (uint32_t offset = 0; offset + 4 <= size; offset += 4) {
    uint16_t pair[2];
    std::memcpy(pair, static_cast<const uint8_t*>(pairs) + offset, 4);
    char path[128];
    std::snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", pair[0], pair[1], name);
    const void* text = nullptr;
    uint32_t length = 0;
    // A zero-length value is skipped so that it cannot erase text found under an earlier
    // translation.
    if (!QueryVersionValue(block, path, &text, &length) || length == 0) continue;
    const auto* chars = static_cast<const char*>(text);
    // Stops at the terminator, or at the value's length when it has none.
    result.assign(chars, strnlen(chars, length));
  }
  return result;
}

}  // namespace

// Walks the records from the start and returns the first match; a record that does not fit ends
// the search. The result points into the block, so it is good only while the block lives
// unchanged. On false the outputs are left untouched.
bool QueryVersionValue(std::span<const uint8_t> block, const char* subBlock, const void** value,
                       uint32_t* size) {
  size_t offset = 0;
  while (block.size() - offset >= 2) {
    uint16_t nameLength;
    std::memcpy(&nameLength, block.data() + offset, 2);
    offset += 2;
    if (block.size() - offset < nameLength) return false;
    const std::string name(reinterpret_cast<const char*>(block.data() + offset), nameLength);
    // For the name "\" the length takes bytes 0-1 and the name byte 2, so the value length starts
    // at 4 and the value at 8.
    offset = VersionAligned(offset + nameLength);
    // Alignment can step past the end, so this is tested before the subtraction, which would wrap.
    if (offset > block.size() || block.size() - offset < 4) return false;
    const uint32_t valueLength = VersionReadU32(block.data() + offset);
    offset += 4;
    if (block.size() - offset < valueLength) return false;
    if (lstrcmpiA(name.c_str(), subBlock) == 0) {
      *value = block.data() + offset;
      *size = valueLength;
      return true;
    }
    // Clamped because the last value may lack its padding; an offset beyond the size would make
    // the loop's unsigned subtraction wrap.
    offset = std::min(VersionAligned(offset + valueLength), block.size());
  }
  return false;
}

bool LoadVersionBlock(std::vector<uint8_t>& block, const char* path) {
  block.clear();
  if (path == nullptr) return false;
  if (IsProgramFile(path)) {
    block = ProgramVersionBlock();
    return true;
  }
  uint32_t size = 0;
  const FileBlock file = ReadWholeFile(kMaxProgramFileBytes, path, &size);
  if (!file) return false;
  // The resource found below is a span of these bytes, so the file block has to outlive the
  // flattening, which copies the values out.
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.get()), size);
  const std::span<const uint8_t> resource = FindVersionResource(bytes);
  return !resource.empty() && FlattenVersionInfo(resource, block) && !block.empty();
}

// The info pointer refers into the caller's block, which must be kept unchanged while it is used.
// True only means that a block was loaded: info can still be null.
bool LoadFixedFileInfo(std::vector<uint8_t>& block, const char* path,
                       const VS_FIXEDFILEINFO** info) {
  *info = nullptr;
  if (!LoadVersionBlock(block, path)) return false;
  const void* root = nullptr;
  uint32_t size = 0;
  if (QueryVersionValue(block, "\\", &root, &size) && size >= sizeof(VS_FIXEDFILEINFO)) {
    *info = static_cast<const VS_FIXEDFILEINFO*>(root);
  }
  return true;
}

// Copies the record because the block it lies in is destroyed on return.
bool ReadFileVersion(const char* path, VS_FIXEDFILEINFO* out) {
  std::vector<uint8_t> block;
  const VS_FIXEDFILEINFO* info = nullptr;
  if (!LoadFixedFileInfo(block, path, &info) || info == nullptr) return false;
  *out = *info;
  return true;
}

// The outcome is remembered either way, so a failed read is not tried again. The record is static
// and written only during that first read, so the pointer stays valid after the lock is released.
const VS_FIXEDFILEINFO* GetProgramFileInfo() {
  static CriticalSection lock;
  static VS_FIXEDFILEINFO info;
  static int state = 0;  // 0 not yet read, 1 present, -1 absent
  std::lock_guard<CriticalSection> guard(lock);
  if (state == 0) state = ReadFileVersion(GetModulePath(), &info) ? 1 : -1;
  return state == 1 ? &info : nullptr;
}

ProductVersion ProductVersionOf(const VS_FIXEDFILEINFO* info) {
  ProductVersion version;
  if (info == nullptr) return version;
  version.major = static_cast<int>(info->dwProductVersionMS >> 16);
  version.minor = static_cast<int>(info->dwProductVersionMS & 0xFFFF);
  version.letter_number = static_cast<int>(info->dwProductVersionLS >> 16);
  // Letter number 3 gives 99, which is 'c'.
  version.letter = version.letter_number == 0 ? ' ' : static_cast<char>(version.letter_number + 96);
  return version;
}

// 1.02c gives 1 x 256 + (2 x 10 + 3) = 279. The caps keep each part within its byte, so a minor of
// 30 becomes 255 instead of carrying into the major.
int VersionWordOf(const VS_FIXEDFILEINFO* info) {
  if (info == nullptr) return 256;
  const ProductVersion version = ProductVersionOf(info);
  return std::min(version.major, 255) * 256 +
         std::min(version.minor * 10 + version.letter_number, 255);
}

int GetVersionWord() { return VersionWordOf(GetProgramFileInfo()); }

// Only a non-empty name is kept: after a failure the next call loads again. Once filled, the
// string is not changed, so the returned pointer stays good.
const char* GetProductName() {
  static CriticalSection lock;
  static std::string name;
  std::lock_guard<CriticalSection> guard(lock);
  if (!name.empty()) return name.c_str();
  std::vector<uint8_t> block;
  if (LoadVersionBlock(block, GetModulePath()))
    name = QueryTranslatedText(block, "FileDescription");
  return name.c_str();
}

const char* GetAboutText() {
  static CriticalSection lock;
  static std::string about;
  std::lock_guard<CriticalSection> guard(lock);
  if (!about.empty()) return about.c_str();
  std::vector<uint8_t> block;
  if (!LoadVersionBlock(block, GetModulePath())) return about.c_str();
  const std::string product = QueryTranslatedText(block, "FileDescription");
  const std::string copyright = QueryTranslatedText(block, "LegalCopyright");
  // Takes GetProgramFileInfo's lock while holding this one; that function must not call back into
  // this one, or the two could deadlock.
  const ProductVersion version = ProductVersionOf(GetProgramFileInfo());
  char text[512];
  // Version 1.02 without a letter prints as "1.02" and a blank. Text beyond 511 characters is cut
  // off, still terminated.
  std::snprintf(text, sizeof text, "%s\nVersion %d.%02d%c\n%s", product.c_str(), version.major,
                version.minor, version.letter, copyright.c_str());
  about = text;
  return about.c_str();
}

// Still logs when details are missing: without a fixed record the version reads 0.00, and a
// missing name leaves its place empty.
void LogProductBanner() {
  const ProductVersion version = ProductVersionOf(GetProgramFileInfo());
  LogPrintf("Product: %s %d.%02d%c", GetProductName(), version.major, version.minor,
            version.letter);
  LogPrintf("Path: %s", GetModulePath());
}
