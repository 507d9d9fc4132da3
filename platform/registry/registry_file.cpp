// The settings store's text format (bounded parser and writer) and its file on disk: reads from a
// copy kept in memory, writes under an exclusive lock with a merge and an atomic rename.
#include "platform/registry/registry_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/fs/file.h"
#include "platform/text/cp932.h"

namespace platform {

namespace {

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Names and strings are CP932 in the program and UTF-8 in the file.
std::string ToFileText(std::string_view cp932) {
  return IsAscii(cp932) ? std::string(cp932) : Cp932ToUtf8(cp932);
}

std::string FromFileText(std::string_view utf8) {
  return IsAscii(utf8) ? std::string(utf8) : Utf8ToCp932(utf8);
}

// False for bytes that are no CP932 text, or whose characters would come back as other bytes.
bool SurvivesFileText(std::string_view cp932) { return FromFileText(ToFileText(cp932)) == cp932; }

std::string Lower(std::string_view name) { return LowerCp932(name); }

// The limits hold for the CP932 bytes; in the file a CP932 byte may take up to 3 UTF-8 bytes
// (half-width katakana), so quoted texts are first read up to that much.
constexpr size_t kUtf8PerCp932 = 3;

bool HasControlByte(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20) return true;
  }
  return false;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 1 to 8 hex digits, the whole text.
bool ParseHexWord(std::string_view text, uint32_t* word) {
  if (text.empty() || text.size() > 8) return false;
  uint32_t value = 0;
  for (const char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) return false;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  *word = value;
  return true;
}

// "aa,bb,cc": two hex digits a byte, separated by commas; empty for no bytes.
bool ParseHexBytes(std::string_view text, std::vector<uint8_t>* bytes) {
  bytes->clear();
  if (text.empty()) return true;
  if ((text.size() + 1) % 3 != 0 || (text.size() + 1) / 3 > kMaxRegistryValueBytes) return false;
  bytes->reserve((text.size() + 1) / 3);
  for (size_t at = 0; at < text.size(); at += 3) {
    const int high = HexDigit(text[at]);
    const int low = HexDigit(text[at + 1]);
    if (high < 0 || low < 0) return false;
    if (at + 2 < text.size() && text[at + 2] != ',') return false;
    bytes->push_back(static_cast<uint8_t>(high << 4 | low));
  }
  return true;
}

// A quoted text at the start of `text` with the escapes \\ and \"; `rest` is what follows it.
bool ParseQuoted(std::string_view text, size_t limit, std::string* out, std::string_view* rest) {
  if (text.empty() || text[0] != '"') return false;
  out->clear();
  for (size_t at = 1; at < text.size(); ++at) {
    char c = text[at];
    if (c == '"') {
      *rest = text.substr(at + 1);
      return true;
    }
    if (c == '\\') {
      if (at + 1 >= text.size()) return false;
      c = text[++at];
      if (c != '\\' && c != '"') return false;
    }
    if (out->size() >= limit) return false;
    out->push_back(c);
  }
  return false;  // no closing quote
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

// The right side of a value line: dword:, hex:, hex(n): or a quoted string.
bool ParseData(std::string_view text, RegistryValue* value) {
  if (text.starts_with("dword:")) {
    uint32_t word = 0;
    if (!ParseHexWord(text.substr(6), &word)) return false;
    value->type = kRegDword;
    value->data = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                   static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
    return true;
  }
  if (text.starts_with("hex:")) {
    value->type = kRegBinary;
    return ParseHexBytes(text.substr(4), &value->data);
  }
  if (text.starts_with("hex(")) {
    const size_t close = text.find("):");
    if (close == std::string_view::npos) return false;
    if (!ParseHexWord(text.substr(4, close - 4), &value->type)) return false;
    return ParseHexBytes(text.substr(close + 2), &value->data);
  }
  std::string utf8;
  std::string_view rest;
  if (!ParseQuoted(text, kUtf8PerCp932 * kMaxRegistryValueBytes, &utf8, &rest) || !rest.empty())
    return false;
  const std::string cp932 = FromFileText(utf8);
  if (cp932.size() + 1 > kMaxRegistryValueBytes) return false;
  value->type = kRegSz;
  value->data.assign(cp932.begin(), cp932.end());
  value->data.push_back(0);
  return true;
}

// A value line: "name"=data or @=data (the key's unnamed value).
bool ParseValueLine(std::string_view line, std::string* name, RegistryValue* value) {
  std::string_view rest;
  if (line.starts_with('@')) {
    name->clear();
    rest = line.substr(1);
  } else {
    std::string utf8;
    if (!ParseQuoted(line, kUtf8PerCp932 * kMaxRegistryNameBytes, &utf8, &rest)) return false;
    *name = FromFileText(utf8);
    if (name->empty() || !IsValidRegistryValueName(*name)) return false;
  }
  if (!rest.starts_with('=')) return false;
  return ParseData(rest.substr(1), value);
}

std::string HexBytes(const std::vector<uint8_t>& data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(data.size() * 3);
  for (size_t i = 0; i < data.size(); ++i) {
    if (i) out.push_back(',');
    out.push_back(kDigits[data[i] >> 4]);
    out.push_back(kDigits[data[i] & 15]);
  }
  return out;
}

// A REG_SZ is written as a quoted string only when that gives back the same bytes: one
// terminating zero, no other zero or control byte, and a text UTF-8 can carry both ways.
bool FitsQuoted(const RegistryValue& value) {
  if (value.type != kRegSz || value.data.empty() || value.data.back() != 0) return false;
  const std::string_view text(reinterpret_cast<const char*>(value.data.data()),
                              value.data.size() - 1);
  return !HasControlByte(text) && SurvivesFileText(text);
}

std::string DataText(const RegistryValue& value) {
  if (value.type == kRegDword && value.data.size() == 4) {
    const uint32_t word = value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
                          static_cast<uint32_t>(value.data[3]) << 24;
    char text[16];
    std::snprintf(text, sizeof text, "dword:%08x", word);
    return text;
  }
  if (value.type == kRegBinary) return "hex:" + HexBytes(value.data);
  if (FitsQuoted(value)) {
    const std::string_view text(reinterpret_cast<const char*>(value.data.data()),
                                value.data.size() - 1);
    return Quoted(ToFileText(text));
  }
  char type[24];
  std::snprintf(type, sizeof type, "hex(%x):", value.type);
  return type + HexBytes(value.data);
}

}  // namespace

bool IsValidRegistryKeyPath(std::string_view path) {
  if (path.empty() || path.size() > kMaxRegistryKeyPathBytes || HasControlByte(path)) return false;
  bool componentEmpty = true;
  for (size_t at = 0; at < path.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(path[at]);
    if (IsDBCSLeadByte(c)) {
      if (at + 1 >= path.size()) return false;  // a lead byte without its trail
      ++at;  // the trail byte may be a backslash: it is not a separator
      componentEmpty = false;
      continue;
    }
    if (c == '\\') {
      if (componentEmpty) return false;
      componentEmpty = true;
      continue;
    }
    componentEmpty = false;
  }
  return !componentEmpty;
}

bool IsValidRegistryValueName(std::string_view name) {
  return name.size() <= kMaxRegistryNameBytes && !HasControlByte(name);
}

bool RegistryTree::HasKey(std::string_view path) const {
  const std::string lower = Lower(path);
  const auto at = keys_.lower_bound(lower);
  if (at == keys_.end()) return false;
  if (at->first == lower) return true;
  // A key below it is stored when the first key not less than "<path>\\" starts with that text.
  const auto child = keys_.lower_bound(lower + '\\');
  return child != keys_.end() && child->first.starts_with(lower + '\\');
}

bool RegistryTree::CreateKey(std::string_view path) {
  const auto [at, inserted] = keys_.try_emplace(Lower(path));
  if (inserted) at->second.path = std::string(path);
  return inserted;
}

const RegistryValue* RegistryTree::Find(std::string_view path, std::string_view name) const {
  const auto key = keys_.find(Lower(path));
  if (key == keys_.end()) return nullptr;
  const auto value = key->second.values.find(Lower(name));
  return value == key->second.values.end() ? nullptr : &value->second.value;
}

bool RegistryTree::Set(std::string_view path, std::string_view name, const RegistryValue& value) {
  CreateKey(path);
  Key& key = keys_[Lower(path)];
  const auto [at, inserted] = key.values.try_emplace(Lower(name));
  if (inserted)
    at->second.name = std::string(name);
  else if (at->second.value == value)
    return false;
  at->second.value = value;
  return true;
}

void RegistryTree::KeepLine(std::string_view path, std::string_view line) {
  if (path.empty()) {
    loose_lines_.emplace_back(line);
    return;
  }
  CreateKey(path);
  keys_[Lower(path)].keptLines.emplace_back(line);
}

bool RegistryTree::Delete(std::string_view path, std::string_view name) {
  const auto key = keys_.find(Lower(path));
  if (key == keys_.end()) return false;
  return key->second.values.erase(Lower(name)) > 0;
}

RegistryTree ParseRegistryText(std::string_view text, size_t* badLines) {
  RegistryTree tree;
  size_t bad = 0;
  if (text.size() > kMaxRegistryFileBytes) {
    if (badLines) *badLines = 1;
    return tree;
  }
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::string key;  // empty: no valid key section yet, values are dropped
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Every carriage return before the line end goes: a kept line must read back as itself.
    while (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line == "REGEDIT4") continue;
    if (line.starts_with(';')) {
      tree.KeepLine(key, line);
      continue;
    }
    if (line.starts_with('[')) {
      key.clear();
      std::string path = line.ends_with(']') && line.size() >= 3
                             ? FromFileText(line.substr(1, line.size() - 2))
                             : "";
      if (!IsValidRegistryKeyPath(path)) {
        ++bad;
        tree.KeepLine(key, line);
        continue;
      }
      tree.CreateKey(path);
      key = std::move(path);
      continue;
    }
    std::string name;
    RegistryValue value;
    if (key.empty() || !ParseValueLine(line, &name, &value)) {
      ++bad;
      tree.KeepLine(key, line);
      continue;
    }
    tree.Set(key, name, value);
  }
  if (badLines) *badLines = bad;
  return tree;
}

