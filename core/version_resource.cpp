// The version resource of a PE file: the resource directory found through the optional header's
// data directory and the section table, walked type -> name -> language to its data, and its node
// tree flattened into the block's named values.
#include "core/version_resource.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "platform/text/cp932.h"
#include "platform/text/utf16.h"

namespace {

constexpr uint32_t kVersionResourceType = 16;
constexpr uint32_t kSubdirectoryBit = 0x80000000u;
constexpr size_t kSectionHeaderSize = 40;
// "VS_VERSION_INFO" -> "StringFileInfo" -> a string table -> its texts; nothing goes deeper.
constexpr int kMaxNodeDepth = 3;
constexpr uint16_t kTextNode = 1;

template <typename Word>
bool ReadWord(std::span<const uint8_t> bytes, size_t offset, Word* value) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(Word)) return false;
  std::memcpy(value, bytes.data() + offset, sizeof(Word));
  return true;
}

struct PeLayout {
  uint32_t resourceRva = 0;
  uint32_t resourceSize = 0;
  size_t sectionTable = 0;
  uint16_t sectionCount = 0;
};

// "MZ", the "PE\0\0" header it points at, and the resource entry of the optional header's data
// directory (PE32 or PE32+).
bool ReadPeLayout(std::span<const uint8_t> file, PeLayout* layout) {
  uint16_t mz = 0;
  uint32_t peOffset = 0;
  uint32_t signature = 0;
  if (!ReadWord(file, 0, &mz) || mz != 0x5A4D || !ReadWord(file, 0x3C, &peOffset) ||
      !ReadWord(file, peOffset, &signature) || signature != 0x00004550) {
    return false;
  }
  const size_t coff = size_t{peOffset} + 4;
  uint16_t optionalSize = 0;
  uint16_t magic = 0;
  if (!ReadWord(file, coff + 2, &layout->sectionCount) ||
      !ReadWord(file, coff + 16, &optionalSize) || !ReadWord(file, coff + 20, &magic)) {
    return false;
  }
  const size_t optional = coff + 20;
  const size_t directories = magic == 0x10B ? 96 : magic == 0x20B ? 112 : 0;
  const size_t resourceEntry = directories + 2 * 8;
  uint32_t directoryCount = 0;
  if (directories == 0 || resourceEntry + 8 > optionalSize ||
      !ReadWord(file, optional + directories - 4, &directoryCount) || directoryCount < 3 ||
      !ReadWord(file, optional + resourceEntry, &layout->resourceRva) ||
      !ReadWord(file, optional + resourceEntry + 4, &layout->resourceSize)) {
    return false;
  }
  layout->sectionTable = optional + optionalSize;
  return true;
}

// The file's bytes from the address to the end of the raw data of the section holding it.
std::span<const uint8_t> SectionBytesFrom(std::span<const uint8_t> file, const PeLayout& layout,
                                          uint32_t rva) {
  for (size_t i = 0; i < layout.sectionCount; ++i) {
    const size_t header = layout.sectionTable + i * kSectionHeaderSize;
    uint32_t address = 0;
    uint32_t rawSize = 0;
    uint32_t rawOffset = 0;
    if (!ReadWord(file, header + 12, &address) || !ReadWord(file, header + 16, &rawSize) ||
        !ReadWord(file, header + 20, &rawOffset)) {
      return {};
    }
    if (rva < address || rva - address >= rawSize) continue;
    const uint64_t start = uint64_t{rawOffset} + (rva - address);
    if (start >= file.size()) return {};
    const uint64_t end = std::min<uint64_t>(uint64_t{rawOffset} + rawSize, file.size());
    return file.subspan(static_cast<size_t>(start), static_cast<size_t>(end - start));
  }
  return {};
}

// The offset field of the directory's entry with the id (the first entry for any id).
std::optional<uint32_t> DirectoryEntry(std::span<const uint8_t> resources, uint32_t directory,
                                       std::optional<uint32_t> id) {
  uint16_t named = 0;
  uint16_t numbered = 0;
  if (!ReadWord(resources, size_t{directory} + 12, &named) ||
      !ReadWord(resources, size_t{directory} + 14, &numbered)) {
    return std::nullopt;
  }
  for (size_t i = 0; i < size_t{named} + numbered; ++i) {
    const size_t entry = size_t{directory} + 16 + i * 8;
    uint32_t name = 0;
    uint32_t offset = 0;
    if (!ReadWord(resources, entry, &name) || !ReadWord(resources, entry + 4, &offset)) break;
    if (!id || name == *id) return offset;
  }
  return std::nullopt;
}

// The directory an entry leads to; nothing for an entry that leads to data.
std::optional<uint32_t> Subdirectory(std::optional<uint32_t> entry) {
  if (!entry || (*entry & kSubdirectoryBit) == 0) return std::nullopt;
  return *entry & ~kSubdirectoryBit;
}

struct VersionNode {
  size_t end = 0;  // past the node, within the resource
  std::u16string key;
  uint16_t type = 0;
  std::span<const uint8_t> value;
  size_t children = 0;  // the first child's offset
};

