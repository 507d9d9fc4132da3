// What the voice suites share: the sound suites' manager and window, section "voice" cleaned
// after each test, the voice groups and the voice list forgotten, and WAVE voices written into the
// program's voice folder.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/path_table.h"
#include "core/settings.h"
#include "core/settings_store.h"
#include "media/sound/sound.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/win32/debug_output.h"
#include "scenario/backlog.h"
#include "scenario/engine_switches.h"
#include "scenario/message_state.h"
#include "scenario/message_window_state.h"
#include "scenario/voice_groups.h"
#include "scenario/voices.h"
#include "services/scenario.h"
#include "tests/media/sound/sound_fixture.h"

namespace voice_test {

inline void DeleteVoiceValue(const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\BrenlowWorks\\corvalis_plus\\voice", 0,
                    KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    return;
  }
  RegDeleteValueA(key, name);
  RegCloseKey(key);
}

// Every value the voices may write: the switches, the group words and the samples.
inline void ClearVoiceSection() {
  DeleteVoiceValue("male");
  DeleteVoiceValue("female");
  for (int group = 0; group < kVoiceGroupCount; ++group) {
    DeleteVoiceValue(VoiceGroupTable[group].registryName);
    DeleteVoiceValue((std::string("S_") + VoiceGroupTable[group].registryName).c_str());
  }
}

inline bool StoredWord(const char* key, uint32_t* word) {
  return RegReadValue("voice", key, word, sizeof *word);
}

class VoiceFixture : public sound_test::SoundFixture {
 protected:
  void SetUp() override {
    sound_test::SoundFixture::SetUp();
    if (HasFatalFailure()) return;
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    LogEnabled = 1;
    SetDebugOutputSink([this](std::string_view text) { output_ += text; });
    ClearVoiceSection();
    ForgetVoiceGroups();
    LoadVoiceSettings();  // as start-up does
    TheMessageState = MessageState{};
    TheMessageWindow = MessageWindowState{};
    TheEngineSwitches = EngineSwitches{};
    ResetBacklog();
    VoiceLevel = 10000;
    Settings.VoicePower = 0;
  }

  void TearDown() override {
    StopAllVoices();
    ResetBacklog();
    ClearVoiceSection();
    ForgetVoiceGroups();
    for (const auto& file : written_) std::filesystem::remove(file);
    SetDebugOutputSink({});
    sound_test::SoundFixture::TearDown();
  }

  // voice\<name>.<extension> beside the program.
  void WriteVoiceFile(const std::string& file, const std::vector<uint8_t>& bytes) {
    const std::string path = platform::ToDiskPath(platform::GetProgramFolder() + "voice\\" + file);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    written_.push_back(path);
  }
  // A mono 16-bit 22050 Hz WAVE voice of that many seconds.
  void WriteVoice(const std::string& name, double seconds) {
    const auto frames = static_cast<size_t>(22050 * seconds);
    WriteVoiceFile(name + ".wav",
                   sound_test::WaveFile(1, 22050, 16,
                                        sound_test::Samples16(std::vector<int16_t>(frames, 1000))));
  }

  // The voices the manager holds.
  static std::vector<DSSound*> HeldVoices() {
    std::vector<DSSound*> voices;
    for (DSSound* sound : TheDirectSound->sounds) {
      if (sound->group == kSoundGroupVoices) voices.push_back(sound);
    }
    return voices;
  }

  std::string output_;
  std::vector<std::string> written_;
};

}  // namespace voice_test
