// What the sound and music tests share: a window for the sounds' timers, a sound manager on a
// device whose mix the test pulls, and WAVE files written beside the program.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "media/sound/sound.h"
#include "platform/dsound/sound_device.h"
#include "platform/fs/paths.h"
#include "platform/win32/window.h"

namespace sound_test {

// A canonical WAVE file: a 44-byte header, then the samples.
inline std::vector<uint8_t> WaveFile(uint16_t channels, uint32_t rate, uint16_t bits,
                                     const std::vector<uint8_t>& data) {
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  const uint32_t average = rate * align;
  const auto dataSize = static_cast<uint32_t>(data.size());
  const uint32_t riffSize = 36 + dataSize;
  std::vector<uint8_t> file(44);
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&file[at], &v, 2); };
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
  std::memcpy(&file[0], "RIFF", 4);
  put32(4, riffSize);
  std::memcpy(&file[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, channels);
  put32(24, rate);
  put32(28, average);
  put16(32, align);
  put16(34, bits);
  std::memcpy(&file[36], "data", 4);
  put32(40, dataSize);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

// n samples from first on, each step above the last.
inline std::vector<int16_t> Ramp(int16_t first, int step, size_t n) {
  std::vector<int16_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<int16_t>(first + step * static_cast<int>(i));
  return v;
}

inline std::vector<uint8_t> Samples16(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes(samples.size() * 2);
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

inline LRESULT QuietProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

class SoundFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = QuietProc;
    windowClass.lpszClassName = "SoundTestOwner";
    RegisterClassExA(&windowClass);
    window_ = CreateWindowExA(0, "SoundTestOwner", "owner", 0, 0, 0, 0, 0, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    IDirectSound8* device = nullptr;
    ASSERT_EQ(CreatePulledDirectSound8(&device), DS_OK);
    device_ = device;
    ASSERT_EQ(DirectSound::CreateOn(window_, device), S_OK);
    folder_ = platform::GetProgramFolder() + "SoundTest";
    std::filesystem::create_directories(platform::ToDiskPath(folder_));
  }

  void TearDown() override {
    DirectSound::Destroy();
    DestroyWindow(window_);
    UnregisterClassA("SoundTestOwner", nullptr);
    std::filesystem::remove_all(platform::ToDiskPath(folder_));
  }

  // Writes the file beside the program and returns its relative game path ("SoundTest\name").
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(platform::ToDiskPath(folder_ + "\\" + name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return "SoundTest\\" + name;
  }

  // A mono 16-bit file at the mixer's rate holding one value throughout.
  std::string WriteLevel(const std::string& name, int16_t value, size_t frames) {
    return Write(name, WaveFile(1, 44100, 16, Samples16(std::vector<int16_t>(frames, value))));
  }

  // The next frames of the mix, interleaved left and right.
  std::vector<int16_t> Pull(size_t frames) {
    std::vector<int16_t> out(frames * 2);
    EXPECT_TRUE(device_->MixInto(out.data(), frames));
    return out;
  }

  HWND window_ = nullptr;
  IDirectSound8* device_ = nullptr;  // owned by the manager
  std::string folder_;
};

}  // namespace sound_test