std::string WriteRegistryText(const RegistryTree& tree) {
  std::string out = "REGEDIT4\n";
  for (const std::string& line : tree.LooseLines()) out += line + '\n';
  for (const auto& [lower, key] : tree.Keys()) {
    out += "\n[" + ToFileText(key.path) + "]\n";
    for (const auto& [lowerName, entry] : key.values) {
      out += entry.name.empty() ? std::string("@") : Quoted(ToFileText(entry.name));
      out += '=';
      out += DataText(entry.value);
      out += '\n';
    }
    for (const std::string& line : key.keptLines) out += line + '\n';
  }
  return out;
}

// ---- The file on disk ----

namespace {

// Creates the folders above the file, user-only where they are new.
bool MakeParentFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool RegistryFileWriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void SyncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Holds the exclusive lock of a store file for one write; released when the descriptor closes.
class WriteLock {
 public:
  explicit WriteLock(const std::string& lockPath) {
    fd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
      error_ = ErrorFromErrno(errno);
      return;
    }
    while (flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      error_ = ErrorFromErrno(errno);
      return;
    }
  }
  ~WriteLock() {
    if (fd_ >= 0) close(fd_);
  }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  uint32_t Error() const { return error_; }

 private:
  int fd_ = -1;
  uint32_t error_ = kErrorSuccess;
};

}  // namespace

