// Machine facts read from the processor, /proc, /etc and the C library, each file read whole up
// to a fixed limit and parsed within the bytes read.
#include "platform/sysinfo/sysinfo.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <set>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define CORVALIS_HAS_CPUID 1
#endif

#include "platform/text/cp932.h"

namespace {

constexpr size_t kSmallFileLimit = 64 * 1024;
constexpr size_t kLargeFileLimit = 4 * 1024 * 1024;

// Files under /proc report a size of 0, so they are read until their end, never beyond `limit`.
std::string ReadFileUpTo(const char* path, size_t limit) {
  std::string text;
  FILE* file = std::fopen(path, "rb");
  if (!file) return text;
  char chunk[4096];
  while (text.size() < limit) {
    const size_t want = std::min(sizeof chunk, limit - text.size());
    const size_t got = std::fread(chunk, 1, want, file);
    if (got == 0) break;
    text.append(chunk, got);
  }
  std::fclose(file);
  return text;
}

// Calls `visit` with each line of `text` (without its newline).
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    visit(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

std::string_view Trim(std::string_view text) {
  const char* blanks = " \t\r";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// "key : value" lines of /proc/cpuinfo and /proc/meminfo.
bool SplitField(std::string_view line, std::string_view* key, std::string_view* value) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  *key = Trim(line.substr(0, colon));
  *value = Trim(line.substr(colon + 1));
  return true;
}

bool ParseDecimal(std::string_view text, uint64_t* value) {
  if (text.empty()) return false;
  uint64_t result = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    if (__builtin_mul_overflow(result, 10, &result)) return false;
    if (__builtin_add_overflow(result, static_cast<uint64_t>(c - '0'), &result)) return false;
  }
  *value = result;
  return true;
}

uint64_t SaturatingProduct(uint64_t a, uint64_t b) {
  uint64_t product = 0;
  return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

uint64_t MaskOfSet(const cpu_set_t& set) {
  uint64_t mask = 0;
  for (int cpu = 0; cpu < 64; ++cpu) {
    if (CPU_ISSET(cpu, &set)) mask |= uint64_t{1} << cpu;
  }
  return mask;
}

// Windows thread priority levels and the nice values that stand for them.
constexpr std::array<std::pair<int, int>, 7> kPriorityNice = {
    {{15, -20}, {2, -10}, {1, -5}, {0, 0}, {-1, 5}, {-2, 10}, {-15, 19}}};

}  // namespace

// --- Processor identification ---

bool IsCpuidAvailable() {
#ifdef CORVALIS_HAS_CPUID
  // On 32-bit processors this also makes the test of the flags register's bit 21.
  return __get_cpuid_max(0, nullptr) != 0;
#else
  return false;
#endif
}

CpuidRegisters Cpuid(uint32_t leaf) {
  CpuidRegisters r;
#ifdef CORVALIS_HAS_CPUID
  __cpuid_count(leaf, 0, r.eax, r.ebx, r.ecx, r.edx);
#endif
  return r;
}

uint64_t ReadTimeStampCounter() {
#ifdef CORVALIS_HAS_CPUID
  return __rdtsc();
#else
  return 0;
#endif
}

// --- Affinity and priority ---

bool GetProcessAffinityMask(uint64_t* processMask, uint64_t* systemMask) {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return false;
  *processMask = MaskOfSet(set);
  const uint32_t online = CountOnlineProcessors();
  *systemMask = online >= 64 ? UINT64_MAX : (uint64_t{1} << online) - 1;
  return true;
}

uint64_t SetThreadAffinityMask(uint64_t mask) {
  cpu_set_t previous;
  CPU_ZERO(&previous);
  if (mask == 0 || sched_getaffinity(0, sizeof previous, &previous) != 0) return 0;
  // A mask reaching beyond the first 64 processors could not be restored from the result.
  if (CPU_COUNT(&previous) != __builtin_popcountll(MaskOfSet(previous))) return 0;
  cpu_set_t wanted;
  CPU_ZERO(&wanted);
  for (int cpu = 0; cpu < 64; ++cpu) {
    if (mask & (uint64_t{1} << cpu)) CPU_SET(cpu, &wanted);
  }
  if (sched_setaffinity(0, sizeof wanted, &wanted) != 0) return 0;
  return MaskOfSet(previous);
}

uint32_t GetCurrentProcessorNumber() {
  const int cpu = sched_getcpu();
  return cpu < 0 ? 0 : static_cast<uint32_t>(cpu);
}

int GetThreadPriority() {
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  if (errno != 0) return THREAD_PRIORITY_NORMAL;
  // The level whose nice value is nearest.
  int best = THREAD_PRIORITY_NORMAL;
  int bestDistance = 1000;
  for (const auto& [level, levelNice] : kPriorityNice) {
    const int distance = std::abs(levelNice - nice);
    if (distance < bestDistance) best = level, bestDistance = distance;
  }
  return best;
}

bool SetThreadPriority(int priority) {
  for (const auto& [level, nice] : kPriorityNice) {
    if (level != priority) continue;
    return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice) == 0;
  }
  return false;
}

