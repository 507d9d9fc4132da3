// The sprite file reader: header and magic, then the texture table, anchor lists, parts, part
// extensions and the animation table, each section checked against the bytes before it is read.
#include "scenario/sprite_file.h"

#include <cstring>

#include "core/path_table.h"
#include "platform/fs/paths.h"

namespace {

// Turns the bytes of a sprite file into SpriteFileData. ReadSpriteFormat decides from the magic
// which sections exist and how moves are compiled; SpriteFileReader then walks the sections with a
// cursor that each reader advances past its records, or that the offset table sets anew. The order
// matters: parts are checked against the texture count, and extensions look up parts already read.
// Animation texts are compiled one after another into a single shared block. Faults travel as
// constant strings, null meaning success, and the first one ends the read with the earlier results
// still in the output.
constexpr const char* kBeyondFile = "a section beyond the end of the file";
constexpr const char* kBlockTooLong = "compiled animations over 64 KiB";

// Little-endian fields of the file's bytes; every read is checked by `Holds` first.
class SpriteBytes {
 public:
  SpriteBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Holds(size_t offset, size_t length) const {
    // Written as a subtraction because offset + length could wrap around. With 100 bytes, offset
    // 96 and length 8, the test is 8 <= 4 and fails.
    return offset <= size_ && length <= size_ - offset;
  }
  // `count` records of `recordSize` bytes from `offset`, without overflowing the product.
  bool HoldsRecords(size_t offset, size_t count, size_t recordSize) const {
    // The division rounds down, so a partial record at the end does not count: 90 bytes left hold
    // 11 records of 8.
    return offset <= size_ && count <= (size_ - offset) / recordSize;
  }
  const uint8_t* At(size_t offset) const { return data_ + offset; }
  size_t size() const { return size_; }

  uint16_t U16(size_t at) const { return Read<uint16_t>(at); }
  int16_t I16(size_t at) const { return Read<int16_t>(at); }
  uint32_t U32(size_t at) const { return Read<uint32_t>(at); }
  int32_t I32(size_t at) const { return Read<int32_t>(at); }
  float F32(size_t at) const { return Read<float>(at); }

 private:
  template <typename T>
  T Read(size_t at) const {
    // Copied rather than cast because a field can lie at an unaligned address. The bytes are taken
    // in the host's order, so this relies on a little-endian machine.
    T value{};
    std::memcpy(&value, data_ + at, sizeof value);
    return value;
  }

  // Borrowed, not owned: the buffer must outlive this object and the pointers At returns.
  const uint8_t* data_;
  size_t size_;
};

// The text of a zero-terminated field; false when the field holds no terminator.
bool ReadName(const uint8_t* field, size_t fieldSize, std::string* name) {
  // The search stops at the field's size, so an unterminated name never runs into the next field.
  // The caller must have checked that the whole field is in the file.
  const void* end = std::memchr(field, 0, fieldSize);
  if (end == nullptr) return false;
  name->assign(reinterpret_cast<const char*>(field),
               static_cast<size_t>(static_cast<const uint8_t*>(end) - field));
  return true;
}

// x is the low half and y the high half, both signed: 0xFFF60005 gives x = 5 and y = -10.
SpriteAnchorPoint AnchorPoint(uint32_t word) {
  return {static_cast<int16_t>(word & 0xFFFF), static_cast<int16_t>(word >> 16)};
}

// Reads one file into an output that should start out empty: the readers append, and textures left
// from an earlier read would shift the indices that parts refer to.
class SpriteFileReader {
 public:
  SpriteFileReader(const SpriteBytes& bytes, std::string_view spritePath,
                   const SpriteSoundLoader& loadSound, SpriteFileData* out)
      : bytes_(bytes), spritePath_(spritePath), loadSound_(loadSound), out_(out) {}

  const char* Read() {
    if (const char* fault = ReadHeader()) return fault;
    size_t at = kSpriteHeaderSize;
    SpriteSectionOffsets offsets;
    if (out_->format.offsetTable) {
      if (!bytes_.Holds(at, kSpriteOffsetTableSize)) return kBeyondFile;
      // The offsets count from the start of the file, since they replace the cursor directly. The
      // table's first word is not read.
      offsets = {bytes_.U32(at + 4), bytes_.U32(at + 8), bytes_.U32(at + 12), bytes_.U32(at + 16),
                 bytes_.U32(at + 20)};
    }
    // Without the offset table each section follows the one before it.
    if (out_->format.offsetTable) at = offsets.textures;
    if (const char* fault = ReadTextures(&at)) return fault;
    if (out_->format.offsetTable) at = offsets.anchors;
    if (const char* fault = ReadAnchorLists(&at)) return fault;
    if (out_->format.offsetTable) at = offsets.parts;
    if (const char* fault = ReadParts(&at)) return fault;
    // Extensions can be reached only through the offset table, where an offset of 0 means the file
    // has none.
    if (out_->format.offsetTable && offsets.partExtensions != 0) {
      if (const char* fault = ReadPartExtensions(offsets.partExtensions)) return fault;
    }
    if (out_->format.offsetTable) at = offsets.animations;
    return ReadAnimations(at);
  }