RegistryFile::RegistryFile(std::string diskPath, bool readOnly)
    : path_(std::move(diskPath)), read_only_(readOnly) {}

RegistryFile::Identity RegistryFile::IdentityFromStat(const struct stat& st) {
  Identity id;
  id.exists = true;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = static_cast<uint64_t>(st.st_size);
  id.mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  id.ctime_ns = static_cast<int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
  return id;
}

RegistryFile::Identity RegistryFile::IdentityOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return Identity();
  return IdentityFromStat(st);
}

uint32_t RegistryFile::Load() {
  loaded_ = true;
  tree_ = RegistryTree();
  identity_ = Identity();
  load_error_ = kErrorSuccess;
  const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is an empty store; any other failure keeps writes from replacing it.
    if (errno != ENOENT) load_error_ = ErrorFromErrno(errno);
    identity_ = IdentityOf(path_);
    return load_error_;
  }
  struct stat st {};
  std::string text;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<uint64_t>(st.st_size) > kMaxRegistryFileBytes) {
    load_error_ = kErrorBadFormat;
    close(fd);
    identity_ = IdentityOf(path_);
    return load_error_;
  }
  text.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      load_error_ = ErrorFromErrno(errno);
      break;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  text.resize(got);
  close(fd);
  identity_ = IdentityFromStat(st);
  if (load_error_ == kErrorSuccess) tree_ = ParseRegistryText(text);
  return load_error_;
}

