// The settings store: its text format, its file (merge, rename, mode, change detection) and the
// key and value calls on top of it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/registry_file.h"

namespace fs = std::filesystem;
using platform::RegistryFile;
using platform::RegistryTree;
using platform::RegistryValue;

namespace {

const char kMain[] = "HKEY_CURRENT_USER\\Software\\BrenlowWorks\\corvalis_plus\\main";

RegistryValue Value(uint32_t type, std::vector<uint8_t> data) {
  return RegistryValue{type, std::move(data)};
}

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class RegistryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder_ = fs::path(tmp ? tmp : "/tmp") / ("registry-" + test);
    fs::remove_all(folder_);
    path_ = (folder_ / "store" / "settings.reg").string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
  std::string path_;
};

}  // namespace

TEST(RegistryTextTest, EveryTypeRoundTripsThroughTheText) {
  struct Case {
    const char* name;
    RegistryValue value;
    const char* line;  // the line written, or null when only the round trip matters
  };
  const std::vector<Case> cases = {
      {"SafetyQuit", Value(REG_DWORD, {1, 0, 0, 0}), "\"SafetyQuit\"=dword:00000001"},
      {"EvrMode", Value(REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}), "\"EvrMode\"=dword:ffffffff"},
      {"WindowRect", Value(REG_BINARY, {0, 1, 0xAB, 0xFF}), "\"WindowRect\"=hex:00,01,ab,ff"},
      {"Empty", Value(REG_BINARY, {}), "\"Empty\"=hex:"},
      {"Folder", Value(REG_SZ, Bytes(std::string("C:\\a \"b\"") + '\0')),
       "\"Folder\"=\"C:\\\\a \\\"b\\\"\""},
      // "日本" in CP932 is written as UTF-8.
      {"Title", Value(REG_SZ, {0x93, 0xFA, 0x96, 0x7B, 0}),
       "\"Title\"=\"\xE6\x97\xA5\xE6\x9C\xAC\""},
      // Strings that a quoted text cannot give back unchanged keep their bytes.
      {"NoZero", Value(REG_SZ, Bytes("abc")), "\"NoZero\"=hex(1):61,62,63"},
      {"Newline", Value(REG_SZ, Bytes(std::string("a\nb") + '\0')), nullptr},
      {"Multi", Value(REG_MULTI_SZ, Bytes(std::string("a\0b\0\0", 5))),
       "\"Multi\"=hex(7):61,00,62,00,00"},
      {"ShortDword", Value(REG_DWORD, {1, 2, 3}), "\"ShortDword\"=hex(4):01,02,03"},
      {"", Value(REG_DWORD, {7, 0, 0, 0}), "@=dword:00000007"},
  };
  RegistryTree tree;
  for (const Case& c : cases) tree.Set(kMain, c.name, c.value);
  const std::string text = WriteRegistryText(tree);
  EXPECT_TRUE(text.starts_with(
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\BrenlowWorks\\corvalis_plus\\main]\n"));

  size_t bad = 99;
  const RegistryTree back = platform::ParseRegistryText(text, &bad);
  EXPECT_EQ(bad, 0u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.line) {
      EXPECT_NE(text.find(std::string("\n") + c.line + "\n"), std::string::npos) << text;
    }
    const RegistryValue* found = back.Find(kMain, c.name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, c.value);
  }
}