 private:
  const char* ReadHeader() {
    if (!bytes_.Holds(0, kSpriteHeaderSize)) return "a file shorter than its header";
    if (!ReadSpriteFormat(bytes_.At(0), 4, &out_->format)) return "an unknown magic";
    out_->textureCount = bytes_.I16(4);
    out_->partCount = bytes_.I16(6);
    out_->anchorListCount = bytes_.I16(8);
    out_->animationCount = bytes_.I16(10);
    // The counts are signed words that the section readers cast to size_t, where a negative one
    // would turn into a huge number. They must be refused here, before any section is read.
    if (out_->textureCount < 0 || out_->textureCount > kSpriteMaxTextures)
      return "a texture count outside 0 to 256";
    if (out_->partCount < 0 || out_->anchorListCount < 0 || out_->animationCount < 0)
      return "a count below 0";
    return nullptr;
  }

  const char* ReadTextures(size_t* at) {
    const size_t count = static_cast<size_t>(out_->textureCount);
    if (!bytes_.HoldsRecords(*at, count, kSpriteTextureRecordSize)) return kBeyondFile;
    const std::string folder(spritePath_.substr(0, platform::LastComponentOffset(spritePath_)));
    for (size_t i = 0; i < count; ++i, *at += kSpriteTextureRecordSize) {
      std::string name;
      if (!ReadName(bytes_.At(*at), kSpriteTextureNameField, &name))
        return "a texture name without its terminator";
      // Checked before the name is joined to the sprite's folder, so a refused name adds no
      // texture.
      if (!IsRelativeDataName(name)) return "a texture name that is not relative to the sprite";
      SpriteTexture& texture = out_->textures.emplace_back();
      texture.path = folder + name;
      if (texture.path.size() >= kSpriteImagePathLimit) return "an image path over 260 bytes";
      texture.blendMode = bytes_.I32(*at + kSpriteTextureNameField);
    }
    return nullptr;
  }

  const char* ReadAnchorLists(size_t* at) {
    const size_t count = static_cast<size_t>(out_->anchorListCount);
    switch (out_->format.anchorLayout) {
      // The header's list count is ignored for this layout and the cursor stays put, so the parts
      // follow the textures directly.
      case SpriteAnchorLayout::kNone: return nullptr;
      case SpriteAnchorLayout::kFixedPairs: return ReadFixedPairs(count, at);
      case SpriteAnchorLayout::kCountedLists: return ReadCountedLists(count, at);
    }
    return nullptr;
  }

  // Two points a record; the list ends before the first end word.
  const char* ReadFixedPairs(size_t count, size_t* at) {
    if (!bytes_.HoldsRecords(*at, count, 8)) return kBeyondFile;
    for (size_t i = 0; i < count; ++i, *at += 8) {
      SpriteAnchorList& list = out_->anchorLists.emplace_back();
      for (size_t k = 0; k < 2; ++k) {
        const uint32_t word = bytes_.U32(*at + 4 * k);
        // The cursor still moves on by the full 8 bytes. An end word in first place gives an empty
        // list, and the second word is not looked at.
        if (word == kSpriteAnchorListEnd) break;
        list.push_back(AnchorPoint(word));
      }
    }
    return nullptr;
  }

  // Lists differ in length, so the section cannot be checked as a whole; each count and its points
  // are checked in turn. A list of 3 points takes 4 + 12 = 16 bytes.
  const char* ReadCountedLists(size_t count, size_t* at) {
    for (size_t i = 0; i < count; ++i) {
      if (!bytes_.Holds(*at, 4)) return kBeyondFile;
      const int32_t points = bytes_.I32(*at);
      *at += 4;
      if (points < 0) return "an anchor point count below 0";
      if (!bytes_.HoldsRecords(*at, static_cast<size_t>(points), 4)) return kBeyondFile;
      SpriteAnchorList& list = out_->anchorLists.emplace_back();
      for (int32_t k = 0; k < points; ++k, *at += 4) list.push_back(AnchorPoint(bytes_.U32(*at)));
    }
    return nullptr;
  }

