// Files on disk behind game paths: POSIX descriptors, the game's error numbers, file facts from
// statx, and whole-file writes that a crash cannot leave half done.
#include "platform/fs/file.h"
#include "platform/fs/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/fs/file_faults.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"

namespace platform {

// Several errno values share one game error, so the mapping cannot be reversed. Values not listed
// become kErrorGeneric.
uint32_t ErrorFromErrno(int error) {
  switch (error) {
    case 0: return kErrorSuccess;
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR: return kErrorPathNotFound;
    case EMFILE:
    case ENFILE: return kErrorTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kErrorAccessDenied;
    case EBADF: return kErrorInvalidHandle;
    case ENOMEM: return kErrorOutOfMemory;
    case EEXIST: return kErrorFileExists;
    case EINVAL: return kErrorInvalidParameter;
    case ENOSPC:
    case EDQUOT: return kErrorDiskFull;
    case ENAMETOOLONG: return kErrorFilenameTooLong;
    default: return kErrorGeneric;
  }
}

uint64_t FileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
  constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
  const int64_t since1601 = seconds + kSecondsFrom1601To1970;
  // Tested while still signed: a negative count cast to unsigned would become a huge time.
  if (since1601 < 0) return 0;
  // Unix time 0 with 1500 ns gives 11644473600 x 10,000,000 + 15 = 116444736000000015; nanoseconds
  // below a full 100 are dropped.
  return static_cast<uint64_t>(since1601) * 10'000'000 + static_cast<uint64_t>(nanoseconds) / 100;
}

namespace {

void SetError(uint32_t* error, uint32_t value) {
  if (error) *error = value;
}

bool IsHiddenName(const std::string& diskPath) {
  const size_t slash = diskPath.find_last_of('/');
  const std::string_view name = slash == std::string::npos
                                    ? std::string_view(diskPath)
                                    : std::string_view(diskPath).substr(slash + 1);
  // The size test leaves out "." and the last test "..", so ".cfg" is hidden while the two folder
  // entries are not.
  return name.size() > 1 && name[0] == '.' && name != "..";
}

uint32_t AttributesOf(const std::string& diskPath, mode_t mode) {
  uint32_t attributes = S_ISDIR(mode) ? kAttributeDirectory : kAttributeArchive;
  // Read-only is judged by the owner's write bit alone, whoever runs the game; SetFileAttributes
  // sets and clears the same bit.
  if (!(mode & S_IWUSR)) attributes |= kAttributeReadOnly;
  if (IsHiddenName(diskPath)) attributes |= kAttributeHidden;
  return attributes;
}

}  // namespace

