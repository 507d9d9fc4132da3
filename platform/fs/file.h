// Files on disk named by game paths, with the system error codes the game reports and the file
// facts (size, attributes, times as 100 ns units since 1601) it compares.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// System error codes, numbered as the game's logs and data expect them.
enum : uint32_t {
  kErrorSuccess = 0,
  kErrorFileNotFound = 2,
  kErrorPathNotFound = 3,
  kErrorTooManyOpenFiles = 4,
  kErrorAccessDenied = 5,
  kErrorInvalidHandle = 6,
  kErrorBadFormat = 11,
  kErrorOutOfMemory = 14,
  kErrorHandleEof = 38,
  kErrorFileExists = 80,
  kErrorInvalidParameter = 87,
  kErrorDiskFull = 112,
  kErrorNegativeSeek = 131,
  kErrorAlreadyExists = 183,
  kErrorFilenameTooLong = 206,
  kErrorGeneric = 31,  // a device attached to the system is not functioning
};
uint32_t ErrorFromErrno(int error);

// File attribute bits.
enum : uint32_t {
  kAttributeReadOnly = 0x1,
  kAttributeHidden = 0x2,
  kAttributeDirectory = 0x10,
  kAttributeArchive = 0x20,
  kAttributeNormal = 0x80,
};

struct FileFacts {
  uint64_t size = 0;
  uint32_t attributes = 0;
  uint64_t creation_time = 0;  // 100 ns units since 1601-01-01
  uint64_t last_access_time = 0;
  uint64_t last_write_time = 0;
};

// The facts of a file or folder, or false (and the error) when it does not exist.
bool GetFileFacts(std::string_view gamePath, FileFacts* facts, uint32_t* error = nullptr);

// The same for a disk path (UTF-8), for the file layer's own use.
bool GetDiskFileFacts(const std::string& diskPath, FileFacts* facts, uint32_t* error = nullptr);

// A Unix time as 100 ns units since 1601-01-01 (0 for times before then).
uint64_t FileTimeFromUnix(int64_t seconds, int64_t nanoseconds);

// Creates every missing folder of a folder path. False when one cannot be made.
bool CreateFolders(std::string_view gameFolderPath);

// The folder part of a path: everything before the last backslash (empty when there is none).
std::string_view FolderOf(std::string_view gamePath);

class File {
 public:
  enum class Access { Read, Write, ReadWrite };
  // ReplacePrivate: as CreateAlways, but the file is its user's alone (mode 0600) and a link or
  // anything but a regular file at the path is refused, never followed.
  enum class Disposition { OpenExisting, CreateAlways, OpenAlways, ReplacePrivate };
  // WriteThrough: every write reaches the disk before it returns.
  enum class Hint { Normal, Sequential, RandomAccess, WriteThrough };
  enum class From { Begin, Current, End };

  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Closes a file still open, then opens. Failure keeps the error in LastError().
  bool Open(std::string_view gamePath, Access access, Disposition disposition,
            Hint hint = Hint::Normal);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // Reads up to n bytes; a short count at the end of the file is a success.
  bool Read(void* buffer, uint32_t n, uint32_t* got);
  bool Write(const void* buffer, uint32_t n, uint32_t* written);
  bool Seek(int64_t distance, From from);
  int64_t Tell();  // -1 on failure
  int64_t Size();  // -1 on failure
  uint32_t LastError() const { return last_error_; }

 private:
  int fd_ = -1;
  uint32_t last_error_ = 0;
};

// Deletes a file. False (and the error) when it cannot be deleted.
bool DeleteFile(std::string_view gamePath, uint32_t* error = nullptr);

// Writes a whole file so that a crash never leaves half of it: the bytes go to a new file beside it,
// which is synced and renamed over the old one. Missing folders are created. A last-write time
// other than 0 (100 ns units since 1601) is given to the new file before it takes the old one's
// place.
bool WriteFileAtomically(std::string_view gamePath, const void* data, size_t n,
                         uint32_t* error = nullptr, uint64_t lastWriteTime = 0);

// Copies a file the same way, the copy keeping the source's last-write time. The error is 2 when
// the source is missing.
bool CopyFileAtomically(std::string_view sourceGamePath, std::string_view targetGamePath,
                        uint32_t* error = nullptr);

// Sets the attributes a file on this system can keep: kAttributeReadOnly takes the write
// permissions away, anything else (kAttributeNormal) gives the owner write permission back.
bool SetFileAttributes(std::string_view gamePath, uint32_t attributes, uint32_t* error = nullptr);

}  // namespace platform
