// The block compression of model files, inflated through zlib block by block; each block's sizes
// are checked against the bytes held and the total the file announces.
#include "platform/d3dx/xfile/x_mszip.h"

#include <zlib.h>

#include <algorithm>

#include "platform/d3dx/xfile/x_file.h"

namespace platform::xfile {
namespace {

constexpr size_t kHeaderBytes = 16;
constexpr size_t kMaxBlockBytes = 32768;  // a deflate window: no block inflates to more

uint32_t U16At(const uint8_t* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); }

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// Inflates one raw deflate block to exactly `expected` bytes appended to out; the dictionary is
// the tail of what out held before.
bool InflateBlock(const uint8_t* src, size_t srcSize, size_t expected, size_t dictionaryBytes,
                  std::vector<uint8_t>* out) {
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  const size_t before = out->size();
  if (dictionaryBytes > 0 && inflateSetDictionary(&z, out->data() + before - dictionaryBytes,
                                                  static_cast<uInt>(dictionaryBytes)) != Z_OK) {
    inflateEnd(&z);
    return false;
  }
  out->resize(before + expected);
  z.next_in = const_cast<Bytef*>(src);
  z.avail_in = static_cast<uInt>(srcSize);
  z.next_out = out->data() + before;
  z.avail_out = static_cast<uInt>(expected);
  const int rc = inflate(&z, Z_FINISH);
  const bool whole = rc == Z_STREAM_END && z.avail_out == 0;
  inflateEnd(&z);
  if (!whole) out->resize(before);
  return whole;
}

}  // namespace

bool InflateMsZip(const uint8_t* data, size_t size, std::vector<uint8_t>* out, std::string* error) {
  out->clear();
  if (size < 4) return Fail(error, "compressed file has no inflated size");
  const uint32_t total = static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
                         (static_cast<uint32_t>(data[2]) << 16) |
                         (static_cast<uint32_t>(data[3]) << 24);
  // The announced size counts the file's 16-byte header; a size of the body alone is taken too,
  // since it names the same data.
  if (total > kMaxDecompressedBytes + kHeaderBytes)
    return Fail(error, "compressed file announces an impossible size");
  const size_t limit = total;
  size_t pos = 4;
  while (pos < size) {
    if (size - pos < 6) return Fail(error, "compressed block header is cut off");
    const size_t inflated = U16At(data + pos);
    const size_t packed = U16At(data + pos + 2);
    pos += 4;
    // The packed size counts the "CK" signature and the deflate data after it.
    if (packed < 2 || packed > size - pos)
      return Fail(error, "compressed block is longer than the file");
    if (data[pos] != 'C' || data[pos + 1] != 'K')
      return Fail(error, "compressed block lacks its signature");
    if (inflated == 0 || inflated > kMaxBlockBytes || inflated > limit - out->size())
      return Fail(error, "compressed block inflates beyond the announced size");
    const size_t dictionary = std::min(out->size(), kMaxBlockBytes);
    if (!InflateBlock(data + pos + 2, packed - 2, inflated, dictionary, out))
      return Fail(error, "compressed block does not inflate to its size");
    pos += packed;
  }
  if (out->size() + kHeaderBytes != total && out->size() != total)
    return Fail(error, "compressed file does not hold the size it announces");
  return true;
}

}  // namespace platform::xfile