TEST(RegistryTextTest, UnreadableLinesAreCountedAndWrittenBackAsTheyWere) {
  const std::string text =
      "\xEF\xBB\xBFREGEDIT4\r\n"
      "\"Orphan\"=dword:00000001\n"  // before any key
      "[HKEY_CURRENT_USER\\A]\r\n"
      "\"Good1\"=dword:0000002a\r\n"
      "\"BadHex\"=hex:0g\n"
      "\"BadSep\"=hex:00;01\n"
      "\"LongDword\"=dword:123456789\n"
      "\"Open=dword:00000001\n"
      "\"BadEscape\"=\"a\\n\"\n"
      "\"Trailing\"=\"a\"x\n"
      "\"NoType\"=00000001\n"
      "\"BadType\"=hex(zz):00\n"
      "garbage\n"
      "\r\r\n"  // only carriage returns: an empty line
      "; a comment\n"
      "[HKEY_CURRENT_USER\\\\B]\n"  // empty component: its values go too
      "\"Lost\"=dword:00000001\n"
      "[]\n"
      "[HKEY_CURRENT_USER\\a]\n"  // the same key in another case
      "\"good2\"=hex(4):05,00,00,00\n"
      "\"GOOD1\"=dword:00000003\n";
  size_t bad = 0;
  const RegistryTree tree = platform::ParseRegistryText(text, &bad);
  EXPECT_EQ(bad, 13u);
  ASSERT_EQ(tree.Keys().size(), 1u);
  const auto& values = tree.Keys().begin()->second.values;
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(*tree.Find("HKEY_CURRENT_USER\\A", "Good1"),
            Value(REG_DWORD, {3, 0, 0, 0}));    // last line wins
  EXPECT_EQ(values.at("good1").name, "Good1");  // the first spelling stays
  EXPECT_EQ(*tree.Find("hkey_current_user\\a", "GOOD2"), Value(REG_DWORD, {5, 0, 0, 0}));

  // A rewrite keeps every line it could not read and the comment: those outside a key before the
  // first key, the others under their key, so that the next read sees them as this one did.
  const std::string written = WriteRegistryText(tree);
  const size_t firstKey = written.find("\n[HKEY_CURRENT_USER\\A]\n");
  ASSERT_NE(firstKey, std::string::npos) << written;
  for (const char* loose : {"\"Orphan\"=dword:00000001\n", "[HKEY_CURRENT_USER\\\\B]\n",
                            "\"Lost\"=dword:00000001\n", "[]\n"}) {
    EXPECT_LT(written.find(loose), firstKey) << loose;
  }
  for (const char* kept :
       {"\"BadHex\"=hex:0g\n", "\"BadEscape\"=\"a\\n\"\n", "garbage\n", "; a comment\n"}) {
    const size_t at = written.find(kept);
    EXPECT_NE(at, std::string::npos) << kept;
    EXPECT_GT(at, firstKey) << kept;
  }
  size_t badAgain = 0;
  EXPECT_EQ(WriteRegistryText(platform::ParseRegistryText(written, &badAgain)), written);
  EXPECT_EQ(badAgain, bad);
}

TEST(RegistryTextTest, LimitsAreEnforced) {
  const std::string longName(platform::kMaxRegistryNameBytes + 1, 'n');
  const std::string text = "[K]\n\"" + longName + "\"=dword:00000001\n\"ok\"=hex:" +
                           std::string(3 * platform::kMaxRegistryValueBytes + 2, '0') + "\n";
  size_t bad = 0;
  const RegistryTree tree = platform::ParseRegistryText(text, &bad);
  EXPECT_EQ(bad, 2u);
  EXPECT_EQ(tree.Find("K", "ok"), nullptr);
  EXPECT_TRUE(platform::ParseRegistryText(std::string(platform::kMaxRegistryFileBytes + 1, '\n'))
                  .Keys()
                  .empty());
}

TEST(RegistryTextTest, KeyPathsAndParents) {
  struct Case {
    std::string path;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"A\\B", true},
      {"A\\\x83\x5C", true},  // a trail byte that is a backslash is no separator
      {"A\\\x83", false},     // a lead byte without its trail
      {"\\A", false},
      {"A\\", false},
      {"A\\\\B", false},
      {"A\tB", false},
      {"", false},
      {std::string(platform::kMaxRegistryKeyPathBytes + 1, 'k'), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::IsValidRegistryKeyPath(c.path), c.valid) << c.path;

  RegistryTree tree;
  tree.CreateKey("Root\\Software\\Maker\\Product");
  EXPECT_TRUE(tree.HasKey("root\\SOFTWARE"));
  EXPECT_TRUE(tree.HasKey("Root\\Software\\Maker\\Product"));
  EXPECT_FALSE(tree.HasKey("Root\\Soft"));
  EXPECT_FALSE(tree.HasKey("Root\\Software\\Maker\\Product\\main"));
}