  const char* ReadParts(size_t* at) {
    const size_t count = static_cast<size_t>(out_->partCount);
    if (!bytes_.HoldsRecords(*at, count, kSpritePartRecordSize)) return kBeyondFile;
    for (size_t i = 0; i < count; ++i, *at += kSpritePartRecordSize) {
      SpritePart& part = out_->parts.emplace_back();
      part.textureIndex = bytes_.U16(*at);
      // A part must name a texture of the table: drawing trusts the index.
      if (part.textureIndex >= out_->textureCount) return "a part naming a texture past the table";
      part.frame = bytes_.U16(*at + 2);
      part.left = bytes_.I16(*at + 4);
      part.top = bytes_.I16(*at + 6);
      // The file stores width and height, which become edges here: left 16 and width 32 give right
      // 48.
      part.right = part.left + bytes_.I16(*at + 8);
      part.bottom = part.top + bytes_.I16(*at + 10);
      part.offsetX = bytes_.I16(*at + 12);
      part.offsetY = bytes_.I16(*at + 14);
    }
    return nullptr;
  }

  // Takes the offset by value because this section lies outside the sequential walk and must not
  // move the caller's cursor.
  const char* ReadPartExtensions(size_t at) {
    if (!bytes_.Holds(at, 4)) return kBeyondFile;
    const int32_t count = bytes_.I32(at);
    at += 4;
    if (count < 0) return "a part extension count below 0";
    if (!bytes_.HoldsRecords(at, static_cast<size_t>(count), kSpritePartExtensionSize))
      return kBeyondFile;
    // The first part (in file order) of every frame number, -1 for none.
    std::vector<int32_t> firstPart(65536, -1);
    // Runs backward so that the earliest part of a frame is written last and stays.
    for (size_t i = out_->parts.size(); i-- > 0;)
      firstPart[out_->parts[i].frame] = static_cast<int32_t>(i);
    for (int32_t i = 0; i < count; ++i, at += kSpritePartExtensionSize) {
      const SpritePartExtension extension = ReadPartExtension(at);
      const int32_t first = firstPart[extension.frame];
      if (first < 0) continue;
      // The ordinal counts on from the frame's first part, which works for parts stored next to
      // each other. If frame 7 has parts 4 and 5, ordinal 1 reaches part 5; ordinal 2 reaches part
      // 6, whose frame differs, and is skipped. An extension without a matching part is not a
      // fault.
      const int64_t target = static_cast<int64_t>(first) + extension.ordinal;
      if (target < 0 || target >= static_cast<int64_t>(out_->parts.size())) continue;
      SpritePart& part = out_->parts[static_cast<size_t>(target)];
      if (part.frame != extension.frame) continue;
      part.rotationX = extension.rotationX;
      part.rotationY = extension.rotationY;
      part.rotationZ = extension.rotationZ;
      part.scaleX = extension.scaleX;
      part.scaleY = extension.scaleY;
      part.colourFactor = extension.colourFactor;
    }
    return nullptr;
  }

  SpritePartExtension ReadPartExtension(size_t at) const {
    SpritePartExtension extension;
    extension.frame = bytes_.U16(at);
    extension.ordinal = bytes_.I16(at + 2);
    extension.rotationX = bytes_.F32(at + 4);
    extension.rotationY = bytes_.F32(at + 8);
    extension.rotationZ = bytes_.F32(at + 12);
    extension.scaleX = bytes_.F32(at + 16);
    extension.scaleY = bytes_.F32(at + 20);
    extension.colourFactor = bytes_.F32(at + 24);
    return extension;
  }

  const char* ReadAnimations(size_t at) {
    const size_t count = static_cast<size_t>(out_->animationCount);
    if (!bytes_.HoldsRecords(at, count, kSpriteAnimationRecordSize)) return kBeyondFile;
    for (size_t i = 0; i < count; ++i, at += kSpriteAnimationRecordSize) {
      if (const char* fault = ReadAnimation(at)) return fault;
    }
    return nullptr;
  }

