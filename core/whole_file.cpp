// Whole-file access by game path: a loose file beside the program wins over the packs, so that a
// single file can be replaced without rebuilding a volume.
#include "core/whole_file.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "core/log.h"
#include "core/log_once.h"
#include "core/pack.h"
#include "platform/fs/file.h"
#include "platform/fs/file_search.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "platform/win32/debug_output.h"

namespace {

bool WholeFileHasWildcard(const std::string& path) {
  return path.find_first_of("*?", platform::LastComponentOffset(path)) != std::string::npos;
}

void FillFromDisk(FileInfo* info, std::string name, const platform::FileFacts& facts) {
  info->name = std::move(name);
  info->size = facts.size;
  info->attributes = facts.attributes;
  info->creation_time = facts.creation_time;
  info->last_access_time = facts.last_access_time;
  info->last_write_time = facts.last_write_time;
  info->pack_entry = nullptr;
}

// The disk search: a plain name by its facts, a pattern by its first match.
bool FindOnDisk(const std::string& fullPath, FileInfo* info) {
  if (!WholeFileHasWildcard(fullPath)) {
    // Most packed files have no loose copy: their miss is told by the folder listing alone.
    if (platform::IsAbsentOnDisk(fullPath)) return false;
    platform::FileFacts facts;
    if (!platform::GetFileFacts(fullPath, &facts)) return false;
    if (info != nullptr) FillFromDisk(info, fullPath, facts);
    return true;
  }
  platform::FileSearch search;
  platform::FoundFile found;
  if (!search.First(fullPath, &found)) return false;
  if (info != nullptr)
    FillFromDisk(info, fullPath.substr(0, platform::LastComponentOffset(fullPath)) + found.name,
                 found.facts);
  return true;
}

// A block holds at most 4 GiB - 1 bytes: a bigger file is only readable in part, with a limit.
constexpr uint64_t kLargestWholeRead = UINT32_MAX;

// Reads up to n bytes of an open file; the count is what the file held.
bool ReadOpenedFile(platform::File& file, unsigned char* buffer, uint32_t n, uint32_t* count) {
  uint32_t total = 0;
  while (total < n) {
    uint32_t got = 0;
    if (!file.Read(buffer + total, n - total, &got)) return false;
    if (got == 0) break;
    total += got;
  }
  *count = total;
  return true;
}

// Reads up to n bytes from the start of a disk file; the count is what the file held.
bool ReadFromDisk(const std::string& fullPath, unsigned char* buffer, uint32_t n, uint32_t* count) {
  platform::File file;
  if (!file.Open(fullPath, platform::File::Access::Read, platform::File::Disposition::OpenExisting,
                 platform::File::Hint::Sequential)) {
    return false;
  }
  return ReadOpenedFile(file, buffer, n, count);
}

}  // namespace

bool FileExists(FileInfo* info, const char* path, int* inPack) {
  const std::string fullPath =
      platform::IsRelativeGamePath(path) ? platform::GetProgramFolder() + path : std::string(path);
  if (FindOnDisk(fullPath, info)) {
    if (inPack != nullptr) *inPack = 0;
    return true;
  }

  // The pack is asked with the path as given: it strips the program folder itself.
  FileInfo local;
  const bool found = ThePack().Find(info != nullptr ? info : &local, path);
  // Only a file the pack really holds is reported as in the pack.
  if (inPack != nullptr) *inPack = found ? 1 : 0;
  return found;
}

FileBlock ReadWholeFile(uint32_t limit, const char* path, uint32_t* size) {
  FoundWholeFile file;
  uint32_t n = 0;
  if (!FindWholeFile(path, &file) || !WholeFileReadSize(file, limit, &n)) return nullptr;
  FileBlock block = AllocateBlock(n);
  if (!block) return nullptr;
  uint32_t count = 0;
  if (!ReadFoundWholeFile(file, block.get(), n, &count)) return nullptr;
  if (size != nullptr) *size = count;
  return block;
}

bool FindWholeFile(const char* path, FoundWholeFile* file) {
  if (FileExists(&file->info, path, &file->inPack)) {
    file->path = path;
    return true;
  }
  // A file looked for every frame is reported once.
  if (FirstTimeOf(std::string("missing file: ") + path))
    OutputDebugStringA((std::string(path) + " is not found.\r\n").c_str());
  return false;
}

bool WholeFileReadSize(const FoundWholeFile& file, uint32_t limit, uint32_t* n) {
  if (limit == 0 && file.info.size > kLargestWholeRead) return false;
  *n = limit == 0 ? static_cast<uint32_t>(file.info.size)
                  : static_cast<uint32_t>(std::min<uint64_t>(limit, file.info.size));
  return true;
}

bool ReadFoundWholeFile(const FoundWholeFile& file, unsigned char* buffer, uint32_t n,
                        uint32_t* count) {
  if (!file.inPack) return ReadFromDisk(file.info.name, buffer, n, count);
  // A stream that yields too few bytes fails in the pack; one that runs on past the stated size
  // (or ends short of it) is refused here when the whole file was asked for.
  bool endsAtSize = false;
  if (!ThePack().ReadFound(file.info, buffer, n, count, &endsAtSize)) return false;
  if (n == file.info.size && !endsAtSize) {
    LogPrintf("ReadWholeFile: bad data \"%s\"", file.path.c_str());
    return false;
  }
  return true;
}

bool ReadOpenedWholeFile(platform::File& file, std::vector<uint8_t>* bytes) {
  const int64_t size = file.Size();
  if (size < 0 || static_cast<uint64_t>(size) > kLargestWholeRead) return false;
  bytes->resize(static_cast<size_t>(size));
  uint32_t count = 0;
  if (!ReadOpenedFile(file, bytes->data(), static_cast<uint32_t>(size), &count)) return false;
  bytes->resize(count);
  return true;
}

bool WriteWholeFile(const char* path, const void* data, uint32_t size) {
  uint32_t error = 0;
  if (platform::WriteFileAtomically(path, data, data != nullptr ? size : 0, &error)) return true;
  LogPrintf("WriteWholeFile: cannot write \"%s\" (error %u)", path, error);
  return false;
}