// A node: u16 length, u16 value length (characters for a text), u16 type, its zero-terminated
// UTF-16 key, the value and the children, each 4-byte aligned; all within the limit.
std::optional<VersionNode> ReadNode(std::span<const uint8_t> resource, size_t offset,
                                    size_t limit) {
  uint16_t length = 0;
  uint16_t valueLength = 0;
  VersionNode node;
  if (!ReadWord(resource, offset, &length) || !ReadWord(resource, offset + 2, &valueLength) ||
      !ReadWord(resource, offset + 4, &node.type) || length < 6 || length > limit - offset) {
    return std::nullopt;
  }
  node.end = offset + length;
  size_t pos = offset + 6;
  for (uint16_t unit = 0;; pos += 2) {
    if (pos + 2 > node.end || !ReadWord(resource, pos, &unit)) return std::nullopt;
    if (unit == 0) break;
    node.key.push_back(static_cast<char16_t>(unit));
  }
  const size_t valueStart = std::min(VersionAligned(pos + 2), node.end);
  const size_t valueBytes = node.type == kTextNode ? size_t{valueLength} * 2 : valueLength;
  const size_t valueEnd = std::min(valueStart + valueBytes, node.end);
  node.value = resource.subspan(valueStart, valueEnd - valueStart);
  node.children = std::min(VersionAligned(valueEnd), node.end);
  return node;
}

// A text value up to its zero, in the game's code page with a zero of its own.
std::string TextValue(std::span<const uint8_t> value) {
  std::u16string units;
  for (size_t i = 0; i + 2 <= value.size(); i += 2) {
    char16_t unit;
    std::memcpy(&unit, value.data() + i, 2);
    if (unit == 0) break;
    units.push_back(unit);
  }
  return Utf8ToCp932(platform::Utf16ToUtf8(units));
}

void AppendNode(std::span<const uint8_t> resource, const VersionNode& node, const std::string& path,
                int depth, std::vector<uint8_t>& block) {
  if (!node.value.empty()) {
    const std::string name = path.empty() ? "\\" : path;
    if (node.type == kTextNode) {
      const std::string text = TextValue(node.value);
      AppendVersionValue(block, name, text.c_str(), static_cast<uint32_t>(text.size() + 1));
    } else {
      AppendVersionValue(block, name, node.value.data(), static_cast<uint32_t>(node.value.size()));
    }
  }
  if (depth == kMaxNodeDepth) return;
  for (size_t offset = node.children; offset < node.end;) {
    const std::optional<VersionNode> child = ReadNode(resource, offset, node.end);
    if (!child) break;
    const std::string childPath = path + "\\" + Utf8ToCp932(platform::Utf16ToUtf8(child->key));
    AppendNode(resource, *child, childPath, depth + 1, block);
    offset = VersionAligned(child->end);
  }
}

}  // namespace

std::span<const uint8_t> FindVersionResource(std::span<const uint8_t> file) {
  PeLayout layout;
  if (!ReadPeLayout(file, &layout) || layout.resourceSize == 0) return {};
  std::span<const uint8_t> resources = SectionBytesFrom(file, layout, layout.resourceRva);
  resources = resources.first(std::min<size_t>(resources.size(), layout.resourceSize));
  const std::optional<uint32_t> names =
      Subdirectory(DirectoryEntry(resources, 0, kVersionResourceType));
  const std::optional<uint32_t> languages =
      names ? Subdirectory(DirectoryEntry(resources, *names, std::nullopt)) : std::nullopt;
  const std::optional<uint32_t> data =
      languages ? DirectoryEntry(resources, *languages, std::nullopt) : std::nullopt;
  uint32_t dataRva = 0;
  uint32_t dataSize = 0;
  if (!data || (*data & kSubdirectoryBit) != 0 || !ReadWord(resources, *data, &dataRva) ||
      !ReadWord(resources, size_t{*data} + 4, &dataSize)) {
    return {};
  }
  const std::span<const uint8_t> bytes = SectionBytesFrom(file, layout, dataRva);
  if (bytes.size() < dataSize) return {};
  return bytes.first(dataSize);
}

bool FlattenVersionInfo(std::span<const uint8_t> resource, std::vector<uint8_t>& block) {
  block.clear();
  const std::optional<VersionNode> root = ReadNode(resource, 0, resource.size());
  if (!root) return false;
  AppendNode(resource, *root, std::string(), 0, block);
  return true;
}

void AppendVersionValue(std::vector<uint8_t>& block, std::string_view name, const void* value,
                        uint32_t size) {
  const auto nameLength = static_cast<uint16_t>(name.size());
  const auto* lengthBytes = reinterpret_cast<const uint8_t*>(&nameLength);
  block.insert(block.end(), lengthBytes, lengthBytes + 2);
  block.insert(block.end(), name.begin(), name.begin() + nameLength);
  block.resize(VersionAligned(block.size()));
  const auto* sizeBytes = reinterpret_cast<const uint8_t*>(&size);
  block.insert(block.end(), sizeBytes, sizeBytes + 4);
  const auto* valueBytes = static_cast<const uint8_t*>(value);
  block.insert(block.end(), valueBytes, valueBytes + size);
  block.resize(VersionAligned(block.size()));
}
