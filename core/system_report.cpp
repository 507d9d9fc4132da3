// The "[Information]" block: processor, clock, cores, operating system, language, memory and
// drives, measured once and kept in the `SystemReport` record.
#include "core/system_report.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

#include "core/log.h"
#include "platform/sysinfo/sysinfo.h"
#include "platform/text/cp932.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/time.h"

namespace system_report_detail {
namespace {

struct Vendor {
  const char* cpuid;
  const char* shortName;
};
constexpr Vendor kVendors[] = {
    {"GenuineIntel", "Intel "},
    {"AuthenticAMD", "AMD "},
    {"CyrixInstead", "Cyrix "},
    {"CentaurHauls", "IDT/Centaur "},
    {"RiseRiseRise", "Rise "},
    {"NexGenDriven", "NexGen "},
    {"GenuineTMx86", "Transmeta "},
    {"UMC UMC UMC ", "UMC "},
    {"SiS SiS SiS ", "SiS "},
    {"Geode by NSC", "National Semiconductor "},
    {"VIA VIA VIA ", "VIA Technologies "},
};
constexpr int kUnknownVendor = 11;

const char* VendorShortName(int index) {
  return index >= 0 && index < kUnknownVendor ? kVendors[index].shortName : "Unknown ";
}

constexpr const char* kTypeNames[] = {"", " OverDrive", " Dual", " ???"};

// Written as UTF-8; the processor name is turned into game text (CP932) where it is built.
constexpr const char* kBrandNames[16] = {
    "",         "Celeron",  "PentiumⅢ",        "PentiumⅢ Xeon or Celeron",
    "PentiumⅢ", "",         "PentiumⅢ mobile", "Celeron mobile",
    "Pentium4", "Pentium4", "Pentium4",        "Pentium4 Xeon",
    "",         "",         "Pentium4 Xeon",   "",
};

struct Model {
  int vendor;
  uint32_t family;
  uint32_t highestModel;
  const char* name;
};
constexpr Model kModels[] = {
    {0, 4, 1, "Intel486(tm) DX"},
    {0, 4, 2, "Intel486 SX"},
    {0, 4, 3, "IntelDX2"},
    {0, 4, 4, "Intel486SL"},
    {0, 4, 5, "IntelSX2"},
    {0, 4, 7, "Write-Back Enhanced IntelDX2"},
    {0, 4, 8, "IntelDX4"},
    {0, 5, 3, "Pentium"},
    {0, 5, 4, "Pentium with MMX technology"},
    {0, 6, 1, "Pentium Pro"},
    {0, 6, 3, "PentiumⅡ"},
    {0, 6, 5, "PentiumⅡ or Celeron or Xeon"},
    {0, 6, 6, "Celeron w/128KB L2"},
    {0, 6, 7, "PentiumⅢ or Xeon"},
    {0, 6, 8, "PentiumⅢ or Xeon or Celeron"},
    {0, 6, 10, "PentiumⅢ Xeon"},
    {0, 6, 11, "PentiumⅢ"},
    {0, 15, 2, "Pentium4"},
    {1, 4, 0, "Am486 or Am5x86"},
    {1, 5, 3, "K5"},
    {1, 5, 7, "K6"},
    {1, 5, 8, "K6-2"},
    {1, 5, 9, "K6-III"},
    {1, 6, 0, "K7 ES"},
    {1, 6, 2, "Athlon"},
    {1, 6, 3, "Dulon"},
    {1, 6, 6, "Athlon"},
    {1, 6, 7, "Dulon"},
    {2, 4, 4, "MediaGX"},
    {2, 5, 2, "6x86"},
    {2, 5, 4, "GXm"},
    {2, 6, 0, "6x86MX or MII"},
    {2, 6, 6, "Ⅲ"},
    {3, 5, 4, "WinChip C6"},
    {3, 5, 8, "WinChip 2"},
    {3, 5, 9, "WinChip 3"},
    {4, 5, 2, "mP6"},
    {4, 5, 9, "mP6-II"},
    {5, 5, 0, "Nx586"},
    {6, 5, 4, "Crusoe"},
    {6, 15, 2, "Efficeon"},
    {6, 15, 3, "Efficeon"},
    {kUnknownVendor, 0, 0, "Unknown"},
};

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool Bit(uint32_t word, int bit) { return (word >> bit) & 1; }

}  // namespace

std::string CleanBrandString(const std::string& brand) {
  size_t begin = 0;
  size_t end = brand.size();
  while (begin < end && IsSpace(brand[begin])) ++begin;
  while (end > begin && IsSpace(brand[end - 1])) --end;
  std::string cleaned;
  for (size_t i = begin; i < end; ++i) {
    // A blank followed by another blank goes: each run keeps its last character.
    if (IsSpace(brand[i]) && IsSpace(brand[i + 1])) continue;
    cleaned += brand[i];
  }
  return cleaned;
}

int VendorIndex(const char* vendor) {
  for (int i = 0; i < kUnknownVendor; ++i) {
    if (std::strcmp(vendor, kVendors[i].cpuid) == 0) return i;
  }
  return kUnknownVendor;
}

std::string FeatureLine(int vendorIndex, uint32_t edx, uint32_t ecx, uint32_t extEdx,
                        uint32_t extEcx) {
  std::string line = "CPU Feature: ";
  auto add = [&line](const char* name) { line.append(name).append(" "); };
  if (Bit(edx, 0)) add("FPU");
  if (Bit(edx, 4)) add("TimeStamp");
  if (vendorIndex == 1 && Bit(extEdx, 22)) {
    add("MMX(AMD)");
  } else if (Bit(edx, 23)) {
    add("MMX");
  }
  if (Bit(ecx, 20)) {
    add("SSE4.2");
  } else if (Bit(ecx, 19)) {
    add("SSE4.1");
  } else if (vendorIndex == 1 && Bit(extEcx, 6)) {
    add("SSE4A");
  } else if (Bit(ecx, 9)) {
    add("SSSE3");
  } else if (Bit(ecx, 0)) {
    add("SSE3");
  } else if (Bit(edx, 26)) {
    add("SSE2");
  } else if (Bit(edx, 25)) {
    add("SSE");
  }
  if (Bit(ecx, 28)) add("AVX");
  if (vendorIndex == 0) {
    if (Bit(extEdx, 29)) add("Intel64");
  } else if (vendorIndex == 1) {
    if (Bit(extEdx, 30)) {
      add("3DNow!(Ex)");
    } else if (Bit(extEdx, 31)) {
      add("3DNow!");
    }
    if (Bit(extEcx, 8)) add("3DNowPrefetch");
    if (Bit(extEdx, 29)) add("AMD64");
  } else if (Bit(extEdx, 29)) {
    add("x86-64");
  }
  return line;
}

std::string BuildProcessorName(int vendorIndex, uint32_t signature, uint32_t brandIndex) {
  const uint32_t type = (signature >> 12) & 3;
  const uint32_t family = (signature >> 8) & 15;
  const uint32_t model = (signature >> 4) & 15;
  std::string name;
  for (const Model& row : kModels) {
    if (row.vendor == vendorIndex && row.family == family && row.highestModel >= model) {
      name = SjisText(row.name);
      break;
    }
  }
  if (brandIndex >= 1 && brandIndex <= 15) name = SjisText(kBrandNames[brandIndex]);
  char text[160];
  if (!name.empty()) {
    std::snprintf(text, sizeof text, "%s%s%s Processor", VendorShortName(vendorIndex), name.c_str(),
                  kTypeNames[type]);
  } else {
    std::snprintf(text, sizeof text, "%s Unknown Processor (Type:%02d Family:%d, Model:%d)",
                  VendorShortName(vendorIndex), static_cast<int>(type), static_cast<int>(family),
                  static_cast<int>(model));
  }
  return text;
}

std::string FrequencyLine(uint32_t clock) {
  char text[64];
  if (clock >= 100000) {
    std::snprintf(text, sizeof text, "CPU Frequency: %d.%02dGHz", static_cast<int>(clock / 100000),
                  static_cast<int>((clock / 1000) % 100));
  } else {
    std::snprintf(text, sizeof text, "CPU Frequency: %d.%02dMHz", static_cast<int>(clock / 100),
                  static_cast<int>(clock % 100));
  }
  return text;
}

}  // namespace system_report_detail