// --- Processors ---

uint32_t CountPhysicalCoresIn(std::string_view cpuinfo) {
  std::set<std::pair<std::string, std::string>> cores;
  std::string physicalId, coreId;
  auto finishBlock = [&] {
    if (!coreId.empty()) cores.emplace(physicalId, coreId);
    physicalId.clear();
    coreId.clear();
  };
  ForEachLine(cpuinfo, [&](std::string_view line) {
    std::string_view key, value;
    if (!SplitField(line, &key, &value)) {
      if (Trim(line).empty()) finishBlock();
      return;
    }
    if (key == "processor") finishBlock();
    if (key == "physical id") physicalId = value;
    if (key == "core id") coreId = value;
  });
  finishBlock();
  return static_cast<uint32_t>(cores.size());
}

uint32_t CountPhysicalCores() {
  return CountPhysicalCoresIn(ReadFileUpTo("/proc/cpuinfo", kLargeFileLimit));
}

uint32_t CountOnlineProcessors() {
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online < 1 ? 1 : static_cast<uint32_t>(online);
}

// --- Operating system and user ---

namespace {

// A shell-style value: unquoted, or in double quotes with backslash escapes, or in single quotes.
std::string UnquoteOsReleaseValue(std::string_view value) {
  value = Trim(value);
  if (value.empty() || (value.front() != '"' && value.front() != '\'')) return std::string(value);
  const char quote = value.front();
  std::string result;
  for (size_t i = 1; i < value.size(); ++i) {
    const char c = value[i];
    if (c == quote) break;
    if (quote == '"' && c == '\\' && i + 1 < value.size()) {
      result += value[++i];
      continue;
    }
    result += c;
  }
  return result;
}

}  // namespace

std::string ParseOsReleaseName(std::string_view text) {
  std::string prettyName, name, version;
  ForEachLine(text, [&](std::string_view line) {
    line = Trim(line);
    const size_t equals = line.find('=');
    if (line.empty() || line.front() == '#' || equals == std::string_view::npos) return;
    const std::string_view key = line.substr(0, equals);
    const std::string value = UnquoteOsReleaseValue(line.substr(equals + 1));
    if (key == "PRETTY_NAME") prettyName = value;
    if (key == "NAME") name = value;
    if (key == "VERSION") version = value;
  });
  if (!prettyName.empty()) return prettyName;
  if (!name.empty() && !version.empty()) return name + " " + version;
  return name;
}

OperatingSystemFacts GetOperatingSystemFacts() {
  OperatingSystemFacts facts;
  std::string osRelease = ReadFileUpTo("/etc/os-release", kSmallFileLimit);
  if (osRelease.empty()) osRelease = ReadFileUpTo("/usr/lib/os-release", kSmallFileLimit);
  facts.prettyName = Utf8ToCp932(ParseOsReleaseName(osRelease));
  utsname names{};
  if (uname(&names) == 0) {
    facts.sysname = names.sysname;
    facts.release = names.release;
    facts.machine = names.machine;
  }
  return facts;
}

