// The settings store's operations on the product key and its sections, one key opened and closed
// per call.
#include "core/settings_store.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/log.h"
#include "platform/registry/registry.h"

namespace {

// "Software\%s\%s" with the maker and the product, then "\section" when one is given.
std::string KeyPath(const char* section) {
  std::string path = "Software\\BrenlowWorks\\corvalis_plus";
  if (section && *section) {
    path += '\\';
    path += section;
  }
  return path;
}

// Closes the key however the operation ends.
class OpenKey {
 public:
  ~OpenKey() {
    if (key_) RegCloseKey(key_);
  }
  HKEY* out() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

uint32_t MultiSzSize(const uint8_t* data) {
  uint32_t size = 0;
  while (data[size] != 0 || data[size + 1] != 0) ++size;
  return size + 2;
}

uint32_t DefaultSize(uint32_t type, const void* data) {
  switch (type) {
    case REG_SZ: return static_cast<uint32_t>(std::strlen(static_cast<const char*>(data))) + 1;
    case REG_DWORD: return 4;
    case REG_MULTI_SZ: return MultiSzSize(static_cast<const uint8_t*>(data));
    default: return 0;
  }
}

}  // namespace

bool RegReadValue(const char* section, const char* name, void* buffer, uint32_t bufferSize,
                  uint32_t* bytesRead) {
  OpenKey key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath(section).c_str(), 0, KEY_READ, key.out()) !=
      ERROR_SUCCESS)
    return false;
  uint32_t size = 0;
  if (RegQueryValueExA(key.get(), name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
    return false;
  if (size > bufferSize) return false;
  // A 32-bit setting takes only a value of its own size: a shorter one would replace just the low
  // bytes of the default.
  if (bufferSize == 4 && size != 4) return false;
  // Read into a copy first, so that a value changed in between never half-fills the caller's buffer.
  std::vector<uint8_t> bytes(size);
  uint32_t got = size;
  if (RegQueryValueExA(key.get(), name, nullptr, nullptr, bytes.data(), &got) != ERROR_SUCCESS)
    return false;
  if (got > bufferSize || (bufferSize == 4 && got != 4)) return false;
  if (got) std::memcpy(buffer, bytes.data(), got);
  if (bytesRead) *bytesRead = got;
  return true;
}

uint32_t RegValueSize(const char* name) {
  OpenKey key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath("config").c_str(), 0, KEY_READ, key.out()) !=
      ERROR_SUCCESS)
    return 0;
  uint32_t size = 0;
  if (RegQueryValueExA(key.get(), name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
    return 0;
  return size;
}

bool RegWriteValue(const char* section, const char* name, uint32_t type, const void* data,
                   uint32_t size) {
  if (size == 0 && data) size = DefaultSize(type, data);
  OpenKey key;
  int32_t result = RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath(section).c_str(), 0, nullptr,
                                   REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, key.out(), nullptr);
  if (result == ERROR_SUCCESS)
    result = RegSetValueExA(key.get(), name, 0, type, static_cast<const uint8_t*>(data), size);
  // A name the store cannot keep as it is (no CP932 text, a control character) is refused, not
  // written changed: the log says which.
  if (result == ERROR_INVALID_PARAMETER) {
    LogPrintf("RegWriteValue: the settings store refused \"%s\" in section \"%s\"",
              name ? name : "", section ? section : "");
  }
  return result == ERROR_SUCCESS;
}

bool RegWriteDword(const char* section, const char* name, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return RegWriteValue(section, name, REG_DWORD, bytes, 4);
}

bool RegDeleteMainValue(const char* name) {
  OpenKey key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath("main").c_str(), 0, KEY_WRITE, key.out()) !=
      ERROR_SUCCESS)
    return false;
  return RegDeleteValueA(key.get(), name) == ERROR_SUCCESS;
}
