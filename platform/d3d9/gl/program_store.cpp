// The program binary files: "CPPB" and a format number, the key's size, the driver's binary format
// and the binary's size (little-endian 32-bit each), then the key and the binary. Named by a
// 64-bit hash of the key; written beside and renamed over, so that a reader never meets half a
// file.
#include "platform/d3d9/gl/program_store.h"

#include <epoxy/gl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/fs/little_endian.h"
#include "platform/secret/private_file.h"

namespace {

constexpr char kStoreMagic[8] = {'C', 'P', 'P', 'B', '1', 0, 0, 0};
constexpr size_t kStoreHeaderSize = sizeof(kStoreMagic) + 3 * 4;
// Bounds no real program comes near; a file claiming more is not read.
constexpr uint32_t kStoreMaxKeySize = 1u << 20;
constexpr uint32_t kStoreMaxBinarySize = 64u << 20;

std::mutex storeFolderMutex;
std::string storeFolder;

std::string StoreFolder() {
  std::lock_guard<std::mutex> lock(storeFolderMutex);
  return storeFolder;
}

uint64_t StoredKeyHash(const std::string& key) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const unsigned char c : key) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string StoredFilePath(const std::string& folder, const std::string& key) {
  char name[32];
  std::snprintf(name, sizeof name, "/%016llx.bin",
                static_cast<unsigned long long>(StoredKeyHash(key)));
  return folder + name;
}

void PutStoredU32(std::vector<unsigned char>* out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out->push_back((value >> shift) & 0xff);
}

bool WriteStoredFile(int fd, const std::vector<unsigned char>& bytes) {
  size_t put = 0;
  while (put < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + put, bytes.size() - put);
    if (n <= 0) return false;
    put += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool ParseProgramBinaryFile(std::span<const unsigned char> file, std::string_view key,
                            KeptProgramBinary* out) {
  if (file.size() < kStoreHeaderSize ||
      std::memcmp(file.data(), kStoreMagic, sizeof kStoreMagic) != 0)
    return false;
  const unsigned char* header = file.data() + sizeof kStoreMagic;
  const uint32_t keySize = LittleEndianWord(header);
  const uint32_t format = LittleEndianWord(header + 4);
  const uint32_t binarySize = LittleEndianWord(header + 8);
  // The sizes must account for the file exactly, and the key must be this program's in full.
  if (keySize > kStoreMaxKeySize || binarySize == 0 || binarySize > kStoreMaxBinarySize ||
      file.size() != kStoreHeaderSize + uint64_t{keySize} + binarySize || keySize != key.size() ||
      std::memcmp(file.data() + kStoreHeaderSize, key.data(), keySize) != 0) {
    return false;
  }
  out->format = format;
  out->binary = file.subspan(kStoreHeaderSize + keySize, binarySize);
  return true;
}

std::vector<unsigned char> ProgramBinaryFile(std::string_view key, uint32_t format,
                                             std::span<const unsigned char> binary) {
  std::vector<unsigned char> file(kStoreMagic, kStoreMagic + sizeof kStoreMagic);
  PutStoredU32(&file, static_cast<uint32_t>(key.size()));
  PutStoredU32(&file, format);
  PutStoredU32(&file, static_cast<uint32_t>(binary.size()));
  file.insert(file.end(), key.begin(), key.end());
  file.insert(file.end(), binary.begin(), binary.end());
  return file;
}

void SetProgramBinaryFolder(std::string folder) {
  if (!folder.empty()) {
    mkdir(folder.c_str(), 0700);
    // Binaries go to the driver: only a folder of this user's that no one else can write to holds
    // them.
    struct stat facts {};
    if (lstat(folder.c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode) ||
        facts.st_uid != geteuid() || (facts.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
      folder.clear();
    }
  }
  std::lock_guard<std::mutex> lock(storeFolderMutex);
  storeFolder = std::move(folder);
}

bool ProgramBinariesKept() { return !StoreFolder().empty(); }

std::string ProgramBinaryKey(const std::string& vertexSource, const std::string& fragmentSource) {
  auto text = [](GLenum name) {
    const auto* value = reinterpret_cast<const char*>(glGetString(name));
    return std::string(value != nullptr ? value : "");
  };
  std::string key = text(GL_RENDERER);
  key += '\n';
  key += text(GL_VERSION);
  key += '\0';
  key += vertexSource;
  key += '\0';
  key += fragmentSource;
  return key;
}

bool LoadProgramBinary(const std::string& key, uint32_t program) {
  const std::string folder = StoreFolder();
  if (folder.empty()) return false;
  const std::vector<unsigned char> file =
      ReadPrivateFile(StoredFilePath(folder, key),
                      kStoreHeaderSize + size_t{kStoreMaxKeySize} + kStoreMaxBinarySize);
  KeptProgramBinary kept;
  if (!ParseProgramBinaryFile(file, key, &kept)) return false;
  glProgramBinary(program, kept.format, kept.binary.data(),
                  static_cast<GLsizei>(kept.binary.size()));
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  glGetError();  // a refused format is an answer here, not an error of the device's
  return linked != 0;
}

void StoreProgramBinary(const std::string& key, uint32_t program) {
  const std::string folder = StoreFolder();
  if (folder.empty() || key.size() > kStoreMaxKeySize) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0 || static_cast<uint32_t>(length) > kStoreMaxBinarySize) return;
  std::vector<unsigned char> binary(static_cast<size_t>(length));
  GLsizei written = 0;
  GLenum format = 0;
  glGetProgramBinary(program, length, &written, &format, binary.data());
  glGetError();
  if (written <= 0) return;
  binary.resize(static_cast<size_t>(written));

  const std::vector<unsigned char> file = ProgramBinaryFile(key, format, binary);

  const std::string path = StoredFilePath(folder, key);
  const std::string temporary = path + "." + std::to_string(getpid()) + ".new";
  const int fd =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  const bool whole = WriteStoredFile(fd, file);
  close(fd);
  // Not synced: a file lost to a system crash is only compiled again.
  if (!whole || rename(temporary.c_str(), path.c_str()) != 0) unlink(temporary.c_str());
}
