// `_CFile`: the system's handle calls over platform::File, with 32-bit positions split in two
// parts and the last system error kept.
#include "core/pack_file.h"

#include <string_view>

// Each call goes to the platform file, and a failing one copies that file's error into
// last_error_. Success does not clear it, so the value is meaningful only right after a failure.
// Open must come before reads, writes and seeks, and drops the previous file even when the new
// open then fails.
bool _CFile::Open(const char* path, Access access, uint32_t shareMode, Disposition disposition,
                  Hint hint) {
  Close();
  const std::string_view folder = platform::FolderOf(path);
  // A folder that cannot be made shows up as the open's own error.
  if (!folder.empty()) platform::CreateFolders(folder);
  if (!file_.Open(path, access, disposition, hint)) {
    last_error_ = file_.LastError();
    return false;
  }
  return true;
}

void _CFile::Close() { file_.Close(); }

bool _CFile::Read(void* buffer, uint32_t n, uint32_t* got) {
  // Counting into a local lets callers pass a null got, and a failed read still reports its count.
  uint32_t count = 0;
  const bool ok = file_.Read(buffer, n, &count);
  if (got) *got = count;
  if (!ok) last_error_ = file_.LastError();
  return ok;
}

bool _CFile::Write(const void* buffer, uint32_t n, uint32_t* written) {
  if (!buffer) {
    if (written) *written = 0;
    return true;
  }
  uint32_t count = 0;
  const bool ok = file_.Write(buffer, n, &count);
  if (written) *written = count;
  if (!ok) last_error_ = file_.LastError();
  return ok;
}

bool _CFile::Seek(uint32_t low, From from, const int32_t* high) {
  // With high pointing to 1, low 5 gives 4294967301. Low 0xFFFFFFFF means -1 when high is null,
  // but 4294967295 when it points to 0.
  const int64_t distance =
      high ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*high)) << 32) | low)
           : static_cast<int64_t>(static_cast<int32_t>(low));
  if (!file_.Seek(distance, from)) {
    last_error_ = file_.LastError();
    return false;
  }
  return true;
}

uint32_t _CFile::Tell(uint32_t* high) {
  const int64_t position = file_.Tell();
  if (position < 0) {
    last_error_ = file_.LastError();
    return 0xFFFFFFFF;
  }
  if (high) *high = static_cast<uint32_t>(static_cast<uint64_t>(position) >> 32);
  return static_cast<uint32_t>(position);
}

uint32_t _CFile::GetSize(uint32_t* high) {
  const int64_t size = file_.Size();
  if (size < 0) {
    last_error_ = file_.LastError();
    return 0xFFFFFFFF;
  }
  // On failure high stays unwritten; 4294967301 bytes give high 1 and return 5.
  if (high) *high = static_cast<uint32_t>(static_cast<uint64_t>(size) >> 32);
  return static_cast<uint32_t>(size);
}

bool _CFile::IsOpen() { return file_.IsOpen(); }