  const char* ReadAnimation(size_t at) {
    SpriteAnimation animation;
    if (!ReadName(bytes_.At(at), kSpriteAnimationNameField, &animation.name))
      return "an animation name without its terminator";
    // Offset and length are 16-bit, and the offset counts from the start of the file, so a text
    // has to begin within the first 64 KiB.
    const size_t textOffset = bytes_.U16(at + kSpriteAnimationNameField);
    const size_t textLength = bytes_.U16(at + kSpriteAnimationNameField + 2);
    if (!bytes_.Holds(textOffset, textLength))
      return "an animation text beyond the end of the file";
    // A view into the file's bytes, needed only until the text is compiled below.
    const std::string_view text(reinterpret_cast<const char*>(bytes_.At(textOffset)), textLength);

    // The record: its length word, the name with its zero padded to whole words, then the code.
    std::vector<uint16_t>& block = out_->animationBlock;
    const size_t start = block.size();
    // The division and the extra word always leave room for the zero: "run" takes 2 words, "walk"
    // takes 3.
    const size_t nameWords = animation.name.size() / 2 + 1;
    const size_t blockWords = kSpriteAnimationBlockBytes / 2;
    // Refusing equality as well keeps at least one word free, so the word limit given to the
    // compiler is never 0.
    if (start + 1 + nameWords >= blockWords) return kBlockTooLong;
    // Fills with zeros, which supplies the name's terminator and padding and holds the place of
    // the length word until the code's size is known.
    block.resize(start + 1 + nameWords, 0);
    std::memcpy(&block[start + 1], animation.name.data(), animation.name.size());
    // Kept as an index in words, since the block may move in memory as later animations are added.
    animation.codeStart = block.size();

    SpriteCompiledAnimation compiled;
    const size_t wordLimit = blockWords - block.size();
    if (const char* fault =
            CompileSpriteAnimation(text, out_->format.floatMoves, loadSound_, wordLimit, &compiled))
      return fault;
    block.insert(block.end(), compiled.code.begin(), compiled.code.end());
    // The length counts its own word: "run" with 5 words of code makes 1 + 2 + 5 = 8 words, stored
    // as 16.
    const size_t recordBytes = 2 * (block.size() - start);
    // The length must fit its 16-bit word, so the longest record is 32767 words, or 65534 bytes.
    if (recordBytes > 0xFFFF) return kBlockTooLong;
    block[start] = static_cast<uint16_t>(recordBytes);

    animation.nominalLength = compiled.nominalLength;
    // Must come before the move below, which gives up the animation's name.
    out_->animationLengths.emplace(animation.name, animation.nominalLength);
    out_->animations.push_back(std::move(animation));
    return nullptr;
  }

  // The bytes, the path and the loader are all borrowed and must outlive the reader.
  const SpriteBytes& bytes_;
  std::string_view spritePath_;
  const SpriteSoundLoader& loadSound_;
  SpriteFileData* out_;
};

}  // namespace

// The format is written only on success; a refused magic leaves the caller's value as it was.
bool ReadSpriteFormat(const uint8_t* magic, size_t size, SpriteFormat* format) {
  if (size < 4) return false;
  const bool floatMoves = std::memcmp(magic, "SPX", 3) == 0;
  if (!floatMoves && std::memcmp(magic, "SPA", 3) != 0) return false;
  const char version = static_cast<char>(magic[3]);
  SpriteFormat read;
  read.floatMoves = floatMoves;
  switch (version) {
    // Version 0 exists only with "SPX" and version 2 only with "SPA", so "SPA0" and "SPX2" are
    // refused. Both keep the default anchor layout of SpriteFormat.
    case '0':
      if (!floatMoves) return false;
      break;
    case '2':
      if (floatMoves) return false;
      break;
    case '3': read.anchorLayout = SpriteAnchorLayout::kFixedPairs; break;
    case '4': read.anchorLayout = SpriteAnchorLayout::kCountedLists; break;
    // Same anchor lists as version 4 plus the offset table, which makes this the only version that
    // can carry part extensions.
    case '5':
      read.anchorLayout = SpriteAnchorLayout::kCountedLists;
      read.offsetTable = true;
      break;
    default: return false;
  }
  *format = read;
  return true;
}

// The data is needed only during the call, since names are copied and texts compiled. The sound
// loader may be called while animations are read, so sounds can already be loaded when a later
// animation causes a fault.
const char* ParseSpriteFile(const uint8_t* data, size_t size, std::string_view spritePath,
                            const SpriteSoundLoader& loadSound, SpriteFileData* out) {
  const SpriteBytes bytes(data, size);
  return SpriteFileReader(bytes, spritePath, loadSound, out).Read();
}
