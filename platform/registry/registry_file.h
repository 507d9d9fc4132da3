// The settings store's file: a REGEDIT4-style UTF-8 text of keys and typed values, its bounded
// parser and writer, and a file object whose writes lock, merge and replace the file atomically.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace platform {

// Value types, numbered as the game stores them.
enum : uint32_t {
  kRegNone = 0,
  kRegSz = 1,
  kRegExpandSz = 2,
  kRegBinary = 3,
  kRegDword = 4,
  kRegMultiSz = 7,
};

// What the parser accepts; anything longer is dropped with its line.
inline constexpr size_t kMaxRegistryFileBytes = 8u << 20;
inline constexpr size_t kMaxRegistryKeyPathBytes = 4096;
inline constexpr size_t kMaxRegistryNameBytes = 16383;
inline constexpr size_t kMaxRegistryValueBytes = 1u << 20;

struct RegistryValue {
  uint32_t type = kRegNone;
  std::vector<uint8_t> data;
  bool operator==(const RegistryValue&) const = default;
};

// Keys and values by name. Names are CP932 and compared ignoring case; each keeps the spelling
// it was first stored with.
class RegistryTree {
 public:
  // True when the key was stored, or some stored key lies below it.
  bool HasKey(std::string_view path) const;
  // False when the key existed already.
  bool CreateKey(std::string_view path);
  const RegistryValue* Find(std::string_view path, std::string_view name) const;
  // Creates the key when missing. False when the same value was stored already.
  bool Set(std::string_view path, std::string_view name, const RegistryValue& value);
  // False when there was no such value.
  bool Delete(std::string_view path, std::string_view name);

  struct Entry {
    std::string name;
    RegistryValue value;
  };
  struct Key {
    std::string path;
    std::map<std::string, Entry> values;  // by lower-cased name
    std::vector<std::string> keptLines;   // file text the parser could not read, as it was
  };
  const std::map<std::string, Key>& Keys() const { return keys_; }  // by lower-cased path

  // A line of file text the parser could not read or skipped, kept so that a rewrite gives it back
  // as it was: under its key, or before every key when it stood outside one (an empty path).
  void KeepLine(std::string_view path, std::string_view line);
  const std::vector<std::string>& LooseLines() const { return loose_lines_; }

 private:
  std::map<std::string, Key> keys_;
  std::vector<std::string> loose_lines_;
};

// True for a key path the store keeps: components of at least one byte separated by single
// backslashes, no control characters, within the length limit.
bool IsValidRegistryKeyPath(std::string_view path);
// True for a value name the store keeps: no control characters, within the length limit.
bool IsValidRegistryValueName(std::string_view name);

// Parses the text; lines it cannot read are counted in *badLines and kept, with the comments, to be
// written back unchanged.
RegistryTree ParseRegistryText(std::string_view text, size_t* badLines = nullptr);
std::string WriteRegistryText(const RegistryTree& tree);

// One store file on disk. Reads answer from an in-memory copy, reloaded when the file's identity
// or change time differs. Every write takes an exclusive lock on "<file>.lock", reloads the file,
// applies its change and renames a synced new file (mode 0600) over the old one, so that several
// instances writing at once never lose each other's values. Results are system error codes; a key
// or value name whose CP932 bytes the file's text cannot give back is refused as an invalid
// parameter rather than written changed.
class RegistryFile {
 public:
  RegistryFile(std::string diskPath, bool readOnly);
  RegistryFile(const RegistryFile&) = delete;
  RegistryFile& operator=(const RegistryFile&) = delete;

  const std::string& Path() const { return path_; }
  bool ReadOnly() const { return read_only_; }

  bool KeyExists(std::string_view key);
  uint32_t Query(std::string_view key, std::string_view name, RegistryValue* value);
  uint32_t CreateKey(std::string_view key);
  uint32_t SetValue(std::string_view key, std::string_view name, uint32_t type,
                    std::span<const uint8_t> data);
  uint32_t DeleteValue(std::string_view key, std::string_view name);

 private:
  struct Identity {
    bool exists = false;
    uint64_t device = 0, inode = 0, size = 0;
    int64_t mtime_ns = 0, ctime_ns = 0;
    bool operator==(const Identity&) const = default;
  };
  enum class Change { kNone, kChanged, kFailed };

  static Identity IdentityFromStat(const struct stat& st);
  static Identity IdentityOf(const std::string& path);
  uint32_t Load();          // reads the file into tree_; caller holds mutex_
  void RefreshIfChanged();  // caller holds mutex_
  uint32_t Save(const RegistryTree& tree);
  template <typename Edit>
  uint32_t Modify(Edit edit);

  std::string path_;
  bool read_only_;
  std::mutex mutex_;
  RegistryTree tree_;
  Identity identity_;
  bool loaded_ = false;
  uint32_t load_error_ = 0;
};

}  // namespace platform
