// Facts about the machine for the start-up report: processor identification and clock, processors
// and cores, the operating system, the user's language, memory and the mounted file systems.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// --- Processor identification (x86 only; elsewhere CPUID is absent and every leaf reads zero) ---

struct CpuidRegisters {
  uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

bool IsCpuidAvailable();
CpuidRegisters Cpuid(uint32_t leaf);
// The time-stamp counter; 0 where the processor has none.
uint64_t ReadTimeStampCounter();

// --- Affinity and priority of the calling thread ---

// The process mask is the calling thread's allowed processors, the system mask the online ones
// (both limited to the first 64).
bool GetProcessAffinityMask(uint64_t* processMask, uint64_t* systemMask);
// Restricts the calling thread to the mask; the previous mask, or 0 (and nothing changed) when that
// failed or the previous mask reached beyond the first 64 processors.
uint64_t SetThreadAffinityMask(uint64_t mask);
// The processor the calling thread runs on at this moment; 0 when it cannot be told.
uint32_t GetCurrentProcessorNumber();

inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
// Priorities map to nice values of the calling thread; raising above normal needs the right to
// lower a nice value, and without it SetThreadPriority fails and changes nothing.
int GetThreadPriority();
bool SetThreadPriority(int priority);

// --- Processors ---

// Distinct (physical id, core id) pairs of /proc/cpuinfo; 0 when it names none.
uint32_t CountPhysicalCores();
uint32_t CountPhysicalCoresIn(std::string_view cpuinfo);
// Logical processors online, at least 1.
uint32_t CountOnlineProcessors();

// --- Operating system and user ---

struct OperatingSystemFacts {
  std::string prettyName;  // from os-release; CP932
  std::string sysname;     // from uname, e.g. "Linux"
  std::string release;     // kernel release, e.g. "6.1.0-18-amd64"
  std::string machine;     // e.g. "x86_64"
};
OperatingSystemFacts GetOperatingSystemFacts();
// PRETTY_NAME of an os-release text, else NAME and VERSION, else NAME; empty when none (UTF-8).
std::string ParseOsReleaseName(std::string_view text);

// The user's locale name without code set or modifier ("ja_JP"), from LC_ALL, LC_MESSAGES or LANG;
// "C" when none is set.
std::string GetUserLanguageName();

// Total physical memory in bytes (MemTotal of /proc/meminfo, else the page count); 0 when unknown.
uint64_t GetPhysicalMemoryBytes();

// --- Mounted file systems, which the report shows as drives ---

inline constexpr uint32_t DRIVE_UNKNOWN = 0;
inline constexpr uint32_t DRIVE_NO_ROOT_DIR = 1;
inline constexpr uint32_t DRIVE_REMOVABLE = 2;
inline constexpr uint32_t DRIVE_FIXED = 3;
inline constexpr uint32_t DRIVE_REMOTE = 4;
inline constexpr uint32_t DRIVE_CDROM = 5;
inline constexpr uint32_t DRIVE_RAMDISK = 6;

struct MountEntry {
  std::string source, path, type;  // the first three fields of a /proc/mounts line, unescaped
};
std::vector<MountEntry> ParseMounts(std::string_view text);
// Storage the user would call a drive is fixed, remote or CD-ROM; everything else (proc, sysfs,
// tmpfs, cgroups ...) is DRIVE_UNKNOWN and not listed.
uint32_t DriveTypeOfMount(const MountEntry& entry);

struct MountedVolume {
  std::string path;  // CP932
  uint32_t driveType = DRIVE_UNKNOWN;
  uint64_t freeBytes = 0;  // available to the user
  uint64_t totalBytes = 0;
};
// The storage mounts in the order of /proc/mounts, each file system once (bind mounts of one that
// is listed already are skipped), at most `limit` of them.
std::vector<MountedVolume> ListMountedVolumes(size_t limit);
