// The one-instance lock on flock: a lock belongs to its open file, so a second open of the same
// file (another process, or a second lock object) cannot take it while the first holds it.
#include "platform/win32/instance_lock.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

// The cache folder's own subfolder, made private: the runtime folder is private by definition,
// the cache folder is not.
std::string PrivateCacheFolder(const std::string& productKey) {
  std::string cache = Env("XDG_CACHE_HOME");
  if (cache.empty() || cache[0] != '/') {
    const std::string home = Env("HOME");
    cache = (home.empty() ? std::string("/tmp") : home) + "/.cache";
  }
  mkdir(cache.c_str(), 0700);
  const std::string folder = cache + "/" + productKey;
  mkdir(folder.c_str(), 0700);
  return folder;
}

std::string InstanceLockPath(const std::string& productKey) {
  const std::string runtime = Env("XDG_RUNTIME_DIR");
  if (!runtime.empty() && runtime[0] == '/') return runtime + "/" + productKey + ".lock";
  return PrivateCacheFolder(productKey) + "/" + productKey + ".lock";
}

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Result InstanceLock::Take(const std::string& path) {
  Release();
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Result::Unavailable;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    close(fd);
    return busy ? Result::HeldElsewhere : Result::Unavailable;
  }
  fd_ = fd;
  return Result::Taken;
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  close(fd_);  // closing the only descriptor of the open file drops its lock
  fd_ = -1;
}
