// The system report: byte sizes, the processor rules, the machine-fact parsers and the shape of
// the "[Information]" block, which is written once.
#include "core/system_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/path_table.h"
#include "platform/sysinfo/sysinfo.h"
#include "platform/win32/debug_output.h"

namespace {

using namespace system_report_detail;

TEST(FormatByteSize, DividesWhileAUnitIsLeft) {
  struct Case {
    uint64_t bytes;
    const char* text;
  };
  // The two decimals are the last remainder over 1024, cut and not rounded. 1572864 bytes are 1536
  // KB: 1 MB with 512 left, hence .50. The largest number leaves 1023, which shows as .99 and does
  // not round up to 16384.
  const Case cases[] = {
      {0, "0byte"},
      {1023, "1023byte"},
      {1024, "1KB"},
      {1536, "1KB"},  // kilobytes drop their fraction
      {1048575, "1023KB"},
      {1572864, "1.50MB"},
      {1073741824, "1.00GB"},
      {1073741824ull + 10 * 1048576, "1.00GB"},  // only the last division's remainder counts
      {1099511627776ull * 3 / 2, "1.50TB"},
      {1ull << 60, "1024.00PB"},  // no unit above PB
      {UINT64_MAX, "16383.99PB"},
  };
  for (const Case& c : cases) EXPECT_STREQ(FormatByteSize(c.bytes), c.text) << c.bytes;
}

TEST(FormatByteSize, ReusesOneBuffer) {
  const char* first = FormatByteSize(1);
  // The returned text lives in a buffer that the next call overwrites, so a caller that needs two
  // sizes has to copy the first.
  EXPECT_EQ(FormatByteSize(2048), first);
  EXPECT_STREQ(first, "2KB");
}

TEST(SystemReportRules, FrequencyLine) {
  // The argument counts steps of 10 kHz: 340000 is 3400 MHz. The switch to GHz comes at exactly
  // 100000.
  EXPECT_EQ(FrequencyLine(340000), "CPU Frequency: 3.40GHz");
  EXPECT_EQ(FrequencyLine(80000), "CPU Frequency: 800.00MHz");
  EXPECT_EQ(FrequencyLine(99999), "CPU Frequency: 999.99MHz");
  EXPECT_EQ(FrequencyLine(100000), "CPU Frequency: 1.00GHz");
  EXPECT_EQ(FrequencyLine(0), "CPU Frequency: 0.00MHz");
}

TEST(SystemReportRules, BrandStringLosesOuterAndRepeatedBlanks) {
  EXPECT_EQ(CleanBrandString("  Turbo  Chip  "), "Turbo Chip");
  EXPECT_EQ(CleanBrandString("       "), "");
  EXPECT_EQ(CleanBrandString("A \tB"), "A\tB");  // a run keeps its last character
  EXPECT_EQ(CleanBrandString("One"), "One");
}

TEST(SystemReportRules, VendorIndex) {
  EXPECT_EQ(VendorIndex("GenuineIntel"), 0);
  EXPECT_EQ(VendorIndex("AuthenticAMD"), 1);
  // The blank at the end belongs to the name: all 12 characters have to match.
  EXPECT_EQ(VendorIndex("VIA VIA VIA "), 10);
  // 11 is the answer for every name outside the table, the empty one included.
  EXPECT_EQ(VendorIndex("SomeoneElse!"), 11);
  EXPECT_EQ(VendorIndex(""), 11);
}

TEST(SystemReportRules, FeatureLine) {
  // Bits are grouped by the word they belong to, since the same position means different things:
  // bit 0 is FPU in edx and SSE3 in ecx.
  constexpr uint32_t fpu = 1u << 0, tsc = 1u << 4, mmx = 1u << 23, sse = 1u << 25, sse2 = 1u << 26;
  constexpr uint32_t sse3 = 1u << 0, ssse3 = 1u << 9, sse41 = 1u << 19, sse42 = 1u << 20,
                     avx = 1u << 28;
  constexpr uint32_t amdMmx = 1u << 22, lm = 1u << 29, now3dEx = 1u << 30, now3d = 1u << 31;
  constexpr uint32_t sse4a = 1u << 6, prefetch = 1u << 8;
  struct Case {
    int vendor;
    uint32_t edx, ecx, extEdx, extEcx;
    const char* line;
  };
  // Only the highest SSE step is printed: the first row sets five steps and shows SSE4.2 alone. On
  // AMD the extended forms replace the plain MMX and 3DNow! in the same way. The long-mode bit is
  // named by vendor: Intel64, AMD64 or x86-64. Each word brings its own blank, so the line ends in
  // one.
  const Case cases[] = {
      {0, fpu | tsc | mmx | sse | sse2, sse3 | ssse3 | sse41 | sse42 | avx, lm, 0,
       "CPU Feature: FPU TimeStamp MMX SSE4.2 AVX Intel64 "},
      {0, fpu | sse | sse2, sse3 | ssse3, 0, 0, "CPU Feature: FPU SSSE3 "},
      {0, sse, 0, 0, 0, "CPU Feature: SSE "},
      {1, fpu | mmx | sse2, sse3, amdMmx | lm | now3dEx | now3d, sse4a | prefetch,
       "CPU Feature: FPU MMX(AMD) SSE4A 3DNow!(Ex) 3DNowPrefetch AMD64 "},
      {1, mmx, 0, now3d, 0, "CPU Feature: MMX 3DNow! "},
      {0, 0, 0, amdMmx | now3d, sse4a, "CPU Feature: "},  // AMD-only bits on Intel
      {5, tsc, 0, lm, 0, "CPU Feature: TimeStamp x86-64 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FeatureLine(c.vendor, c.edx, c.ecx, c.extEdx, c.extEcx), c.line) << c.line;
  }
}

TEST(SystemReportRules, ProcessorNameFromTheModelTables) {
  // Packs the fields as CPUID does, with a fixed stepping of 3: type 0, family 5, model 4 gives
  // 0x543.
  auto signature = [](uint32_t type, uint32_t family, uint32_t model) {
    return type << 12 | family << 8 | model << 4 | 3;
  };
  struct Case {
    int vendor;
    uint32_t signature, brandIndex;
    const char* name;
  };
  // The same signature, family 6 model 8, appears twice: brand index 2 names the processor, while
  // 5 leads to the unknown form. That form prints the family in decimal, and it is left out when
  // the vendor itself is unknown.
  const Case cases[] = {
      {0, signature(0, 5, 4), 0, "Intel Pentium with MMX technology Processor"},
      {0, signature(0, 4, 6), 0, "Intel Write-Back Enhanced IntelDX2 Processor"},  // next row up
      {0, signature(1, 4, 3), 0, "Intel IntelDX2 OverDrive Processor"},
      {0, signature(2, 6, 9), 0, "Intel Pentium\x87\x56 Xeon Dual Processor"},
      {0, signature(0, 6, 8), 2, "Intel Pentium\x87\x56 Processor"},  // the brand index wins
      {0, signature(0, 6, 8), 5, "Intel  Unknown Processor (Type:00 Family:6, Model:8)"},
      {1, signature(0, 6, 6), 0, "AMD Athlon Processor"},
      {1, signature(0, 15, 1), 0, "AMD  Unknown Processor (Type:00 Family:15, Model:1)"},
      {11, signature(0, 0, 0), 0, "Unknown Unknown Processor"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildProcessorName(c.vendor, c.signature, c.brandIndex), c.name) << c.name;
  }
}

TEST(MachineFacts, OsReleaseName) {
  // PRETTY_NAME wins although NAME comes first, and its escaped quotes are unescaped.
  EXPECT_EQ(ParseOsReleaseName("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian \\\"12\\\"\"\n"),
            "Debian \"12\"");
  // Without a PRETTY_NAME the name and version are joined by a blank; either kind of quote is
  // stripped.
  EXPECT_EQ(ParseOsReleaseName("# comment\nNAME='Plain'\nVERSION=\"7 (Seven)\""),
            "Plain 7 (Seven)");
  EXPECT_EQ(ParseOsReleaseName("NAME=Bare\r\n"), "Bare");
  EXPECT_EQ(ParseOsReleaseName("PRETTY_NAME=\"unterminated"), "unterminated");
  // Lines without a key and value are skipped, so nothing is left to report.
  EXPECT_EQ(ParseOsReleaseName("garbage\n=\n"), "");
}

TEST(MachineFacts, MountsAndTheirDriveTypes) {
  const std::vector<MountEntry> entries = ParseMounts(
      "/dev/sda1 / ext4 rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sdb1 /media/My\\040Disk vfat rw 0 0\n"
      "truncated-line\n"
      "server:/x /net nfs4 rw 0 0\n"
      "/dev/sr0 /mnt/cd iso9660 ro 0 0\n"
      "/dev/loop3 /snap/core squashfs ro 0 0\n"
      "overlay / overlay rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "odd\\9 /x\\ ext4");
  // Ten lines go in and nine come out: the line with a single field is dropped, while the last one
  // passes with three fields and no line end.
  ASSERT_EQ(entries.size(), 9u);
  // \040 is the octal escape for a blank, which would otherwise end the field.
  EXPECT_EQ(entries[2].path, "/media/My Disk");
  EXPECT_EQ(entries[8].source, "odd\\9");  // not an octal escape: kept as it is
  EXPECT_EQ(entries[8].path, "/x\\");
  // One type for each entry, in order. The overlay mounted at / counts as a fixed drive, while the
  // read-only squashfs image on a loop device does not.
  const uint32_t types[] = {DRIVE_FIXED,   DRIVE_UNKNOWN, DRIVE_FIXED,   DRIVE_REMOTE, DRIVE_CDROM,
                            DRIVE_UNKNOWN, DRIVE_FIXED,   DRIVE_UNKNOWN, DRIVE_UNKNOWN};
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(DriveTypeOfMount(entries[i]), types[i]) << entries[i].path;
  }
}

TEST(MachineFacts, PhysicalCoresCountDistinctCoresOfEachPackage) {
  std::string cpuinfo;
  // Two packages of two cores with two threads each.
  for (int cpu = 0; cpu < 8; ++cpu) {
    // Processor 5 gets package 1 and core 1, the same pair as processor 7. Eight records thus hold
    // four different pairs; counting core ids alone would give 2.
    cpuinfo += "processor\t: " + std::to_string(cpu) +
               "\nphysical id\t: " + std::to_string(cpu / 4) +
               "\ncore id\t\t: " + std::to_string(cpu % 2) + "\n\n";
  }
  EXPECT_EQ(CountPhysicalCoresIn(cpuinfo), 4u);
  // Without package and core ids the answer is 0, meaning not known, and not a guess of one.
  EXPECT_EQ(CountPhysicalCoresIn("processor : 0\nBogoMIPS : 50\n"), 0u);
  EXPECT_EQ(CountPhysicalCoresIn(""), 0u);
}

// Catches what the report logs by way of the debug output sink.
class InformationBlock : public ::testing::Test {
 protected:
  // The log as start-up leaves it: the documents folder made and the path table active.
  void SetUp() override {
    // Without this variable the test is skipped, so that a run by hand does not write to the
    // user's own documents folder.
    const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
    if (documents == nullptr)
      GTEST_SKIP() << "runs under ctest, with a documents folder of its own";
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    std::filesystem::create_directories(std::filesystem::path(documents) / "BrenlowWorks" /
                                        "corvalis_plus");
    SetDebugOutputSink([this](std::string_view text) { output += text; });
  }
  // The sink holds a pointer to this fixture, so it must be gone before the fixture is.
  void TearDown() override { SetDebugOutputSink({}); }

  std::string output;
};

// The only test that builds the report: it is built once per process.
TEST_F(InformationBlock, WrittenOnceInTheLogFormats) {
  // The block is logged only while the report is first built. Another test in this program calling
  // it earlier would leave output empty here.
  const SystemReport& report = GetSystemInfoReport();
  const std::string block = output;

  EXPECT_EQ(report.size, 1048u);
  EXPECT_GE(report.logicalProcessors, 1u);
  EXPECT_TRUE(report.is2000 && report.isXP && report.isVista && report.is7);
  EXPECT_GT(report.physicalMemory, 0u);
  EXPECT_NE(report.osText[0], '\0');

  // rfind with position 0 can match only at the start, so this is a prefix test.
  ASSERT_EQ(block.rfind("\r\n[Information]\r\n", 0), 0u) << block;
  std::vector<std::string> lines;
  // 17 is the length of the heading checked above: 13 characters and two line ends of 2.
  for (size_t at = 17; at < block.size();) {
    const size_t end = block.find("\r\n", at);
    // Has to stop the test: with npos, end + 2 would wrap to 1 and the loop would start over.
    ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
    lines.push_back(block.substr(at, end - at));
    at = end + 2;
  }
  // Every line must match one of these in full. Processor counts must be at least 2, so a line
  // reporting a count of 1 is an error, and the feature line may be empty after its label.
  const std::vector<std::regex> shapes = {
      std::regex("CPU Vendor: .{1,12}"),
      std::regex("CPU Feature: ([A-Za-z0-9.!()-]+ )*"),
      std::regex("CPU ID: Type:[0-9a-f]{2} Family:[0-9a-f]{2} Model:[0-9a-f]{2} "
                 "Stepping:[0-9a-f]{2}"),
      std::regex("CPU Detected: .+"),
      std::regex("CPU Frequency: [0-9]+\\.[0-9]{2}(GHz|MHz)"),
      std::regex("Number of (logical processors: |physical cores:     |logical threads:    )"
                 "([2-9]|[1-9][0-9]+)"),
      std::regex("OS: .+"),
      std::regex("Language: .+"),
      std::regex("Memory: [0-9]+(\\.[0-9]{2}[MGTP]B|KB|byte)"),
      std::regex("Drive List:"),
      std::regex("  [A-Z]: (HDD [0-9.]+[A-Za-z]+\\(free: [0-9.]+[A-Za-z]+\\)|Remote Drive|CD-ROM)"),
  };
  // Checks that no unknown line appears; lines that may be absent on some machines are not missed
  // here.
  for (const std::string& line : lines) {
    bool known = false;
    for (const std::regex& shape : shapes) known = known || std::regex_match(line, shape);
    EXPECT_TRUE(known) << "unexpected line: " << line;
  }
  for (const char* start : {"OS: ", "Language: ", "Memory: ", "Drive List:"}) {
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [start](const std::string& l) { return l.rfind(start, 0) == 0; }),
              1)
        << start;
  }
  // The processor lines depend on the CPUID instruction, so they are required only where it
  // exists.
  if (IsCpuidAvailable()) {
    EXPECT_EQ(lines.front().rfind("CPU Vendor: ", 0), 0u);
    EXPECT_NE(report.processorName[0], '\0');
  }

  // The same address shows that the second call returns the stored report and builds no new one.
  EXPECT_EQ(&GetSystemInfoReport(), &report);
  EXPECT_EQ(output, block) << "a second call logs nothing";
}

}  // namespace
