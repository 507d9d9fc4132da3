// The volume writer: the table of contents depth first, each folder's record followed by its
// children, then the header, the packed table and the data area.
#include "tools/pak/pak_writer.h"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

namespace pak {
namespace {

// The integers are written byte by byte, low byte first, so the volume does not depend on the byte
// order of the machine that builds it.
void PutU16(std::string* out, uint16_t v) {
  out->push_back(static_cast<char>(v & 0xFF));
  out->push_back(static_cast<char>(v >> 8));
}
void PutU32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU64(std::string* out, uint64_t v) {
  PutU32(out, static_cast<uint32_t>(v));
  PutU32(out, static_cast<uint32_t>(v >> 32));
}

// A record is 52 fixed bytes (three 64-bit numbers, the attributes, three times) followed by the
// name and its NUL. "a.txt" therefore takes 58 bytes, and the next record can be found only by
// reading past the name.
void PutRecord(std::string* toc, const Entry& entry, uint64_t offset, uint64_t size,
               uint64_t packedSize) {
  PutU64(toc, offset);
  PutU64(toc, size);
  PutU64(toc, packedSize);
  PutU32(toc, entry.attributes ? entry.attributes : (entry.folder ? 0x10u : 0x20u));
  PutU64(toc, entry.creation_time);
  PutU64(toc, entry.last_access_time);
  PutU64(toc, entry.last_write_time);
  toc->append(entry.name);
  toc->push_back('\0');
}

void AddEntries(const std::vector<Entry>& entries, int level, std::string* toc, std::string* data) {
  for (const Entry& entry : entries) {
    if (entry.folder) {
      // A folder has no data, so its size field carries the number of its direct children. That
      // count is what tells a reader where the folder's records end, since nothing else closes it.
      PutRecord(toc, entry, 0, entry.children.size(), 0);
      AddEntries(entry.children, level, toc, data);
      continue;
    }
    const std::string packed = RawDeflate(entry.contents, level);
    // The offset is the length of the data before this stream is appended, so the record has to
    // come first. If the first file packs to 10 bytes, it gets offset 0 and the second gets 10.
    PutRecord(toc, entry, data->size(), entry.contents.size(), packed.size());
    data->append(packed);
  }
}

}  // namespace

Entry MakeFile(std::string name, std::string contents, uint64_t lastWriteTime) {
  Entry entry;
  entry.name = std::move(name);
  entry.contents = std::move(contents);
  entry.last_write_time = lastWriteTime;
  return entry;
}

Entry MakeFolder(std::string name, std::vector<Entry> children) {
  Entry entry;
  entry.name = std::move(name);
  entry.folder = true;
  entry.children = std::move(children);
  return entry;
}

std::string RawDeflate(const std::string& bytes, int level) {
  z_stream stream{};
  // Negative window bits ask zlib for a raw stream, without its header and checksum.
  if (deflateInit2(&stream, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  // deflateBound needs the initialised stream. A buffer of that size lets a single deflate call
  // with Z_FINISH complete the stream.
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int code = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  // Thrown only after deflateEnd, so the stream's memory is released on this path too.
  if (code != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return out;
}

// Offsets count from the start of `data`, so a string that already holds bytes shifts them all.
std::string BuildToc(const std::vector<Entry>& root, int level, std::string* data) {
  std::string toc;
  AddEntries(root, level, &toc, data);
  return toc;
}

std::string WrapToc(const std::string& toc, uint32_t rootCount, const std::string& data,
                    int level) {
  const std::string packedToc = RawDeflate(toc, level);
  std::string volume = "PAK";
  volume.push_back('\0');
  // The signature, four 16-bit fields and one 32-bit field make the 16 header bytes. The six
  // 32-bit fields from the next size on make 24, so the packed table starts at byte 40 and the
  // data area right after it.
  PutU16(&volume, 16);  // header size
  PutU16(&volume, 0);
  PutU16(&volume, 0);
  PutU16(&volume, 0);
  PutU32(&volume, 0);
  PutU32(&volume, 24);  // table-of-contents header size
  PutU32(&volume, 0);
  PutU32(&volume, rootCount);
  PutU32(&volume, static_cast<uint32_t>(toc.size()));
  PutU32(&volume, static_cast<uint32_t>(packedToc.size()));
  PutU32(&volume, 0);
  volume += packedToc;
  volume += data;
  return volume;
}

std::string BuildVolume(const std::vector<Entry>& root, int level) {
  std::string data;
  // This has to run before WrapToc, because it also fills `data`.
  const std::string toc = BuildToc(root, level, &data);
  return WrapToc(toc, static_cast<uint32_t>(root.size()), data, level);
}

bool WriteDiskFile(const std::string& diskPath, const std::string& bytes) {
  std::ofstream out(diskPath, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write that fails only then still shows in the returned state.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace pak
