// Game paths to disk paths and back, and the user's folders. An exact name costs one lstat; other
// names are matched case-insensitively through folder listings cached per folder.
#include "platform/fs/paths.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/fs/file.h"
#include "platform/text/cp932.h"

namespace platform {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Splits a CP932 path at backslashes (and slashes), never inside a double-byte character.
std::vector<std::string_view> SplitComponents(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  size_t i = 0;
  while (i < path.size()) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (IsSeparator(path[i])) {
      if (i > start) parts.push_back(path.substr(start, i - start));
      start = ++i;
      continue;
    }
    i += IsDBCSLeadByte(byte) && i + 1 < path.size() ? 2 : 1;
  }
  if (start < path.size()) parts.push_back(path.substr(start));
  return parts;
}

struct FolderStamp {
  timespec mtime{};
  timespec ctime{};
  ino_t inode = 0;
  dev_t device = 0;
  bool operator==(const FolderStamp& o) const {
    return mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
           ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec && inode == o.inode &&
           device == o.device;
  }
};

// A folder's names: the exact UTF-8 names, and the lowered CP932 form of each to its UTF-8 name.
struct Listing {
  FolderStamp stamp;
  bool trusted = false;  // false while the folder changed too recently for its stamp to tell
  std::unordered_set<std::string> exact;
  std::unordered_map<std::string, std::string> lowered;
};

// A change within the file system's time granularity of the listing would leave the stamp equal,
// so a listing made this soon after the folder's last change is read again next time. Stamps in
// whole seconds come from file systems that keep times coarsely (up to 2 s), hence the longer wait.
constexpr int64_t kRacyNanoseconds = 100'000'000;
constexpr int64_t kRacyCoarseNanoseconds = 3'000'000'000;

bool IsCoarse(const timespec& t) { return t.tv_nsec == 0; }
constexpr size_t kMaxCachedFolders = 4096;

int64_t Nanoseconds(const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

std::shared_ptr<const Listing> ReadListing(const std::string& folder, const FolderStamp& stamp) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return nullptr;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  auto listing = std::make_shared<Listing>();
  listing->stamp = stamp;
  const int64_t lastChange = std::max(Nanoseconds(stamp.mtime), Nanoseconds(stamp.ctime));
  const bool coarse = IsCoarse(stamp.mtime) && IsCoarse(stamp.ctime);
  listing->trusted =
      Nanoseconds(now) - lastChange > (coarse ? kRacyCoarseNanoseconds : kRacyNanoseconds);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    listing->exact.insert(name);
    const std::string cp932 = Utf8ToCp932(name);
    if (Cp932ToUtf8(cp932) != name) continue;  // the game cannot name it
    listing->lowered.emplace(LowerCp932(cp932), name);
  }
  closedir(dir);
  return listing;
}

