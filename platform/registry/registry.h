// The settings store in the shape the game calls it: keys opened by path under a root, typed values
// queried, set and deleted. Each root is a file of platform/registry/registry_file.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/registry/registry_file.h"

struct RegistryKeyHandle;
using HKEY = RegistryKeyHandle*;

// The two roots. The current user's is the store file; the local machine's is a second file
// beside it, which the program only reads.
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))

inline constexpr uint32_t REG_NONE = platform::kRegNone;
inline constexpr uint32_t REG_SZ = platform::kRegSz;
inline constexpr uint32_t REG_EXPAND_SZ = platform::kRegExpandSz;
inline constexpr uint32_t REG_BINARY = platform::kRegBinary;
inline constexpr uint32_t REG_DWORD = platform::kRegDword;
inline constexpr uint32_t REG_MULTI_SZ = platform::kRegMultiSz;

// Access rights; a key opened without KEY_SET_VALUE refuses writes.
inline constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
inline constexpr uint32_t KEY_SET_VALUE = 0x0002;
inline constexpr uint32_t KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr uint32_t KEY_READ = 0x20019;
inline constexpr uint32_t KEY_WRITE = 0x20006;
inline constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

inline constexpr uint32_t REG_OPTION_NON_VOLATILE = 0;
inline constexpr uint32_t REG_CREATED_NEW_KEY = 1;
inline constexpr uint32_t REG_OPENED_EXISTING_KEY = 2;

// Results: 0 ERROR_SUCCESS, 2 ERROR_FILE_NOT_FOUND (key or value missing), 5 access denied,
// 6 invalid handle, 87 invalid parameter, 234 ERROR_MORE_DATA (the buffer is too small).
inline constexpr int32_t ERROR_SUCCESS = 0;
inline constexpr int32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr int32_t ERROR_ACCESS_DENIED = 5;
inline constexpr int32_t ERROR_INVALID_HANDLE = 6;
inline constexpr int32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr int32_t ERROR_MORE_DATA = 234;

// Opens an existing key (subKey empty or null: the root itself).
int32_t RegOpenKeyExA(HKEY root, const char* subKey, uint32_t options, uint32_t access,
                      HKEY* result);

// Opens a key, creating it (and the keys above it) when missing; disposition may be null.
int32_t RegCreateKeyExA(HKEY root, const char* subKey, uint32_t reserved, char* keyClass,
                        uint32_t options, uint32_t access, const void* security, HKEY* result,
                        uint32_t* disposition);

// With data null: reports the type and size. With data: copies the value when *size holds it,
// else ERROR_MORE_DATA with the needed size in *size and the buffer untouched. type may be null.
int32_t RegQueryValueExA(HKEY key, const char* name, uint32_t* reserved, uint32_t* type,
                         uint8_t* data, uint32_t* size);

int32_t RegSetValueExA(HKEY key, const char* name, uint32_t reserved, uint32_t type,
                       const uint8_t* data, uint32_t size);

int32_t RegDeleteValueA(HKEY key, const char* name);

int32_t RegCloseKey(HKEY key);

namespace platform {

// The disk paths of the two root files: $XDG_CONFIG_HOME (else $HOME/.config) /BrenlowWorks/
// corvalis_plus.reg and machine.reg. Empty when neither variable gives an absolute folder.
std::string RegistryUserFilePath();
std::string RegistryMachineFilePath();

}  // namespace platform
