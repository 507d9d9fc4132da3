// Small shared helpers: rounding, colour packing, result-code texts and the string conversions.
#include "core/utilities.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/fs/paths.h"
#include "platform/registry/registry.h"

namespace {

// Both rounding helpers run over one table. They should differ only on ties, so 2.5 gives 2 and 3
// while 1.6 gives 2 from both.
TEST(UtilitiesTest, Rounding) {
  struct Case {
    double value, even, away;
  };
  const Case cases[] = {
      {2.5, 2, 3},
      {-2.5, -2, -3},
      {3.5, 4, 4},
      {-3.5, -4, -4},
      {0.5, 0, 1},
      {-0.5, 0, -1},
      {1.4, 1, 1},
      {1.6, 2, 2},
      {-1.6, -2, -2},
      {0.0, 0, 0},
      {7.0, 7, 7},
      {0.49999999999999994, 0, 0},  // just below one half: adding 0.5 would round it up
      {4503599627370497.0, 4503599627370497.0, 4503599627370497.0},  // odd integer beyond 2^52
      {1e300, 1e300, 1e300},
  };
  // EXPECT_EQ compares doubles exactly, with no tolerance. Zero and negative zero compare equal,
  // so the -0.5 row leaves the sign of a zero result open.
  for (const Case& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.value), c.even) << c.value;
    EXPECT_EQ(RoundHalfAway(c.value), c.away) << c.value;
  }
  // NaN is unequal even to itself, so it cannot be a row of the table and needs isnan.
  EXPECT_TRUE(std::isnan(RoundHalfEven(std::numeric_limits<double>::quiet_NaN())));

  // 8388609 is 2^23 + 1, where neighbouring floats lie 1 apart. Adding 0.5 there is itself
  // rounded, to 8388610, so a float that large must come back untouched.
  const float floats[][2] = {
      {2.5f, 2.f}, {-2.5f, -2.f}, {3.5f, 4.f}, {0.4f, 0.f}, {8388609.f, 8388609.f}};
  for (const auto& c : floats) EXPECT_EQ(RoundHalfEvenF(c[0]), c[1]) << c[0];
  // 0.49999997f is the largest float below one half. Adding 0.5 in float arithmetic would already
  // give 1, so the row catches rounding done by adding one half and truncating.
  const float away[][2] = {{2.5f, 3.f}, {-2.5f, -3.f}, {0.49999997f, 0.f}, {8388609.f, 8388609.f}};
  for (const auto& c : away) EXPECT_EQ(RoundHalfAwayF(c[0]), c[1]) << c[0];
}

// Each row holds a value, a modulus and the wrapped result. With a positive finite modulus, finite
// values land from 0 up to but not including it: -17 by 8 gives 7, since -17 + 24 = 7. A zero or
// negative modulus gives 0. Infinite values go to the ends of the range, -infinity to 0 and
// +infinity to the modulus itself.
TEST(UtilitiesTest, WrapMod) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kTwoPi = 6.2831855f;
  const float cases[][3] = {
      {-1.f, 8.f, 7.f}, {9.f, 8.f, 1.f},       {5.f, 0.f, 0.f},    {5.f, -3.f, 0.f},
      {-8.f, 8.f, 0.f}, {-17.f, 8.f, 7.f},     {3.f, 8.f, 3.f},    {-kInf, 8.f, 0.f},
      {kInf, 8.f, 8.f}, {kTwoPi, kTwoPi, 0.f}, {-0.5f, 1.f, 0.5f},
  };
  for (const auto& c : cases) EXPECT_EQ(wrap_mod(c[0], c[1]), c[2]) << c[0] << " by " << c[1];
  // NaN in either argument gives NaN, and so does an infinite modulus, even for an ordinary value
  // such as 1.
  EXPECT_TRUE(std::isnan(wrap_mod(kNan, 8.f)));
  EXPECT_TRUE(std::isnan(wrap_mod(1.f, kNan)));
  EXPECT_TRUE(std::isnan(wrap_mod(1.f, kInf)));
}

TEST(UtilitiesTest, SmallNumbers) {
  // The arguments are red, green, blue, alpha, with alpha packed into the top byte. 300 and 1000
  // are both held to 255 instead of spilling into the neighbouring bytes.
  EXPECT_EQ(MakeArgbClamped(300, 0, 0, 1000), 0xFFFF0000u);
  EXPECT_EQ(MakeArgbClamped(0x12, 0x34, 0x56, 0x78), 0x78123456u);
  EXPECT_EQ(PointsDiffer(1, 2, 1, 2), 0);
  EXPECT_EQ(PointsDiffer(1, 2, 1, 3), 1);
  EXPECT_EQ(PointsDiffer(0, 2, 1, 2), 1);
  EXPECT_FLOAT_EQ(PowF(2.0f, 10.0f), 1024.0f);
  EXPECT_EQ(AbsF(-1.5f), 1.5f);
  const double before = GetSeconds();
  // Two close readings may be equal, so the clock is only required not to go backwards.
  EXPECT_GE(GetSeconds(), before);
}

