// What the staff roll suites share: a roll file's bytes from its records, a fake music clock, and
// a scenario harness at scale 1 on a 1024 x 576 screen that writes rolls beside the program.
#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/settings_store.h"
#include "platform/fs/paths.h"
#include "scenario/staff_roll.h"
#include "scenario/staff_roll_process.h"
#include "scenario/staff_roll_records.h"
#include "tests/scenario/scenario_harness.h"

namespace staff_roll_test {

// One record's bytes as the file holds them.
inline std::string RecordBytes(const StaffRecord& record) {
  std::string bytes(kStaffRecordSize, '\0');
  for (int i = 0; i < 4; ++i) {
    bytes[static_cast<size_t>(i)] = static_cast<char>(record.command >> (8 * i));
    bytes[static_cast<size_t>(4 + i)] =
        static_cast<char>(static_cast<uint32_t>(record.value) >> (8 * i));
  }
  bytes[8] = record.alignment;
  std::memcpy(bytes.data() + 9, record.text.data(), std::min(record.text.size(), kStaffTextSize));
  return bytes;
}

inline std::string FileBytes(const std::vector<StaffRecord>& records) {
  std::string bytes;
  for (const StaffRecord& record : records) bytes += RecordBytes(record);
  return bytes;
}

inline std::vector<StaffRecord> Read(const std::string& bytes) {
  const auto records =
      ReadStaffRecords(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return records ? *records : std::vector<StaffRecord>{};
}

inline uint32_t& MusicNow() {
  static uint32_t now = 0;
  return now;
}

class StaffRollTest : public scenario_test::ScenarioHarness {
 protected:
  void SetUp() override {
    ScenarioHarness::SetUp();
    savedClock_ = StaffRollMusicClock;
    StaffRollMusicClock = [] { return MusicNow(); };
    MusicNow() = 0;
    savedHeight_ = PresentSettings.BackBufferHeight;
    PresentSettings.BackBufferHeight = 576;
    CanvasScale = 1.0;
    LetterboxRect = RECT{0, 0, 1024, 576};
    RegDeleteMainValue("StaffSkip");
  }
  void TearDown() override {
    StaffRollMusicClock = savedClock_;
    PresentSettings.BackBufferHeight = savedHeight_;
    ScenarioHarness::TearDown();
  }

  // data\<name>.dat beside the program.
  void WriteRoll(const std::string& name, const std::vector<StaffRecord>& records) {
    const std::string path = platform::ToDiskPath(BuildPath(PathKey::kData, name.c_str()));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << FileBytes(records);
    written_.push_back(path);
  }

  // A roll of one line that starts when the music has played 2 s and lasts 30 s.
  void WriteTimedRoll() {
    WriteRoll("roll", {{0, 2000, 0, ""}, {1, 30000, 0, ""}, {12, 0, 'C', "line"}, {101, 0, 0, ""}});
  }

  static CStaffProcess* Roll() { return dynamic_cast<CStaffProcess*>(FindProcess("Staffroll")); }

  void DrawFrame() {
    if (CProcess* top = FindProcess(nullptr)) top->Draw();
  }

  uint32_t (*savedClock_)() = nullptr;
  uint32_t savedHeight_ = 0;
};

}  // namespace staff_roll_test
