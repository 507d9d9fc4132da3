// A small Windows program file made by the tests: DOS and PE headers, one ".rsrc" section and a
// version resource with a file version, a description and its translation.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace program_file_fixture {

// Each part has 16 bits; VersionInfo packs them two to a 32-bit word.
struct FileVersion {
  uint16_t a = 0, b = 0, c = 0, d = 0;
};

// Pads relative to the start of this vector. That is enough for nested nodes, because Node places
// each child at a multiple of 4 in its parent.
inline void Pad4(std::vector<uint8_t>& bytes) {
  while (bytes.size() % 4 != 0) bytes.push_back(0);
}

// The type of the value sets how many bytes are written, so callers spell it out, as in
// uint16_t{1}. Bytes go out in the host's order, which must be little-endian to match the file
// format.
template <typename Word>
void Put(std::vector<uint8_t>& bytes, size_t offset, Word value) {
  // Grows only: a write past the end fills the gap with zeros, and one inside leaves the size
  // alone.
  if (bytes.size() < offset + sizeof value) bytes.resize(offset + sizeof value);
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

template <typename Word>
void Append(std::vector<uint8_t>& bytes, Word value) {
  Put(bytes, bytes.size(), value);
}

// One node of the tree: u16 length, u16 value length, u16 type, the key, the value, the children.
inline std::vector<uint8_t> Node(const std::u16string& key, uint16_t type,
                                 const std::vector<uint8_t>& value, uint16_t valueLength,
                                 const std::vector<std::vector<uint8_t>>& children = {}) {
  // Room for the three header words. They are filled in last, since the length is known only once
  // the children are in.
  std::vector<uint8_t> node(6, 0);
  for (char16_t unit : key) Append(node, unit);
  Append(node, char16_t{0});
  Pad4(node);
  node.insert(node.end(), value.begin(), value.end());
  for (const auto& child : children) {
    // Padding goes before each child and not after the last, so the node's length counts no
    // trailing padding.
    Pad4(node);
    node.insert(node.end(), child.begin(), child.end());
  }
  // The length field has 16 bits, so a whole tree has to stay below 65536 bytes.
  Put(node, 0, static_cast<uint16_t>(node.size()));
  // Passed in by the caller because its unit depends on the type: text counts UTF-16 units with
  // the closing zero, binary data counts bytes.
  Put(node, 2, valueLength);
  Put(node, 4, type);
  return node;
}

inline std::vector<uint8_t> TextValue(const std::u16string& text) {
  std::vector<uint8_t> value;
  for (char16_t unit : text) Append(value, unit);
  Append(value, char16_t{0});
  return value;
}

inline std::vector<uint8_t> VersionInfo(FileVersion v, const std::u16string& description) {
  std::vector<uint8_t> fixed;
  const uint32_t words[13] = {0xFEEF04BD,
                              0x00010000,
                              uint32_t{v.a} << 16 | v.b,
                              uint32_t{v.c} << 16 | v.d,
                              uint32_t{v.a} << 16 | v.b,
                              uint32_t{v.c} << 16 | v.d,
                              0x3F,
                              0,
                              0x00040004,
                              1,
                              0,
                              0,
                              0};
  for (uint32_t word : words) Append(fixed, word);
  const std::vector<uint8_t> text = TextValue(description);
  // The table's key is the translation in hex: language 0411, then code page 03a4, which is 932.
  // It must agree with the pair appended below, or a reader going by the translation misses the
  // description.
  const auto strings = Node(
      u"StringFileInfo", 1, {}, 0,
      {Node(u"041103a4", 1, {}, 0,
            {Node(u"FileDescription", 1, text, static_cast<uint16_t>(description.size() + 1))})});
  std::vector<uint8_t> translation;
  Append(translation, uint16_t{0x0411});
  Append(translation, uint16_t{932});
  const auto vars = Node(u"VarFileInfo", 1, {}, 0, {Node(u"Translation", 0, translation, 4)});
  return Node(u"VS_VERSION_INFO", 0, fixed, 52, {strings, vars});
}

// Header offsets of the file ProgramFile makes, for tests that damage one.
inline constexpr size_t kPeHeader = 0x40;
// The headers end well before this offset, and the resource section starts exactly here in the
// file.
inline constexpr size_t kRawData = 0x200;
// Where the section lies once loaded. The data entry holds such an address and not a file offset:
// 0x1000 + 88 is found in the file at 0x200 + 88.
inline constexpr uint32_t kSectionAddress = 0x1000;
// Three directories of 24 bytes and a data entry of 16: 3 x 24 + 16 = 88.
inline constexpr size_t kVersionInfoAt = 88;  // within the resource section

// The resource section holds type 16 -> name 1 -> language 0x411 -> the data entry -> the tree.
inline std::vector<uint8_t> ProgramFile(const std::vector<uint8_t>& versionInfo,
                                        bool plus = false) {
  std::vector<uint8_t> resources;
  // Appends a directory with one entry: a 16-byte header whose last word is the number of id
  // entries, then the id and its offset, 24 bytes in all.
  const auto directory = [&](uint32_t id, uint32_t offset) {
    Put(resources, resources.size() + 14, uint16_t{1});
    Append(resources, id);
    Append(resources, offset);
  };
  // The high bit marks an offset that leads to another directory, here the one at 24, which leads
  // on to 48. The third entry lacks the bit, so its 72 is the data entry.
  directory(16, 0x80000000u | 24);
  directory(1, 0x80000000u | 48);
  directory(0x411, 72);
  Append(resources, static_cast<uint32_t>(kSectionAddress + kVersionInfoAt));
  Append(resources, static_cast<uint32_t>(versionInfo.size()));
  Append(resources, uint32_t{0});
  Append(resources, uint32_t{0});
  resources.insert(resources.end(), versionInfo.begin(), versionInfo.end());

  // Both forms hold 16 directory entries of 8 bytes after their fixed part: 96 + 128 = 224 and 112
  // + 128 = 240.
  const uint16_t optionalSize = plus ? 240 : 224;
  const size_t directories = plus ? 112 : 96;
  const size_t optional = kPeHeader + 24;
  std::vector<uint8_t> file(kRawData, 0);
  Put(file, 0, uint16_t{0x5A4D});
  Put(file, 0x3C, static_cast<uint32_t>(kPeHeader));
  Put(file, kPeHeader, uint32_t{0x00004550});
  Put(file, kPeHeader + 4, uint16_t{plus ? uint16_t{0x8664} : uint16_t{0x14C}});
  Put(file, kPeHeader + 6, uint16_t{1});
  Put(file, kPeHeader + 20, optionalSize);
  Put(file, optional, uint16_t{plus ? uint16_t{0x20B} : uint16_t{0x10B}});
  // The number of directory entries sits just before the first of them.
  Put(file, optional + directories - 4, uint32_t{16});
  // The resource directory is the third entry, so it starts 2 x 8 = 16 bytes in: address first,
  // then size.
  Put(file, optional + directories + 16, kSectionAddress);
  Put(file, optional + directories + 20, static_cast<uint32_t>(resources.size()));
  const size_t section = optional + optionalSize;
  // The name field has 8 bytes; the other three are already zero.
  std::memcpy(file.data() + section, ".rsrc", 5);
  Put(file, section + 8, static_cast<uint32_t>(resources.size()));
  Put(file, section + 12, kSectionAddress);
  Put(file, section + 16, static_cast<uint32_t>(resources.size()));
  Put(file, section + 20, static_cast<uint32_t>(kRawData));
  // The vector is still exactly kRawData long, so the section lands at the file offset written in
  // its header.
  file.insert(file.end(), resources.begin(), resources.end());
  return file;
}

}  // namespace program_file_fixture
