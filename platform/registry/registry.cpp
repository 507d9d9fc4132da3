// Key handles over the two root files: a handle is the root file and the key's full path, so that
// every call answers from the file's current contents and no state outlives the file.
#include "platform/registry/registry.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string_view>

// Answers registry-style calls from two store files, one for each root. Opening or creating a key
// turns the root and sub-key into a full path and registers a new handle; the query, set and
// delete calls look the handle up in that register and pass its path to the RegistryFile. Write
// permission is settled when the handle is made and tested again by each set or delete. The
// register has its own mutex, and a handle stays in it until RegCloseKey.
struct RegistryKeyHandle {
  platform::RegistryFile* file = nullptr;
  std::string path;  // full path, beginning with the root's name
  bool writable = false;
};

namespace platform {

namespace {

std::string ConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative or empty value is passed over and HOME is tried instead, so the store's place does
  // not depend on the working directory.
  if (config && config[0] == '/') return config;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config";
  return {};
}

std::string StoreFile(const char* name) {
  const std::string folder = ConfigFolder();
  // An empty result is passed on to RegistryFile, which then reads as an empty store and refuses
  // writes for want of a path.
  return folder.empty() ? std::string() : folder + "/BrenlowWorks/" + name;
}

}  // namespace

std::string RegistryUserFilePath() { return StoreFile("corvalis_plus.reg"); }
std::string RegistryMachineFilePath() { return StoreFile("machine.reg"); }

}  // namespace platform

namespace {

struct Root {
  const char* name;
  platform::RegistryFile* file;
};

// The root files live for the whole run; their paths are fixed at first use.
bool RootOf(HKEY key, Root* root) {
  static platform::RegistryFile user(platform::RegistryUserFilePath(), false);
  static platform::RegistryFile machine(platform::RegistryMachineFilePath(), true);
  if (key == HKEY_CURRENT_USER) {
    *root = {"HKEY_CURRENT_USER", &user};
    return true;
  }
  if (key == HKEY_LOCAL_MACHINE) {
    *root = {"HKEY_LOCAL_MACHINE", &machine};
    return true;
  }
  return false;
}

// Open handles, so that a stale or foreign handle is refused instead of followed.
std::mutex HandlesLock;
std::set<RegistryKeyHandle*>& Handles() {
  static std::set<RegistryKeyHandle*> handles;
  return handles;
}

// The pointer is only compared with the registered ones, not followed, so callers must test this
// before reading any field. The two root constants are not registered and count as not open here.
bool IsOpenHandle(HKEY key) {
  std::lock_guard guard(HandlesLock);
  return Handles().count(key) > 0;
}

HKEY NewHandle(platform::RegistryFile* file, std::string path, bool writable) {
  auto handle = std::make_unique<RegistryKeyHandle>();
  handle->file = file;
  handle->path = std::move(path);
  handle->writable = writable;
  std::lock_guard guard(HandlesLock);
  // Inserted while the unique_ptr still owns the handle, so a failed insertion frees it.
  Handles().insert(handle.get());
  return handle.release();
}

// The full path of a sub-key: the root's name, a backslash and the sub-key.
bool FullPath(const Root& root, const char* subKey, std::string* path) {
  const std::string_view sub = subKey ? subKey : "";
  *path = root.name;
  // The bare root needs no further check. Otherwise "Software\App" becomes
  // "HKEY_CURRENT_USER\Software\App", and a trailing or doubled backslash is refused because it
  // leaves an empty component.
  if (sub.empty()) return true;
  *path += '\\';
  *path += sub;
  return platform::IsValidRegistryKeyPath(*path);
}

bool Writable(const Root& root, uint32_t access) {
  // KEY_WRITE (0x20006) contains the 0x0002 bit and KEY_READ (0x20019) does not. Asking for write
  // access on a read-only root still opens the key, but the handle refuses writes later.
  return !root.file->ReadOnly() && (access & KEY_SET_VALUE) != 0;
}

}  // namespace

