// The device on a real SDL output (the dummy driver): outputs are listed with GUIDs that open
// them, and a looping buffer's play cursor moves with the output, as a refilling reader sees it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/dsound/sound_device.h"

namespace {

class DummyOutput : public ::testing::Test {
 protected:
  void SetUp() override { SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy"); }
};

TEST_F(DummyOutput, ListsTheDefaultThenGuidsThatOpen) {
  struct Entry {
    bool hasGuid;
    GUID guid;
    std::string description;
    std::string module;
  };
  std::vector<Entry> entries;
  auto collect = [](LPGUID guid, const char* description, const char* module,
                    void* context) -> BOOL {
    static_cast<std::vector<Entry>*>(context)->push_back(
        {guid != nullptr, guid ? *guid : GUID{}, description, module});
    return TRUE;
  };
  ASSERT_EQ(DirectSoundEnumerateA(collect, &entries), DS_OK);
  ASSERT_GE(entries.size(), 1u);
  EXPECT_FALSE(entries[0].hasGuid);
  EXPECT_EQ(entries[0].description, "Primary Sound Driver");
  for (size_t i = 1; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].module, "dummy");
    IDirectSound8* device = nullptr;
    ASSERT_EQ(DirectSoundCreate8(&entries[i].guid, &device, nullptr), DS_OK);
    device->Release();
  }
  GUID unknown{12345, 1, 2, {3}};
  IDirectSound8* device = nullptr;
  EXPECT_EQ(DirectSoundCreate8(&unknown, &device, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(device, nullptr);
}

// The ids of this process's threads; a device's thread is among them while it is open.
std::set<std::string> Threads() {
  std::set<std::string> threads;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    threads.insert(task.path().filename());
  return threads;
}

TEST_F(DummyOutput, AReleasedOutputIsReusedByTheNextOpenOfIt) {
  IDirectSound8* device = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);
  const std::set<std::string> threads = Threads();
  device->Release();
  ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);
  EXPECT_EQ(Threads(), threads) << "the device's thread lived on and serves again";
  device->Release();
}

TEST_F(DummyOutput, PlayCursorAdvancesWithTheOutput) {
  IDirectSound8* device = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);
  int16_t frames[8];
  EXPECT_FALSE(device->MixInto(frames, 4));

  WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
  DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_CTRLVOLUME, 0x40000, 0, &format, {}};
  IDirectSoundBuffer8* buffer = nullptr;
  ASSERT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  DWORD last = 0;
  DWORD advanced = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (advanced < 176400 / 5 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    DWORD play = 0;
    ASSERT_EQ(buffer->GetCurrentPosition(&play, nullptr), DS_OK);
    EXPECT_EQ(play % 4, 0u);
    advanced += (play - last + 0x40000) % 0x40000;
    last = play;
  }
  EXPECT_GE(advanced, 176400u / 5);
  buffer->Release();
  device->Release();
}

}  // namespace