void RegistryFile::RefreshIfChanged() {
  if (!loaded_ || IdentityOf(path_) != identity_) Load();
}

uint32_t RegistryFile::Save(const RegistryTree& tree) {
  const std::string text = WriteRegistryText(tree);
  // A file the parser would refuse must never be written: every later load would lose it all.
  if (text.size() > kMaxRegistryFileBytes) return kErrorDiskFull;
  const std::string temp = path_ + ".new";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return ErrorFromErrno(errno);
  // A file left by an earlier crash may carry another mode.
  int error = 0;
  if (fchmod(fd, 0600) != 0 || !RegistryFileWriteAll(fd, text) || fsync(fd) != 0)
    error = errno ? errno : EIO;
  if (close(fd) != 0 && !error) error = errno;
  if (!error && rename(temp.c_str(), path_.c_str()) != 0) error = errno;
  if (error) {
    unlink(temp.c_str());
    return ErrorFromErrno(error);
  }
  SyncFolderOf(path_);
  return kErrorSuccess;
}

template <typename Edit>
uint32_t RegistryFile::Modify(Edit edit) {
  if (read_only_) return kErrorAccessDenied;
  if (path_.empty()) return kErrorPathNotFound;  // no home folder to keep settings in
  std::lock_guard guard(mutex_);
  if (!MakeParentFolders(path_)) return ErrorFromErrno(errno);
  const WriteLock lock(path_ + ".lock");
  if (lock.Error() != kErrorSuccess) return lock.Error();
  // Another instance may have written since our copy was read: merge into the file as it is now.
  if (const uint32_t error = Load(); error != kErrorSuccess) return error;
  RegistryTree next = tree_;
  bool changed = false;
  if (const uint32_t error = edit(next, &changed); error != kErrorSuccess) return error;
  if (!changed) return kErrorSuccess;
  if (const uint32_t error = Save(next); error != kErrorSuccess) return error;
  tree_ = std::move(next);
  identity_ = IdentityOf(path_);
  return kErrorSuccess;
}

bool RegistryFile::KeyExists(std::string_view key) {
  std::lock_guard guard(mutex_);
  RefreshIfChanged();
  return tree_.HasKey(key);
}

uint32_t RegistryFile::Query(std::string_view key, std::string_view name, RegistryValue* value) {
  std::lock_guard guard(mutex_);
  RefreshIfChanged();
  const RegistryValue* found = tree_.Find(key, name);
  if (!found) return kErrorFileNotFound;
  if (value) *value = *found;
  return kErrorSuccess;
}

uint32_t RegistryFile::CreateKey(std::string_view key) {
  if (!IsValidRegistryKeyPath(key) || !SurvivesFileText(key)) return kErrorInvalidParameter;
  return Modify([&](RegistryTree& tree, bool* changed) {
    *changed = !tree.HasKey(key) && tree.CreateKey(key);
    return kErrorSuccess;
  });
}

uint32_t RegistryFile::SetValue(std::string_view key, std::string_view name, uint32_t type,
                                std::span<const uint8_t> data) {
  if (!IsValidRegistryKeyPath(key) || !IsValidRegistryValueName(name))
    return kErrorInvalidParameter;
  if (!SurvivesFileText(key) || !SurvivesFileText(name)) return kErrorInvalidParameter;
  if (data.size() > kMaxRegistryValueBytes) return kErrorInvalidParameter;
  RegistryValue value;
  value.type = type;
  value.data.assign(data.begin(), data.end());
  return Modify([&](RegistryTree& tree, bool* changed) {
    *changed = tree.Set(key, name, value);
    return kErrorSuccess;
  });
}

uint32_t RegistryFile::DeleteValue(std::string_view key, std::string_view name) {
  return Modify([&](RegistryTree& tree, bool* changed) {
    *changed = tree.Delete(key, name);
    return *changed ? kErrorSuccess : kErrorFileNotFound;
  });
}

}  // namespace platform