class ListingCache {
 public:
  // The current listing of a folder, or null when it is no readable folder.
  std::shared_ptr<const Listing> Get(const std::string& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    const FolderStamp stamp{st.st_mtim, st.st_ctim, st.st_ino, st.st_dev};
    {
      std::lock_guard lock(mutex_);
      auto it = folders_.find(folder);
      if (it != folders_.end() && it->second->trusted && it->second->stamp == stamp)
        return it->second;
    }
    auto listing = ReadListing(folder, stamp);
    if (!listing) return nullptr;
    std::lock_guard lock(mutex_);
    if (folders_.size() >= kMaxCachedFolders) folders_.clear();
    folders_[folder] = listing;
    return listing;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const Listing>> folders_;
};

ListingCache& Cache() {
  static ListingCache cache;
  return cache;
}

// Whether the folder holds an entry of exactly this name (a link counts, whatever it points to).
bool HoldsExactName(const std::string& folder, const std::string& utf8Name) {
  struct stat st {};
  const std::string path = folder.back() == '/' ? folder + utf8Name : folder + '/' + utf8Name;
  return lstat(path.c_str(), &st) == 0;
}

// The disk name of one component in a folder: the exact name, else the one equal after lowering.
// The exact name is asked for first, so that only a name written in another case lists the
// folder: a folder that keeps changing (a shared temporary folder) would be listed again at every
// lookup, since its listing is never old enough to be trusted.
bool FindOnDisk(const std::string& folder, std::string_view cp932Name, const std::string& utf8Name,
                std::string* found) {
  if (HoldsExactName(folder.empty() ? std::string(".") : folder, utf8Name)) {
    *found = utf8Name;
    return true;
  }
  auto listing = Cache().Get(folder.empty() ? std::string(".") : folder);
  if (!listing) return false;
  if (listing->exact.count(utf8Name)) {
    *found = utf8Name;
    return true;
  }
  auto it = listing->lowered.find(LowerCp932(cp932Name));
  if (it == listing->lowered.end()) return false;
  *found = it->second;
  return true;
}

// Where a folder's files would be listed: its nearest folder on disk (the folder itself, or the
// ancestor that lacks the component `missing`). A lookup of a file in it then costs one stat.
struct FolderProbe {
  std::string disk;
  std::string missing;  // CP932; empty when the folder itself exists
};

class FolderProbes {
 public:
  std::shared_ptr<const FolderProbe> Get(std::string_view gameFolder) {
    const std::string key(gameFolder);
    {
      std::lock_guard lock(mutex_);
      auto it = probes_.find(key);
      if (it != probes_.end()) return it->second;
    }
    auto probe = Make(gameFolder);
    if (!probe) return nullptr;
    std::lock_guard lock(mutex_);
    if (probes_.size() >= kMaxCachedFolders) probes_.clear();
    probes_[key] = probe;
    return probe;
  }

  void Forget(std::string_view gameFolder) {
    std::lock_guard lock(mutex_);
    probes_.erase(std::string(gameFolder));
  }