bool GetDiskFileFacts(const std::string& diskPath, FileFacts* facts, uint32_t* error) {
  struct statx st {};
  // With no flags, statx follows links, so the facts are those of the file a link names. On
  // failure *facts is left as it was.
  if (statx(AT_FDCWD, diskPath.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) {
    SetError(error, ErrorFromErrno(errno));
    return false;
  }
  FileFacts out;
  out.size = S_ISDIR(st.stx_mode) ? 0 : st.stx_size;
  out.attributes = AttributesOf(diskPath, st.stx_mode);
  out.last_access_time = FileTimeFromUnix(st.stx_atime.tv_sec, st.stx_atime.tv_nsec);
  out.last_write_time = FileTimeFromUnix(st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec);
  // Creation is the earliest time known: the birth time where the file system keeps one.
  out.creation_time = out.last_write_time;
  // The mask tells whether the file system supplied a birth time; without the bit the field means
  // nothing. A file given an old write time by WriteFileAtomically was born later than that, and
  // then the write time stays as its creation time.
  if (st.stx_mask & STATX_BTIME) {
    const uint64_t birth = FileTimeFromUnix(st.stx_btime.tv_sec, st.stx_btime.tv_nsec);
    if (birth < out.creation_time) out.creation_time = birth;
  }
  if (facts) *facts = out;
  SetError(error, kErrorSuccess);
  return true;
}

bool GetFileFacts(std::string_view gamePath, FileFacts* facts, uint32_t* error) {
  return GetDiskFileFacts(ToDiskPath(gamePath), facts, error);
}

namespace {

bool MakeDiskFolders(const std::string& disk) {
  // Makes each prefix in turn, parents first: "/a/b" gives "/a", then "/a/b". The search starts at
  // 1 to skip a root slash, and at npos substr returns the whole path for the last round.
  for (size_t slash = disk.find('/', 1);; slash = disk.find('/', slash + 1)) {
    const std::string prefix = disk.substr(0, slash);
    if (!prefix.empty() && mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat st {};
  // mkdir reports EEXIST for a plain file as well as for a folder, so the finished path is checked
  // once more.
  if (stat(disk.c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) return true;
  errno = ENOTDIR;  // a file stands where a folder should be
  return false;
}

}  // namespace

bool CreateFolders(std::string_view gameFolderPath) {
  if (gameFolderPath.empty()) return true;
  // Trailing slashes are dropped so the last folder is not tried twice; a lone "/" stays.
  std::string disk = ToDiskPath(gameFolderPath);
  while (disk.size() > 1 && disk.back() == '/') disk.pop_back();
  return MakeDiskFolders(disk);
}

std::string_view FolderOf(std::string_view gamePath) {
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < gamePath.size();) {
    if (gamePath[i] == '\\') last = i;
    // In code page 932 the second byte of a character can equal the backslash, as in 0x95 0x5C, so
    // a lead byte is skipped together with its partner. A lead byte at the very end counts as a
    // single byte.
    i += IsDBCSLeadByte(static_cast<unsigned char>(gamePath[i])) && i + 1 < gamePath.size() ? 2 : 1;
  }
  // The result is a view into gamePath and lives no longer than that text. The backslash itself is
  // left out: "save\a.dat" gives "save".
  return last == std::string_view::npos ? std::string_view() : gamePath.substr(0, last);
}

File::~File() { Close(); }

bool File::Open(std::string_view gamePath, Access access, Disposition disposition, Hint hint) {
  Close();
  int flags = O_CLOEXEC;
  flags |= access == Access::Read ? O_RDONLY : (access == Access::Write ? O_WRONLY : O_RDWR);
  if (disposition == Disposition::CreateAlways) flags |= O_CREAT | O_TRUNC;
  if (disposition == Disposition::OpenAlways) flags |= O_CREAT;
  const bool private_file = disposition == Disposition::ReplacePrivate;
  // O_NOFOLLOW makes a link at the path fail the open, and O_NONBLOCK keeps the open from waiting
  // on a pipe before its type can be checked.
  if (private_file) flags |= O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK;
  if (hint == Hint::WriteThrough) flags |= O_DSYNC;
  const std::string disk = ToDiskPath(gamePath);
  // The mode applies just to a file created here and is cut by the umask; an existing file keeps
  // its own, which is why a private file also gets fchmod below.
  const int fd = ::open(disk.c_str(), flags, private_file ? 0600 : 0666);
  if (fd < 0) {
    last_error_ = ErrorFromErrno(errno);
    return false;
  }
  struct stat st {};
  // If fstat fails, an ordinary open goes on, but a private one is refused because its type is
  // unknown.
  const bool stated = fstat(fd, &st) == 0;
  // A folder is no file to read; a private file must be a regular file we can keep to ourselves.
  if ((stated && S_ISDIR(st.st_mode)) ||
      (private_file && (!stated || !S_ISREG(st.st_mode) || fchmod(fd, 0600) != 0))) {
    ::close(fd);
    last_error_ = kErrorAccessDenied;
    return false;
  }
  // Non-blocking mode was needed for the open alone; the other status flags are kept.
  if (private_file) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // This is advice to the kernel, so its result is ignored and cannot fail the open. Length 0
  // means up to the end of the file.
  if (hint == Hint::Sequential || hint == Hint::RandomAccess)
    posix_fadvise(fd, 0, 0, hint == Hint::Sequential ? POSIX_FADV_SEQUENTIAL : POSIX_FADV_RANDOM);
  // Set after the checks have passed, so a failed Open leaves the object closed.
  fd_ = fd;
  last_error_ = kErrorSuccess;
  return true;
}

void File::Close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

bool File::Read(void* buffer, uint32_t n, uint32_t* got) {
  uint32_t total = 0;
  if (got) *got = 0;
  if (fd_ < 0) {
    last_error_ = kErrorInvalidHandle;
    return false;
  }
  // One read may return fewer bytes than asked, so the loop runs until n bytes are in or read
  // returns 0 at the end of the file. A signal before any data came (EINTR) just repeats the call.
  while (total < n) {
    const ssize_t r = ::read(fd_, static_cast<char*>(buffer) + total, n - total);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      last_error_ = ErrorFromErrno(errno);
      // Bytes read before the error are still reported, and the file position has moved past them.
      if (got) *got = total;
      return false;
    }
    if (r == 0) break;
    total += static_cast<uint32_t>(r);
  }
  if (got) *got = total;
  return true;
}

bool File::Write(const void* buffer, uint32_t n, uint32_t* written) {
  uint32_t total = 0;
  if (written) *written = 0;
  if (fd_ < 0) {
    last_error_ = kErrorInvalidHandle;
    return false;
  }
  // A null buffer writes nothing and succeeds with a count of 0, whatever n is.
  if (!buffer) return true;
  while (total < n) {
    const ssize_t w = ::write(fd_, static_cast<const char*>(buffer) + total, n - total);
    if (w < 0 && errno == EINTR) continue;
    // A return of 0 is treated as a full disk; repeating the call could loop forever.
    if (w <= 0) {
      last_error_ = w < 0 ? ErrorFromErrno(errno) : kErrorDiskFull;
      if (written) *written = total;
      return false;
    }
    total += static_cast<uint32_t>(w);
  }
  if (written) *written = total;
  return true;
}

bool File::Seek(int64_t distance, From from) {
  if (fd_ < 0) {
    last_error_ = kErrorInvalidHandle;
    return false;
  }
  const int whence = from == From::Begin ? SEEK_SET : (from == From::Current ? SEEK_CUR : SEEK_END);
  if (::lseek(fd_, distance, whence) < 0) {
    // whence is one of three valid values here, so EINVAL points to the resulting offset, such as
    // one before the start of the file.
    last_error_ = errno == EINVAL ? kErrorNegativeSeek : ErrorFromErrno(errno);
    return false;
  }
  return true;
}

int64_t File::Tell() {
  if (fd_ < 0) {
    last_error_ = kErrorInvalidHandle;
    return -1;
  }
  const off_t position = ::lseek(fd_, 0, SEEK_CUR);
  if (position < 0) last_error_ = ErrorFromErrno(errno);
  return position < 0 ? -1 : position;
}

int64_t File::Size() {
  struct stat st {};
  if (fd_ < 0) {
    last_error_ = kErrorInvalidHandle;
    return -1;
  }
  // fstat gives the size without moving the file position, as seeking to the end would.
  if (fstat(fd_, &st) != 0) {
    last_error_ = ErrorFromErrno(errno);
    return -1;
  }
  return st.st_size;
}

namespace {

// The process's umask, read without changing it (umask() would race with other threads).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The value is octal text after the six characters of the label: "Umask: 0022" yields 022, and
    // strtoul skips the blanks. If no such line is found, 022 is assumed.
    if (line.compare(0, 6, "Umask:") == 0)
      return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  return 022;
}

bool WriteAll(int fd, const void* data, size_t n) {
  // FileStepFails can make this step fail with EIO before a byte is written; Sync and Rename have
  // the same switch.
  if (FileStepFails(FileStep::Write)) {
    errno = EIO;
    return false;
  }
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // A return of 0 sets no errno, yet the caller reads errno to learn the reason.
      if (w == 0) errno = ENOSPC;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool Sync(int fd) {
  if (!FileStepFails(FileStep::Sync)) return fsync(fd) == 0;
  errno = EIO;
  return false;
}

bool Rename(const std::string& from, const std::string& to) {
  if (!FileStepFails(FileStep::Rename)) return ::rename(from.c_str(), to.c_str()) == 0;
  errno = EIO;
  return false;
}

// 0 keeps the time of the write itself.
bool SetLastWriteTime(int fd, uint64_t fileTime) {
  if (fileTime == 0) return true;
  constexpr uint64_t kUnitsPerSecond = 10'000'000;
  constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
  // Undoes FileTimeFromUnix: 116444736000000015 gives second 0 and 15 x 100 = 1500 ns. The seconds
  // are made signed before the subtraction so that times before 1970 come out negative. UTIME_OMIT
  // leaves the access time alone.
  const struct timespec times[2] = {
      {0, UTIME_OMIT},
      {static_cast<time_t>(static_cast<int64_t>(fileTime / kUnitsPerSecond) -
                           kSecondsFrom1601To1970),
       static_cast<long>(fileTime % kUnitsPerSecond * 100)}};
  return futimens(fd, times) == 0;
}

// A rename lasts through a crash once the folder holding the name is synced too. Failures are
// ignored, as the new file is already in place by then.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

bool Fail(uint32_t* error, int errnoValue) {
  SetError(error, ErrorFromErrno(errnoValue));
  return false;
}

// The file a path finally names: a link is followed (even to a file not there yet) so that the
// file is replaced and the link stays. Empty for a loop of links.
std::string FollowLinks(std::string disk) {
  for (int hops = 0; hops < 40; ++hops) {
    char target[4096];
    const ssize_t n = readlink(disk.c_str(), target, sizeof target);
    // readlink fails when the path is no link or does not exist, which ends the chain. A target
    // that fills the buffer may have been cut short, so it is not used.
    if (n < 0 || static_cast<size_t>(n) == sizeof target) return disk;
    const std::string named(target, static_cast<size_t>(n));
    // A relative target counts from the link's own folder: "/a/b" pointing to "c" becomes "/a/c".
    // Without a slash, npos + 1 wraps to 0 and the prefix is empty.
    disk = named[0] == '/' ? named : disk.substr(0, disk.find_last_of('/') + 1) + named;
  }
  errno = ELOOP;
  return std::string();
}

}  // namespace

bool SetFileAttributes(std::string_view gamePath, uint32_t attributes, uint32_t* error) {
  const std::string disk = ToDiskPath(gamePath);
  struct stat st {};
  if (stat(disk.c_str(), &st) != 0) return Fail(error, errno);
  const mode_t writable = S_IWUSR | S_IWGRP | S_IWOTH;
  // Read-only takes the write bit from everyone, but clearing it returns the owner's alone: 0664
  // becomes 0444 and then 0644.
  const mode_t mode =
      (attributes & kAttributeReadOnly) ? (st.st_mode & ~writable) : (st.st_mode | S_IWUSR);
  // chmod is skipped when the permissions already match, so asking for the present state succeeds
  // even on a file owned by someone else.
  if ((mode & 07777) != (st.st_mode & 07777) && chmod(disk.c_str(), mode & 07777) != 0)
    return Fail(error, errno);
  SetError(error, kErrorSuccess);
  return true;
}

bool DeleteFile(std::string_view gamePath, uint32_t* error) {
  // unlink removes a link itself, not the file it names, and refuses folders.
  const bool deleted = ::unlink(ToDiskPath(gamePath).c_str()) == 0;
  if (error) *error = deleted ? kErrorSuccess : ErrorFromErrno(errno);
  return deleted;
}

bool DeleteRegularFile(std::string_view gamePath) {
  const std::string disk = ToDiskPath(gamePath);
  struct stat facts {};
  // lstat does not follow links, so a link is refused here even when it names a regular file.
  if (lstat(disk.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode)) return false;
  return ::unlink(disk.c_str()) == 0;
}

bool WriteFileAtomically(std::string_view gamePath, const void* data, size_t n, uint32_t* error,
                         uint64_t lastWriteTime) {
  const std::string_view gameFolder = FolderOf(gamePath);
  if (!gameFolder.empty() && !CreateFolders(gameFolder)) return Fail(error, errno ? errno : ENOENT);
  // Links are resolved first so that the temporary file lands in the real file's folder and the
  // rename replaces that file.
  const std::string disk = FollowLinks(ToDiskPath(gamePath));
  if (disk.empty()) return Fail(error, errno);
  // A file there is refused as opening it for writing would be: read-only, or not ours to write.
  struct stat old {};
  const bool replacing = stat(disk.c_str(), &old) == 0;
  // Needed because a rename asks for write permission on the folder, not on the file it replaces.
  if (replacing &&
      (!(old.st_mode & S_IWUSR) || faccessat(AT_FDCWD, disk.c_str(), W_OK, AT_EACCESS) != 0)) {
    return Fail(error, EACCES);
  }
  const size_t slash = disk.find_last_of('/');
  // "a.dat" gives folder ".", "/a.dat" gives "/", and "/x/a.dat" gives "/x".
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : disk.substr(0, slash));
  const std::string name = slash == std::string::npos ? disk : disk.substr(slash + 1);
  if (name.empty()) return Fail(error, EINVAL);

  // The temporary file sits in the target's folder because rename cannot cross file systems.
  // mkostemp writes a unique ending over the X characters, so temp then holds the real name used
  // below.
  std::string temp = folder + "/." + name + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Fail(error, errno);
  // The new file keeps the owner and mode of the one it replaces, else those of a new file.
  const mode_t mode = replacing ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
  // The owner is changed before the mode, since changing the owner can clear the set-user and
  // set-group bits.
  if (replacing && fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Handing a file to another owner takes that owner's rights (or root's); without them it is ours.
  }
  // The order matters: the time is set after the data, as writing would change it, and the sync
  // comes last so that data, mode and time are on disk before the rename makes them visible.
  const bool ok = (n == 0 || WriteAll(fd, data, n)) && fchmod(fd, mode) == 0 &&
                  SetLastWriteTime(fd, lastWriteTime) && Sync(fd);
  // Saved at once, because close may overwrite errno.
  const int writeErrno = errno;
  ::close(fd);
  // Rename is tried only when every earlier step worked, so errno belongs to it exactly when ok is
  // true. Either way the temporary file is removed and the old file stays as it was.
  if (!ok || !Rename(temp, disk)) {
    const int failure = ok ? errno : writeErrno;
    ::unlink(temp.c_str());
    return Fail(error, failure);
  }
  SyncFolder(folder);
  SetError(error, kErrorSuccess);
  return true;
}

}  // namespace platform
