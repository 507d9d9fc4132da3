// The one-instance lock: an exclusive lock on a file of the user's runtime folder, which the kernel
// releases when the process ends in any way, independent of window titles.
#pragma once

#include <string>

// The lock file of a product key: $XDG_RUNTIME_DIR/<key>.lock, or, without a runtime folder, a
// folder of mode 0700 under the user's cache folder ($XDG_CACHE_HOME, else $HOME/.cache).
std::string InstanceLockPath(const std::string& productKey);

// The product's folder of mode 0700 under the user's cache folder ($XDG_CACHE_HOME, else
// $HOME/.cache), made when missing.
std::string PrivateCacheFolder(const std::string& productKey);

class InstanceLock {
 public:
  enum class Result { Taken, HeldElsewhere, Unavailable };

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock without waiting. HeldElsewhere: another process (or another lock object) holds
  // it; Unavailable: the file cannot be made or locked at all.
  Result Take(const std::string& path);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
