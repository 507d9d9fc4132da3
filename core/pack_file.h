// `_CFile`: the thin file object the pack reads its volumes through, shaped like the system's
// handle calls (32-bit positions with an optional high part, the last system error kept).
#pragma once

#include <cstdint>

#include "platform/fs/file.h"

class _CFile {
 public:
  using Access = platform::File::Access;
  using Disposition = platform::File::Disposition;
  using Hint = platform::File::Hint;
  using From = platform::File::From;

  _CFile() = default;
  ~_CFile() { Close(); }
  _CFile(const _CFile&) = delete;
  _CFile& operator=(const _CFile&) = delete;

  // Closes a handle still open, creates the missing folders of the path, then opens the file.
  // The share mode is accepted for the callers' sake; Linux files are always shared.
  virtual bool Open(const char* path, Access access, uint32_t shareMode, Disposition disposition,
                    Hint hint);
  virtual void Close();
  virtual bool Read(void* buffer, uint32_t n, uint32_t* got);
  // A null buffer writes nothing and succeeds.
  virtual bool Write(const void* buffer, uint32_t n, uint32_t* written);
  // The distance is `high`:`low`, or `low` sign-extended when `high` is null.
  virtual bool Seek(uint32_t low, From from, const int32_t* high);
  // Low 32 bits of the position (0xFFFFFFFF on failure); the high part goes to `high`.
  virtual uint32_t Tell(uint32_t* high);
  virtual uint32_t GetSize(uint32_t* high);
  virtual bool IsOpen();

  uint32_t LastError() const { return last_error_; }

 private:
  platform::File file_;
  uint32_t last_error_ = 0;
};