TEST_F(RegistryFileTest, WritesAFileOfTheUserOnlyThatAnotherInstanceReads) {
  RegistryFile writer(path_, false);
  ASSERT_EQ(writer.SetValue(kMain, "SafetyQuit", REG_DWORD, std::vector<uint8_t>{1, 0, 0, 0}), 0u);

  struct stat st {};
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(ReadText(path_).find("\"SafetyQuit\"=dword:00000001\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(path_ + ".new"));

  RegistryFile reader(path_, true);
  RegistryValue value;
  ASSERT_EQ(reader.Query(kMain, "safetyquit", &value), 0u);
  EXPECT_EQ(value, Value(REG_DWORD, {1, 0, 0, 0}));
  EXPECT_EQ(reader.Query(kMain, "SafetyPause", &value), 2u);

  // The reader's copy follows the file; a read-only store refuses writes.
  ASSERT_EQ(writer.SetValue(kMain, "SafetyQuit", REG_DWORD, std::vector<uint8_t>{0, 0, 0, 0}), 0u);
  ASSERT_EQ(reader.Query(kMain, "SafetyQuit", &value), 0u);
  EXPECT_EQ(value.data[0], 0);
  EXPECT_EQ(reader.SetValue(kMain, "X", REG_DWORD, std::vector<uint8_t>{0, 0, 0, 0}), 5u);
  EXPECT_EQ(reader.CreateKey(kMain), 5u);

  ASSERT_EQ(writer.DeleteValue(kMain, "SAFETYQUIT"), 0u);
  EXPECT_EQ(writer.DeleteValue(kMain, "SafetyQuit"), 2u);
  EXPECT_EQ(reader.Query(kMain, "SafetyQuit", &value), 2u);
  EXPECT_TRUE(reader.KeyExists(kMain));  // the key stays when its last value goes
}

TEST_F(RegistryFileTest, TwoInstancesWritingAtOnceLoseNothing) {
  RegistryFile first(path_, false);
  RegistryFile second(path_, false);
  // Both copies are loaded before the other writes, so each must merge into the file as it is.
  RegistryValue ignored;
  first.Query(kMain, "x", &ignored);
  second.Query(kMain, "x", &ignored);
  constexpr int kWrites = 40;
  const auto writeAll = [&](RegistryFile* file, const std::string& prefix) {
    for (int i = 0; i < kWrites; ++i) {
      const std::vector<uint8_t> data{static_cast<uint8_t>(i), 0, 0, 0};
      ASSERT_EQ(file->SetValue(kMain, prefix + std::to_string(i), REG_DWORD, data), 0u);
    }
  };
  std::thread a(writeAll, &first, "First");
  std::thread b(writeAll, &second, "Second");
  a.join();
  b.join();

  RegistryFile check(path_, true);
  for (const char* prefix : {"First", "Second"}) {
    for (int i = 0; i < kWrites; ++i) {
      RegistryValue value;
      ASSERT_EQ(check.Query(kMain, prefix + std::to_string(i), &value), 0u) << prefix << i;
      EXPECT_EQ(value.data[0], i);
    }
  }
}

TEST_F(RegistryFileTest, AFileThatCannotBeReadIsNeverReplaced) {
  fs::create_directories(path_);  // a folder where the file should be
  RegistryFile file(path_, false);
  EXPECT_NE(file.SetValue(kMain, "A", REG_DWORD, std::vector<uint8_t>{1, 0, 0, 0}), 0u);
  EXPECT_TRUE(fs::is_directory(path_));
  RegistryValue value;
  EXPECT_EQ(file.Query(kMain, "A", &value), 2u);
}

TEST_F(RegistryFileTest, WritesStayWithinWhatTheParserReadsBack) {
  RegistryFile file(path_, false);
  // The longest name, in half-width katakana: three times as many bytes in the file.
  const std::string kana(platform::kMaxRegistryNameBytes, '\xB1');
  ASSERT_EQ(file.SetValue(kMain, kana, REG_SZ, Bytes(kana + '\0')), 0u);
  // A store that would grow past the file limit refuses the write and keeps what it has.
  const std::vector<uint8_t> big(platform::kMaxRegistryValueBytes, 0xAB);
  ASSERT_EQ(file.SetValue(kMain, "Big1", REG_BINARY, big), 0u);
  ASSERT_EQ(file.SetValue(kMain, "Big2", REG_BINARY, big), 0u);
  EXPECT_EQ(file.SetValue(kMain, "Big3", REG_BINARY, big), 112u);

  RegistryFile reader(path_, true);
  RegistryValue value;
  ASSERT_EQ(reader.Query(kMain, kana, &value), 0u);
  EXPECT_EQ(value.data.size(), kana.size() + 1);
  EXPECT_EQ(reader.Query(kMain, "Big2", &value), 0u);
  EXPECT_EQ(reader.Query(kMain, "Big3", &value), 2u);
}

TEST_F(RegistryFileTest, BadLinesInTheFileDoNotStopTheOthersAndOutliveAWrite) {
  fs::create_directories(fs::path(path_).parent_path());
  std::ofstream(path_) << "REGEDIT4\n; kept by hand\n[" << kMain
                       << "]\n\"A\"=dword:zz\n\"B\"=dword:00000002\n";
  RegistryFile file(path_, false);
  RegistryValue value;
  EXPECT_EQ(file.Query(kMain, "A", &value), 2u);
  ASSERT_EQ(file.Query(kMain, "B", &value), 0u);
  EXPECT_EQ(value.data[0], 2);
  // A hand-edited line with a bad value is still there after the next write, under its key.
  ASSERT_EQ(file.SetValue(kMain, "C", REG_DWORD, std::vector<uint8_t>{3, 0, 0, 0}), 0u);
  const std::string text = ReadText(path_);
  EXPECT_NE(text.find("; kept by hand\n"), std::string::npos) << text;
  EXPECT_GT(text.find("\"A\"=dword:zz\n"), text.find(std::string("[") + kMain + "]")) << text;
  EXPECT_NE(text.find("\"C\"=dword:00000003\n"), std::string::npos) << text;
}

// Names are CP932 in the program and UTF-8 in the file: bytes that are no CP932 text, or that
// would come back as other bytes, are refused instead of being written changed.
TEST_F(RegistryFileTest, NamesThatAreNoCp932TextAreRefused) {
  RegistryFile file(path_, false);
  const std::vector<uint8_t> one{1, 0, 0, 0};
  const std::string kanji = "\x93\xFA";  // a CP932 character is kept
  ASSERT_EQ(file.SetValue(kMain, kanji, REG_DWORD, one), 0u);
  for (const std::string& bad :
       {std::string("Lead\x82"), std::string("\x85\x40"), std::string("\xFD")}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(file.SetValue(kMain, bad, REG_DWORD, one), 87u);
    EXPECT_EQ(file.SetValue(std::string(kMain) + "\\" + bad, "A", REG_DWORD, one), 87u);
    EXPECT_EQ(file.CreateKey(std::string(kMain) + "\\" + bad), 87u);
  }
  RegistryFile reader(path_, true);
  RegistryValue value;
  EXPECT_EQ(reader.Query(kMain, kanji, &value), 0u);
  EXPECT_EQ(ReadText(path_).find('?'), std::string::npos) << ReadText(path_);
}

TEST(RegistryApiTest, KeysAndValuesInTheUsersStore) {
  const std::string path = platform::RegistryUserFilePath();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(path, std::string(config) + "/BrenlowWorks/corvalis_plus.reg");
  fs::remove(path);

  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Api", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  uint32_t disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Api\\main", 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  const uint8_t account[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(RegSetValueExA(key, "UserAccount", 0, REG_BINARY, account, sizeof account),
            ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);

  // A parent of a stored key opens; the value reads back by size query, then whole.
  HKEY parent = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\api", 0, KEY_READ, &parent), ERROR_SUCCESS);
  RegCloseKey(parent);
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\api\\MAIN", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  uint32_t type = 0, size = 0;
  ASSERT_EQ(RegQueryValueExA(key, "useraccount", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(size, 6u);
  uint8_t small[4] = {9, 9, 9, 9};
  size = sizeof small;
  EXPECT_EQ(RegQueryValueExA(key, "UserAccount", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(small[0], 9);  // untouched
  uint8_t whole[8] = {};
  size = sizeof whole;
  ASSERT_EQ(RegQueryValueExA(key, "UserAccount", nullptr, nullptr, whole, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(whole[5], 6);
  EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, nullptr, nullptr, &size),
            ERROR_FILE_NOT_FOUND);

  // A key opened for reading refuses writes; the machine root is read-only.
  EXPECT_EQ(RegSetValueExA(key, "X", 0, REG_BINARY, account, 1), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueA(key, "UserAccount"), ERROR_ACCESS_DENIED);
  RegCloseKey(key);
  EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\X", 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Bad\\\\Path", 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key, nullptr),
            ERROR_INVALID_PARAMETER);
}

TEST(RegistryApiTest, TheMachineRootReadsItsOwnFile) {
  const std::string path = platform::RegistryMachineFilePath();
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Uninstall\\Game_is1]\n"
                         "\"InstallLocation\"=\"/opt/game/\"\n";
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Uninstall\\Game_is1", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  char folder[64] = {};
  uint32_t type = 0, size = sizeof folder;
  ASSERT_EQ(RegQueryValueExA(key, "InstallLocation", nullptr, &type,
                             reinterpret_cast<uint8_t*>(folder), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 11u);  // with its terminating zero
  EXPECT_STREQ(folder, "/opt/game/");
  RegCloseKey(key);
}