 private:
  static std::shared_ptr<const FolderProbe> Make(std::string_view gameFolder) {
    auto probe = std::make_shared<FolderProbe>();
    for (std::string_view folder = gameFolder;; folder = FolderOf(folder)) {
      probe->disk = ToDiskPath(folder);
      struct stat st {};
      if (!probe->disk.empty() && stat(probe->disk.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return probe;
      if (FolderOf(folder).empty()) return nullptr;
      probe->missing = std::string(folder.substr(FolderOf(folder).size() + 1));
    }
  }

  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const FolderProbe>> probes_;
};

FolderProbes& Probes() {
  static FolderProbes probes;
  return probes;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  const passwd* pw = getpwuid(getuid());
  return pw && pw->pw_dir ? pw->pw_dir : "/";
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The documents folder named in user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/..." or an absolute path.
std::string DocumentsFromUserDirs() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string configHome = config && *config == '/' ? config : HomeFolder() + "/.config";
  std::ifstream in(configHome + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  while (std::getline(in, line)) {
    if (line.compare(0, key.size(), key) != 0) continue;
    const size_t end = line.find('"', key.size());
    if (end == std::string::npos) continue;
    const std::string value = line.substr(key.size(), end - key.size());
    if (value == "$HOME") return HomeFolder();
    if (value.compare(0, 6, "$HOME/") == 0) return HomeFolder() + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return std::string();
}

}  // namespace

std::string ToDiskPath(std::string_view gamePath) {
  std::string out;
  std::string_view rest = gamePath;
  const bool hasDrive = rest.size() >= 2 && rest[1] == ':' && (rest[0] == 'Z' || rest[0] == 'z');
  if (hasDrive) rest.remove_prefix(2);
  const bool absolute = hasDrive || (!rest.empty() && IsSeparator(rest[0]));
  // Pushed, not assigned: GCC 12 takes a literal assigned to a string for an overlapping copy.
  if (absolute) out.push_back('/');
  const bool trailing = !rest.empty() && IsSeparator(rest.back()) && rest.size() > 1;
  bool onDisk = true;  // false once a component is missing: nothing below it exists either
  bool first = true;
  for (std::string_view component : SplitComponents(rest)) {
    const std::string utf8 = Cp932ToUtf8(component);
    std::string name = utf8;
    if (onDisk && component != "." && component != "..") {
      const std::string folder = out.empty() ? "." : out;
      onDisk = FindOnDisk(folder, component, utf8, &name);
      if (!onDisk) name = utf8;
    }
    if (!first && out.back() != '/') out.push_back('/');
    out += name;
    first = false;
  }
  if (trailing && !out.empty() && out.back() != '/') out.push_back('/');
  return out;
}

bool IsAbsentOnDisk(std::string_view gamePath) {
  const std::string_view folder = FolderOf(gamePath);
  if (folder.empty() || folder.size() + 1 >= gamePath.size()) return false;  // no name to look for
  const auto probe = Probes().Get(folder);
  if (!probe) return false;
  const std::string_view name =
      probe->missing.empty() ? gamePath.substr(folder.size() + 1) : probe->missing;
  const auto listing = Cache().Get(probe->disk);
  if (listing && !listing->exact.count(Cp932ToUtf8(name)) &&
      !listing->lowered.count(LowerCp932(name)))
    return true;
  // The folder went, or the missing one came: the probe is made again next time.
  if (!listing || !probe->missing.empty()) Probes().Forget(folder);
  return false;
}

std::string ToGamePath(std::string_view diskPath) {
  std::string out = Utf8ToCp932(diskPath);
  // Slashes never occur as trail bytes, so a byte-wise replacement is safe.
  for (char& c : out)
    if (c == '/') c = '\\';
  if (!diskPath.empty() && diskPath[0] == '/') out.insert(0, "Z:");
  return out;
}

bool IsRelativeGamePath(std::string_view gamePath) {
  if (gamePath.find(':') != std::string_view::npos) return false;
  return !(gamePath.size() >= 2 && gamePath[0] == '\\' && gamePath[1] == '\\');
}

std::string GetModuleFileName() {
  std::string buffer(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return std::string();
  buffer.resize(static_cast<size_t>(n));
  return ToGamePath(buffer);
}

const std::string& GetProgramFolder() {
  static const std::string folder = [] {
    const std::string program = GetModuleFileName();
    return program.substr(0, LastComponentOffset(program));
  }();
  return folder;
}

size_t LastComponentOffset(std::string_view gamePath) {
  size_t offset = 0;
  for (size_t i = 0; i < gamePath.size();) {
    const char c = gamePath[i];
    if (c == '\\' || c == '/' || c == ':') offset = i + 1;
    i += IsDBCSLeadByte(static_cast<unsigned char>(c)) && i + 1 < gamePath.size() ? 2 : 1;
  }
  return offset;
}

std::string_view LastComponent(std::string_view gamePath) {
  return gamePath.substr(LastComponentOffset(gamePath));
}

std::string GetDocumentsFolder() {
  std::string folder;
  const char* fromEnvironment = std::getenv("XDG_DOCUMENTS_DIR");
  if (fromEnvironment && *fromEnvironment == '/') folder = fromEnvironment;
  if (folder.empty()) folder = DocumentsFromUserDirs();
  if (folder.empty()) folder = HomeFolder() + "/Documents";
  std::string game = ToGamePath(WithoutTrailingSlashes(folder));
  if (game.size() > 3 && game.back() == '\\') game.pop_back();
  return game;
}

std::string GetTempFolder() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string base = tmpdir && *tmpdir == '/' ? WithoutTrailingSlashes(tmpdir) : "/tmp";
  if (base.back() != '/') base.push_back('/');
  const std::string folder = base + "corvalis_plus-" + std::to_string(getuid());
  // Made by us: lift whatever the umask took away. Found: it must already be ours and private.
  if (mkdir(folder.c_str(), 0700) == 0) chmod(folder.c_str(), 0700);
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0) return std::string();
  if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 07777) != 0700)
    return std::string();
  return ToGamePath(folder) + "\\";
}

}  // namespace platform