int32_t RegOpenKeyExA(HKEY rootKey, const char* subKey, uint32_t options, uint32_t access,
                      HKEY* result) {
  Root root{};
  std::string path;
  // Only the two root constants are accepted here; a handle from an earlier open is refused, so
  // sub-keys are always named from the root.
  if (!result || !RootOf(rootKey, &root)) return ERROR_INVALID_HANDLE;
  if (!FullPath(root, subKey, &path)) return ERROR_INVALID_PARAMETER;
  // The root counts as existing even when its file is missing or holds no keys.
  if (path != root.name && !root.file->KeyExists(path)) return ERROR_FILE_NOT_FOUND;
  *result = NewHandle(root.file, std::move(path), Writable(root, access));
  return ERROR_SUCCESS;
}

int32_t RegCreateKeyExA(HKEY rootKey, const char* subKey, uint32_t reserved, char* keyClass,
                        uint32_t options, uint32_t access, const void* security, HKEY* result,
                        uint32_t* disposition) {
  Root root{};
  std::string path;
  if (!result || !RootOf(rootKey, &root)) return ERROR_INVALID_HANDLE;
  if (!FullPath(root, subKey, &path)) return ERROR_INVALID_PARAMETER;
  const bool existed = path == root.name || root.file->KeyExists(path);
  if (!existed) {
    // A missing key under a read-only root fails here, while an existing one can still be opened
    // through this call.
    if (root.file->ReadOnly()) return ERROR_ACCESS_DENIED;
    if (const uint32_t error = root.file->CreateKey(path); error != 0)
      return static_cast<int32_t>(error);
  }
  if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *result = NewHandle(root.file, std::move(path), Writable(root, access));
  return ERROR_SUCCESS;
}

int32_t RegQueryValueExA(HKEY key, const char* name, uint32_t* reserved, uint32_t* type,
                         uint8_t* data, uint32_t* size) {
  if (!IsOpenHandle(key)) return ERROR_INVALID_HANDLE;
  if (data && !size) return ERROR_INVALID_PARAMETER;
  platform::RegistryValue value;
  // A null name means the key's unnamed value, the same as an empty one.
  if (const uint32_t error = key->file->Query(key->path, name ? name : "", &value); error != 0)
    return static_cast<int32_t>(error);
  if (type) *type = value.type;
  if (!size) return ERROR_SUCCESS;
  const uint32_t stored = static_cast<uint32_t>(value.data.size());
  // With 6 bytes stored and *size 4, the caller gets ERROR_MORE_DATA and *size 6, and can call
  // again with a larger buffer. The type has already been written by then.
  if (data && *size < stored) {
    *size = stored;
    return ERROR_MORE_DATA;
  }
  if (data && stored) std::memcpy(data, value.data.data(), stored);
  *size = stored;
  return ERROR_SUCCESS;
}

int32_t RegSetValueExA(HKEY key, const char* name, uint32_t reserved, uint32_t type,
                       const uint8_t* data, uint32_t size) {
  if (!IsOpenHandle(key)) return ERROR_INVALID_HANDLE;
  if (!key->writable) return ERROR_ACCESS_DENIED;
  if (size && !data) return ERROR_INVALID_PARAMETER;
  // Null data with size 0 is allowed and stores a value of no bytes.
  const std::span<const uint8_t> bytes(data, data ? size : 0);
  return static_cast<int32_t>(key->file->SetValue(key->path, name ? name : "", type, bytes));
}

int32_t RegDeleteValueA(HKEY key, const char* name) {
  if (!IsOpenHandle(key)) return ERROR_INVALID_HANDLE;
  if (!key->writable) return ERROR_ACCESS_DENIED;
  return static_cast<int32_t>(key->file->DeleteValue(key->path, name ? name : ""));
}

int32_t RegCloseKey(HKEY key) {
  {
    std::lock_guard guard(HandlesLock);
    // Erasing under the lock decides who frees the handle: if two threads close it at once, one
    // erases it and the other gets ERROR_INVALID_HANDLE, so it is deleted once.
    if (Handles().erase(key) == 0) return ERROR_INVALID_HANDLE;
  }
  delete key;
  return ERROR_SUCCESS;
}