TEST(UtilitiesTest, ResultCodeTexts) {
  struct Case {
    HRESULT code;
    const char* text;
    bool found;
  };
  // A code with a known text gives it with a CR LF ending; an unknown one gives its eight
  // lower-case hex digits and found = false. The last row shows how C library numbers are carried:
  // 9999 is 0x270F and comes back as 2000270f, so the number sits in the low bits below
  // 0x20000000.
  const Case cases[] = {
      {HRESULT_FROM_WIN32(2), "The system cannot find the file specified.\r\n", true},
      {2, "The system cannot find the file specified.\r\n", true},
      {E_OUTOFMEMORY, "Not enough memory resources are available to complete this operation.\r\n",
       true},
      {E_FAIL, "Unspecified error\r\n", true},
      {static_cast<HRESULT>(0x88760868u), "HRESULT(88760868)", false},
      {static_cast<HRESULT>(0x80070FFFu), "HRESULT(80070fff)", false},
      // Failures met as C library error numbers read as the library words them.
      {static_cast<HRESULT>(SystemErrorFromErrno(ENOSPC)), "No space left on device\r\n", true},
      {static_cast<HRESULT>(0x80000000u | SystemErrorFromErrno(EACCES)), "Permission denied\r\n",
       true},
      {static_cast<HRESULT>(SystemErrorFromErrno(9999)), "HRESULT(2000270f)", false},
  };
  for (const Case& c : cases) {
    // Starting from the opposite of the expected answer makes the check fail if HresultText leaves
    // found unwritten.
    bool found = !c.found;
    EXPECT_EQ(HresultText(c.code, &found), c.text);
    EXPECT_EQ(found, c.found);
  }
  EXPECT_EQ(HRESULT_FROM_WIN32(5), E_ACCESSDENIED);
  // Zero means success, so it must stay S_OK and not gain the failure and facility bits that turn
  // 5 into 0x80070005.
  EXPECT_EQ(HRESULT_FROM_WIN32(0), S_OK);
}

TEST(UtilitiesTest, StringConversions) {
  // A null pointer converts to an empty string in both helpers, the same result as empty text.
  EXPECT_EQ(WideToAnsi(nullptr), "");
  EXPECT_EQ(WideToAnsi(L""), "");
  EXPECT_EQ(WideToAnsi(L"save\\a.dat"), "save\\a.dat");
  // "表示" in code page 932; the first character's trail byte is a backslash.
  EXPECT_EQ(WideToAnsi(L"\u8868\u793A"), "\x95\x5C\x8E\xA6");
  EXPECT_EQ(ToStdString(nullptr), "");
  EXPECT_EQ(ToStdString("abc"), "abc");
}

TEST(UtilitiesTest, ProgramPath) {
  const std::string path = GetModulePath();
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(path.rfind("Z:\\", 0), 0u) << path;
  EXPECT_EQ(GetModulePath(), GetModulePath());  // cached: the same buffer every time
}

// The folder recorded for the local machine in the settings store wins; else the Wine prefix's
// entry, its drive mapped; else there is none.
TEST(UtilitiesTest, EarlierGameFolder) {
  namespace fs = std::filesystem;
  // Neither source has been written yet. The test depends on starting from a home folder and
  // settings store without such an entry.
  EXPECT_EQ(GetEarlierProductFolder(), "");

  const fs::path prefix = fs::path(std::getenv("HOME")) / "earlier-prefix";
  fs::create_directories(prefix / "dosdevices");
  fs::create_directories(prefix / "drive_c" / "Corvalis");
  // The link target is relative and resolves from the dosdevices folder that holds the link, so it
  // leads to the prefix's own drive_c.
  fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
  // Backslashes are doubled once for the C++ literal and once for the registry format, so four
  // here mean one in the key or path. The temporary stream closes at the end of the statement,
  // which puts the whole text on disk before the lookup.
  std::ofstream(prefix / "system.reg")
      << "WINE REGISTRY Version 2\n\n[Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\"
         "CurrentVersion\\\\Uninstall\\\\Corvalis_is1] 1700000000\n"
         "\"InstallLocation\"=\"C:\\\\Corvalis\\\\\"\n";
  setenv("WINEPREFIX", prefix.c_str(), 1);
  // The C: drive is expected to come back as the real folder behind the link, written as a game
  // path, with the entry's closing backslash kept.
  EXPECT_EQ(GetEarlierProductFolder(),
            platform::ToGamePath(fs::canonical(prefix / "drive_c").string()) + "\\Corvalis\\");

  const std::string machine = platform::RegistryMachineFilePath();
  fs::create_directories(fs::path(machine).parent_path());
  // The prefix entry is still in place, so the next lookup sees both sources and shows which one
  // wins.
  std::ofstream(machine) << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\"
                            "CurrentVersion\\Uninstall\\Corvalis_is1]\n"
                            "\"InstallLocation\"=\"Z:\\\\opt\\\\corvalis\\\\\"\n";
  EXPECT_EQ(GetEarlierProductFolder(), "Z:\\opt\\corvalis\\");

  fs::remove(machine);
  unsetenv("WINEPREFIX");
  fs::remove_all(prefix);
  // With both sources gone the answer is empty again, which also shows that each call looks afresh
  // and does not keep an earlier result.
  EXPECT_EQ(GetEarlierProductFolder(), "");
}

}  // namespace
