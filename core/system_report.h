// The machine description written once into the log as the "[Information]" block at start-up and
// kept as a record for the settings dialog, the launcher and the movie player.
#pragma once

#include <cstdint>
#include <string>

struct SystemReport {
  struct Drive {
    uint32_t present;     // 1 for a listed drive
    uint32_t type;        // DRIVE_FIXED, DRIVE_REMOTE ... (platform/sysinfo)
    uint64_t freeBytes;   // fixed drives only
    uint64_t totalBytes;  // fixed drives only
  };

  uint32_t size;        // always 1048
  uint32_t featureEdx;  // CPUID leaf 1
  uint32_t featureEcx;
  uint32_t extendedEdx;  // CPUID leaf 0x80000001 (0 without it)
  uint32_t extendedEcx;
  uint32_t clock;       // hundredths of a megahertz; 0 without a time-stamp counter
  uint32_t brandIndex;  // low byte of CPUID leaf 1 EBX
  char vendor[16];
  char processorName[64];
  uint32_t logicalProcessors;          // at least 1
  uint8_t is2000, isXP, isVista, is7;  // Windows-version flags; all set here (see the .cpp)
  char osText[256];
  char language[32];
  uint64_t physicalMemory;
  Drive drives[26];  // A: to Z:, standing for the mounted file systems in mount order
  uint8_t unused[8];
};
static_assert(sizeof(SystemReport) == 1048);

// Builds the record and logs the block on the first call; later calls return it unchanged.
const SystemReport& GetSystemInfoReport();

// The count as "1023byte", "1KB", "1.50MB" ... in one static buffer that the next call overwrites.
const char* FormatByteSize(uint64_t bytes);

// Removes the current folder from the library search path. The dynamic linker never searches the
// current folder unless told to, so there is nothing to do here: always 0, as without the function.
int RestrictDllSearch(const char* path);

// Total physical memory in bytes.
uint64_t GetPhysicalMemory();

// The pieces of the report that are pure rules over the processor's words, for the report itself
// and its tests.
namespace system_report_detail {
// Leading and trailing white space removed, runs of white space reduced to their last character.
std::string CleanBrandString(const std::string& brand);
// Position of the CPUID vendor string in the vendor table; 11 when absent.
int VendorIndex(const char* vendor);
// "CPU Feature: " and the feature names, each followed by a blank.
std::string FeatureLine(int vendorIndex, uint32_t edx, uint32_t ecx, uint32_t extEdx,
                        uint32_t extEcx);
// The processor name built from the model tables when the processor has no brand string.
std::string BuildProcessorName(int vendorIndex, uint32_t signature, uint32_t brandIndex);
// The "CPU Frequency: ..." line for a clock in hundredths of a megahertz.
std::string FrequencyLine(uint32_t clock);
}  // namespace system_report_detail