namespace {

using namespace system_report_detail;

// Copies CP932 text into a fixed field, cutting only between characters.
template <size_t N>
void CopyText(char (&field)[N], const std::string& text) {
  size_t length = 0;
  while (length < text.size()) {
    const size_t step = IsDBCSLeadByte(static_cast<unsigned char>(text[length])) ? 2 : 1;
    if (length + step > N - 1 || length + step > text.size()) break;
    length += step;
  }
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

// The one processor the measurement is pinned to: the one the thread runs on where the process may
// run there (pinned elsewhere, the thread would first wait for that processor, some milliseconds
// when it is busy), else the lowest the process may use.
uint64_t MeasuringProcessor(uint64_t processMask) {
  const uint32_t current = GetCurrentProcessorNumber();
  if (current < 64 && (processMask & (uint64_t{1} << current)) != 0) return uint64_t{1} << current;
  return processMask & (~processMask + 1);
}

// Ticks of the time-stamp counter over at least 500 microseconds, pinned to one processor.
uint32_t MeasureClock() {
  uint64_t processMask = 0, systemMask = 0;
  uint64_t previousAffinity = 0;
  if (GetProcessAffinityMask(&processMask, &systemMask) && processMask != 0) {
    previousAffinity = SetThreadAffinityMask(MeasuringProcessor(processMask));
  }
  Sleep(0);
  const int previousPriority = GetThreadPriority();
  // Without the right to raise it the priority stays as it is, and nothing is restored.
  const bool raised = SetThreadPriority(THREAD_PRIORITY_TIME_CRITICAL);

  int64_t frequency = 0;
  QueryPerformanceFrequency(&frequency);
  int64_t startCount = 0, count = 0;
  QueryPerformanceCounter(&startCount);
  Cpuid(0);
  const uint64_t startStamp = ReadTimeStampCounter();
  uint64_t endStamp = startStamp;
  do {
    QueryPerformanceCounter(&count);
    Cpuid(0);
    endStamp = ReadTimeStampCounter();
  } while ((count - startCount) * 1000000 < 500 * frequency);

  if (raised) SetThreadPriority(previousPriority);
  if (previousAffinity != 0) SetThreadAffinityMask(previousAffinity);
  return static_cast<uint32_t>((endStamp - startStamp) * 100 / 500);
}

void ReportProcessor(SystemReport& report) {
  const CpuidRegisters leaf0 = Cpuid(0);
  char vendor[13] = {};
  std::memcpy(vendor, &leaf0.ebx, 4);
  std::memcpy(vendor + 4, &leaf0.edx, 4);
  std::memcpy(vendor + 8, &leaf0.ecx, 4);
  uint32_t signature = 0;
  if (leaf0.eax >= 1) {
    const CpuidRegisters leaf1 = Cpuid(1);
    signature = leaf1.eax;
    report.brandIndex = leaf1.ebx & 0xFF;
    report.featureEcx = leaf1.ecx;
    report.featureEdx = leaf1.edx;
  }
  const uint32_t highestExtended = Cpuid(0x80000000).eax;
  if (highestExtended >= 0x80000001) {
    const CpuidRegisters extended = Cpuid(0x80000001);
    report.extendedEcx = extended.ecx;
    report.extendedEdx = extended.edx;
  }
  if (highestExtended >= 0x80000004) {
    char brand[49] = {};
    for (uint32_t i = 0; i < 3; ++i) {
      const CpuidRegisters part = Cpuid(0x80000002 + i);
      std::memcpy(brand + i * 16, &part, 16);
    }
    CopyText(report.processorName, CleanBrandString(brand));
  }

  const int vendorIndex = VendorIndex(vendor);
  CopyText(report.vendor, vendor);
  LogPrintf("CPU Vendor: %s", report.vendor);
  LogPrintf("%s", FeatureLine(vendorIndex, report.featureEdx, report.featureEcx, report.extendedEdx,
                              report.extendedEcx)
                      .c_str());
  LogPrintf("CPU ID: Type:%02x Family:%02x Model:%02x Stepping:%02x", (signature >> 12) & 3,
            (signature >> 8) & 15, (signature >> 4) & 15, signature & 15);
  if (report.processorName[0] == '\0') {
    CopyText(report.processorName, BuildProcessorName(vendorIndex, signature, report.brandIndex));
  }
  LogPrintf("CPU Detected: %s", report.processorName);

  // Without core ids in /proc/cpuinfo the core count is unknown and its line is left out.
  const uint32_t cores = CountPhysicalCores();
  const uint32_t threads = CountOnlineProcessors();

  if (report.featureEdx & (1u << 4)) {
    report.clock = MeasureClock();
    LogPrintf("%s", FrequencyLine(report.clock).c_str());
  }
  if (report.logicalProcessors >= 2) {
    LogPrintf("Number of logical processors: %d", static_cast<int>(report.logicalProcessors));
  }
  if (cores >= 2) LogPrintf("Number of physical cores:     %d", static_cast<int>(cores));
  if (threads >= 2) LogPrintf("Number of logical threads:    %d", static_cast<int>(threads));
}

// The distribution's name, the kernel and the machine: "Debian GNU/Linux 12 (bookworm) Linux
// 6.1.0-18-amd64 (x86_64)".
std::string OperatingSystemText(const OperatingSystemFacts& facts) {
  std::string text;
  for (const std::string* part : {&facts.prettyName, &facts.sysname, &facts.release}) {
    if (part->empty()) continue;
    if (!text.empty()) text += ' ';
    text += *part;
  }
  if (text.empty()) return "Unknown OS Version 0.0.0 ";
  if (!facts.machine.empty()) text += " (" + facts.machine + ")";
  return text;
}

void ReportDrives(SystemReport& report) {
  LogPrintf("Drive List:");
  const std::vector<MountedVolume> volumes = ListMountedVolumes(26);
  for (size_t i = 0; i < volumes.size(); ++i) {
    const MountedVolume& volume = volumes[i];
    const char letter = static_cast<char>('A' + i);
    SystemReport::Drive& drive = report.drives[i];
    drive.present = 1;
    drive.type = volume.driveType;
    switch (volume.driveType) {
      case DRIVE_REMOVABLE: LogPrintf("  %c: %s", letter, i < 3 ? "FDD" : "Removable"); break;
      case DRIVE_FIXED: {
        drive.totalBytes = volume.totalBytes;
        drive.freeBytes = volume.freeBytes;
        // FormatByteSize reuses one buffer: the total is copied before the free amount is made.
        const std::string total = FormatByteSize(volume.totalBytes);
        LogPrintf("  %c: HDD %s(free: %s)", letter, total.c_str(),
                  FormatByteSize(volume.freeBytes));
        break;
      }
      case DRIVE_REMOTE: LogPrintf("  %c: Remote Drive", letter); break;
      case DRIVE_CDROM: LogPrintf("  %c: CD-ROM", letter); break;
      case DRIVE_RAMDISK: LogPrintf("  %c: RAM Drive", letter); break;
      default: break;
    }
  }
}

SystemReport BuildReport() {
  RestrictDllSearch("");
  SystemReport report{};
  report.size = 1048;
  report.logicalProcessors = 1;
  uint64_t processMask = 0, systemMask = 0;
  if (GetProcessAffinityMask(&processMask, &systemMask)) {
    for (int bit = 1; bit < 32 && (systemMask >> bit) & 1; ++bit) ++report.logicalProcessors;
  }

  LogPrintf("\r\n[Information]");
  if (IsCpuidAvailable()) ReportProcessor(report);

  // The Windows-version flags choose the newer movie renderer and window bitmaps; every system
  // this runs on offers what they stand for.
  report.is2000 = report.isXP = report.isVista = report.is7 = 1;
  CopyText(report.osText, OperatingSystemText(GetOperatingSystemFacts()));
  LogPrintf("OS: %s", report.osText);

  CopyText(report.language, GetUserLanguageName());
  LogPrintf("Language: %s", report.language);

  report.physicalMemory = GetPhysicalMemory();
  LogPrintf("Memory: %s", FormatByteSize(report.physicalMemory));

  ReportDrives(report);
  // No DirectX line: the renderer describes itself in the device's own log lines.
  return report;
}

}  // namespace

const SystemReport& GetSystemInfoReport() {
  static const SystemReport report = BuildReport();
  return report;
}

const char* FormatByteSize(uint64_t bytes) {
  static constexpr const char* kUnits[] = {"byte", "KB", "MB", "GB", "TB", "PB"};
  static char buffer[32];
  size_t unit = 0;
  uint64_t hundredths = 0;
  while (bytes >= 1024 && unit + 1 < std::size(kUnits)) {
    hundredths = (bytes % 1024) * 100 / 1024;
    bytes /= 1024;
    ++unit;
  }
  if (unit >= 2) {
    std::snprintf(buffer, sizeof buffer, "%d.%02d%s", static_cast<int32_t>(bytes),
                  static_cast<int32_t>(hundredths), kUnits[unit]);
  } else {
    std::snprintf(buffer, sizeof buffer, "%d%s", static_cast<int32_t>(bytes), kUnits[unit]);
  }
  return buffer;
}

int RestrictDllSearch(const char*) { return 0; }

uint64_t GetPhysicalMemory() { return GetPhysicalMemoryBytes(); }
