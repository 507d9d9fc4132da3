// Builds "*.pak" volumes from a tree of folders and files: CP932 names, chosen attributes and
// file times, every file and the table of contents as raw deflate streams.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pak {

struct Entry {
  std::string name;  // CP932 bytes, one path component
  bool folder = false;
  std::string contents;        // files only
  uint32_t attributes = 0;     // 0: 0x10 for a folder, 0x20 for a file
  uint64_t creation_time = 0;  // 100 ns units since 1601-01-01
  uint64_t last_access_time = 0;
  uint64_t last_write_time = 0;
  std::vector<Entry> children;  // folders only
};

Entry MakeFile(std::string name, std::string contents, uint64_t lastWriteTime = 0);
Entry MakeFolder(std::string name, std::vector<Entry> children);

// The bytes of the unpacked table of contents for the tree; each file's data offset and packed
// size are those of its stream in `data`, which receives the packed contents in table order.
std::string BuildToc(const std::vector<Entry>& root, int level, std::string* data);

// A whole volume around an unpacked table of contents and its data area.
std::string WrapToc(const std::string& toc, uint32_t rootCount, const std::string& data,
                    int level = 9);

// A whole volume in memory; level 9 or 6 (any zlib level is taken).
std::string BuildVolume(const std::vector<Entry>& root, int level = 9);

// Writes bytes to a file named by its disk path; false when it cannot be written.
bool WriteDiskFile(const std::string& diskPath, const std::string& bytes);

// Raw deflate of the bytes (no zlib header or trailer).
std::string RawDeflate(const std::string& bytes, int level);

}  // namespace pak
