// What the save-file suites share: a clean save folder under the test's own documents folder, the
// slot table and current save data forgotten, the log captured, and save files made to order.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/path_table.h"
#include "platform/fs/file.h"
#include "platform/fs/file_faults.h"
#include "platform/fs/paths.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/dialog_hooks.h"
#include "saveload/player_section.h"
#include "saveload/save_data.h"
#include "saveload/save_file.h"
#include "saveload/slot_files.h"
#include "saveload/slot_table.h"
#include "script/script_stack.h"
#include "script/script_vars.h"
#include "services/guild_hall.h"

namespace save_test {

using Bytes = std::vector<uint8_t>;

inline std::string DiskPath(const std::string& gamePath) { return platform::ToDiskPath(gamePath); }
inline std::string SlotDisk(int32_t slot, const char* extension = nullptr) {
  return DiskPath(SlotFileName(PathKey::kSave, slot, extension));
}

// The little-endian 32-bit word at a byte offset.
inline uint32_t WordAt(const Bytes& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, &bytes[at], 4);
  return value;
}

inline Bytes ReadDisk(const std::string& disk) {
  std::ifstream in(disk, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteDisk(const std::string& disk, const Bytes& bytes) {
  std::filesystem::create_directories(std::filesystem::path(disk).parent_path());
  std::ofstream(disk, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Sets a file's last-write time to the Unix second.
inline void SetTime(const std::string& disk, int64_t seconds) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, disk.c_str(), times, 0), 0) << disk;
}

// A whole save body as a capture makes it: the variables, an empty guild's two blocks and the
// players' document.
inline Bytes BodyWithVariables() {
  Bytes body;
  SaveScriptVars(body);
  GuildHallServices().SaveGuildLayout(body);
  GuildHallServices().SaveGuildScene(body);
  EXPECT_TRUE(AppendPlayerSection(body));
  return body;
}

// A save named `label`, resuming in "story" at "top", with the variables of the moment.
inline SaveData MakeSave(const char* label, uint32_t version = kSaveVersion) {
  SaveData save;
  save.header = EmptySlotHeader();
  save.header.version = version;
  SetHeaderText(save.header.label, label);
  SetHeaderText(save.header.script, "story");
  SetHeaderText(save.header.title, "top");
  save.body = BodyWithVariables();
  if (version >= kFirstReplayVersion) save.replay = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  return save;
}

// Writes the slot's file with the label; a time other than 0 becomes its last-write time.
inline void WriteSlot(int32_t slot, const char* label, int64_t seconds = 0) {
  ASSERT_TRUE(WriteSaveFile(SlotFileName(PathKey::kSave, slot), MakeSave(label)));
  if (seconds != 0) SetTime(SlotDisk(slot), seconds);
}

class SaveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    saveFolder_ = std::filesystem::path(SlotDisk(0)).parent_path();
    std::filesystem::remove_all(saveFolder_);
    std::filesystem::create_directories(saveFolder_);
    ForgetSlotTable();
    CurrentSaveData() = SaveData{};
    ClearScriptVars();
    LogEnabled = 1;
    SetDebugOutputSink([this](std::string_view text) { log_ += text; });
    SetMessageBoxHook([this](const char* text, const char* caption, UINT) {
      boxes_.push_back(text);
      return boxAnswer_;
    });
  }
  void TearDown() override {
    platform::SetFileFaultHook(nullptr);
    SetMessageBoxHook(nullptr);
    SetDebugOutputSink({});
    ForgetSlotTable();
    CurrentSaveData() = SaveData{};
    ClearScriptVars();
    std::filesystem::remove_all(saveFolder_);
    for (const std::string& file : scripts_) std::filesystem::remove(file);
  }

  // Writes a script of the package; it goes when the test ends.
  void WriteScript(const std::string& name, const std::string& source) {
    const std::string path = DiskPath(ScriptPathOf(name.c_str()));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << source;
    scripts_.push_back(path);
  }

  // The names of the files in the save folder, sorted.
  std::vector<std::string> SaveFolderFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(saveFolder_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path saveFolder_;
  std::string log_;
  std::vector<std::string> boxes_;
  int boxAnswer_ = 1;  // IDOK
  std::vector<std::string> scripts_;
};

}  // namespace save_test