std::string GetUserLanguageName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    std::string_view name(value);
    name = name.substr(0, name.find_first_of(".@"));
    return name.empty() ? std::string("C") : Utf8ToCp932(name);
  }
  return "C";
}

uint64_t GetPhysicalMemoryBytes() {
  uint64_t kilobytes = 0;
  const std::string meminfo = ReadFileUpTo("/proc/meminfo", kSmallFileLimit);
  ForEachLine(meminfo, [&](std::string_view line) {
    std::string_view key, value;
    if (kilobytes != 0 || !SplitField(line, &key, &value) || key != "MemTotal") return;
    if (value.ends_with(" kB")) value.remove_suffix(3);
    ParseDecimal(Trim(value), &kilobytes);
  });
  if (kilobytes != 0) return SaturatingProduct(kilobytes, 1024);
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return SaturatingProduct(static_cast<uint64_t>(pages), static_cast<uint64_t>(pageSize));
}

// --- Mounted file systems ---

namespace {

// /proc/mounts writes blanks, tabs, newlines and backslashes in a field as three octal digits.
std::string UnescapeMountField(std::string_view field) {
  std::string result;
  for (size_t i = 0; i < field.size(); ++i) {
    const bool octal = field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' &&
                       field[i + 1] <= '3' && field[i + 2] >= '0' && field[i + 2] <= '7' &&
                       field[i + 3] >= '0' && field[i + 3] <= '7';
    if (!octal) {
      result += field[i];
      continue;
    }
    result += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                (field[i + 3] - '0'));
    i += 3;
  }
  return result;
}

bool IsOneOf(std::string_view value, std::initializer_list<std::string_view> names) {
  for (const auto name : names) {
    if (value == name) return true;
  }
  return false;
}

}  // namespace

std::vector<MountEntry> ParseMounts(std::string_view text) {
  std::vector<MountEntry> entries;
  ForEachLine(text, [&](std::string_view line) {
    std::array<std::string_view, 3> fields;
    size_t count = 0;
    while (count < fields.size()) {
      const size_t start = line.find_first_not_of(" \t");
      if (start == std::string_view::npos) break;
      line.remove_prefix(start);
      const size_t end = line.find_first_of(" \t");
      fields[count++] = line.substr(0, end);
      line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    }
    if (count < fields.size()) return;
    entries.push_back({UnescapeMountField(fields[0]), UnescapeMountField(fields[1]),
                       UnescapeMountField(fields[2])});
  });
  return entries;
}

uint32_t DriveTypeOfMount(const MountEntry& entry) {
  if (IsOneOf(entry.type, {"iso9660", "udf"})) return DRIVE_CDROM;
  if (IsOneOf(entry.type,
              {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "9p", "fuse.sshfs", "ceph"})) {
    return DRIVE_REMOTE;
  }
  // Read-only images (squashfs) live on loop devices and are no drive of the user's.
  if (entry.type == "squashfs") return DRIVE_UNKNOWN;
  if (IsOneOf(entry.type, {"overlay", "zfs"}) || entry.source.starts_with("/dev/")) {
    return DRIVE_FIXED;
  }
  return DRIVE_UNKNOWN;
}

std::vector<MountedVolume> ListMountedVolumes(size_t limit) {
  std::vector<MountedVolume> volumes;
  std::set<dev_t> devices;
  for (const MountEntry& entry : ParseMounts(ReadFileUpTo("/proc/self/mounts", kLargeFileLimit))) {
    if (volumes.size() >= limit) break;
    const uint32_t type = DriveTypeOfMount(entry);
    if (type == DRIVE_UNKNOWN) continue;
    struct stat status {};
    if (stat(entry.path.c_str(), &status) != 0 || !devices.insert(status.st_dev).second) continue;
    MountedVolume volume;
    volume.path = Utf8ToCp932(entry.path);
    volume.driveType = type;
    struct statvfs space {};
    if (statvfs(entry.path.c_str(), &space) == 0) {
      volume.totalBytes = SaturatingProduct(space.f_blocks, space.f_frsize);
      volume.freeBytes = SaturatingProduct(space.f_bavail, space.f_frsize);
    }
    volumes.push_back(std::move(volume));
  }
  return volumes;
}
