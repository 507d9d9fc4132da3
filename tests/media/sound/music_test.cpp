// The music window on a pulled device: the introduction-and-loop stream in the mix, pieces that
// start paused, replays of the same name, the elapsed time on a fake clock, fades, the device
// setting and the end of the worker threads.
#include "media/sound/music.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "core/settings.h"
#include "media/sound/sound.h"
#include "platform/win32/messages.h"
#include "sound_fixture.h"

namespace {

using sound_test::Ramp;
using sound_test::SoundFixture;

// Time moves only when a test assigns this variable, which makes elapsed times exact.
uint32_t fakeNow = 0;
uint32_t FakeClock() { return fakeNow; }

class MusicTest : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    // The setting must be in place before the window is made: CreateMusicWindow refuses the other
    // values tried in the last test of this file.
    Settings.MusicDevice = 1;
    ASSERT_TRUE(CreateMusicWindow());
  }
  void TearDown() override {
    // The window goes first because its worker thread uses the sound manager, which the base
    // TearDown destroys.
    DestroyMusicWindow();
    SetMusicClock(nullptr);
    SoundFixture::TearDown();
  }

  // Waits until the condition holds (the worker runs on its own thread).
  template <typename Condition>
  static bool Eventually(Condition condition) {
    // The limit of five seconds turns a worker that never gets there into a failed expectation
    // instead of a hung run.
    const auto start = std::chrono::steady_clock::now();
    while (!condition()) {
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // The music sound, the only sound of these tests; null while there is none.
  static DSSound* MusicSound() {
    std::lock_guard lock(SoundLock());
    return TheDirectSound->sounds.empty() ? nullptr : TheDirectSound->sounds.front();
  }

  // Reads one 16-bit sample straight from the sound's buffer, without moving playback. No sound, a
  // failed lock and an offset past the end all give 0, so callers should wait for a value other
  // than 0.
  static int16_t BufferSample(size_t byteOffset) {
    std::lock_guard lock(SoundLock());
    DSSound* sound = TheDirectSound->sounds.empty() ? nullptr : TheDirectSound->sounds.front();
    if (!sound) return 0;
    void* part = nullptr;
    DWORD bytes = 0;
    if (FAILED(sound->buffer->Lock(0, 0, &part, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER)))
      return 0;
    int16_t value = 0;
    if (byteOffset + 2 <= bytes) std::memcpy(&value, static_cast<uint8_t*>(part) + byteOffset, 2);
    sound->buffer->Unlock(part, bytes, nullptr, 0);
    return value;
  }

  // PlayMusic leaves a piece paused, so it is resumed here after the volume is set to 10000, the
  // full level. At that level the mix carries the file's samples unchanged, which lets tests
  // compare them exactly.
  static void StartPlaying(const std::string& path, int mode) {
    PlayMusic(path.c_str(), mode, 0);
    SendMessageA(MusicWindow, WM_MUSIC_VOLUME, 10000, 0);
    PauseMusic(false);
  }
};

TEST_F(MusicTest, TheIntroductionRunsIntoItsLoopWithoutAGapOrARepeatAcrossTheRing) {
  const std::vector<int16_t> intro = Ramp(1, 1, 3000);
  const std::vector<int16_t> loop = Ramp(-1, -1, 7000);
  const std::string path =
      Write("piecea.wav", sound_test::WaveFile(1, 44100, 16, sound_test::Samples16(intro)));
  Write("pieceb.wav", sound_test::WaveFile(1, 44100, 16, sound_test::Samples16(loop)));
  StartPlaying(path, kMusicIntroAndLoop);
  // The intro fills samples 0 to 2999, so byte 6000 is where the loop's first sample, -1, must
  // appear.
  ASSERT_TRUE(Eventually([] { return BufferSample(3000 * 2) == -1; }))
      << "the first refill follows the intro";

  // Three ring lengths in chunks that each leave room for a refill behind the cursor.
  constexpr size_t kChunk = 24576;
  // The ring is 0x40000 bytes, or 131072 mono frames. Three of them are 393216 frames, exactly 16
  // pulls of kChunk, so the last pull ends on kTotal.
  constexpr size_t kTotal = 3 * 0x40000 / 2;
  size_t frame = 0;
  size_t wrong = 0;
  while (frame < kTotal) {
    const std::vector<int16_t> out = Pull(kChunk);
    for (size_t i = 0; i < kChunk; ++i, ++frame) {
      // Frame 2999 is the last of the intro, frame 3000 is loop[0], and frame 10000 is loop[0]
      // again after 7000 loop samples.
      const int16_t want =
          frame < intro.size() ? intro[frame] : loop[(frame - intro.size()) % loop.size()];
      // A mono piece must arrive equally on both channels. Only the first mismatch is reported,
      // since one slip would shift every later sample and flood the output; the rest are just
      // counted.
      if (out[2 * i] != want || out[2 * i + 1] != want) {
        if (wrong++ == 0)
          ADD_FAILURE() << "frame " << frame << ": " << out[2 * i] << " for " << want;
      }
    }
    // Pulling takes far less time than playing would, so the worker needs this real pause to
    // refill the part of the ring just consumed.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  EXPECT_EQ(wrong, 0u);
}

TEST_F(MusicTest, PiecesLoopInTheBufferOrPlayOnceByMode) {
  struct Case {
    int mode;
    DWORD status;
  };
  const Case cases[] = {{kMusicOnce, DSBSTATUS_PLAYING},
                        {kMusicLoop, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING}};
  const std::string path = WriteLevel("small.wav", 1000, 50000);  // 100 000 bytes: buffered whole
  for (const Case& c : cases) {
    StartPlaying(path, c.mode);
    ASSERT_TRUE(Eventually([] { return GetMusicElapsed() != 0 || MusicSound() != nullptr; }));
    ASSERT_TRUE(Eventually([] {
      // MusicSound takes the same lock again on this thread, so SoundLock has to be a lock that
      // one thread can hold twice.
      std::lock_guard lock(SoundLock());
      DSSound* sound = MusicSound();
      DWORD status = 0;
      if (sound) sound->buffer->GetStatus(&status);
      return status != 0;
    }));
    // The sound may exist before it plays, which is why the status was awaited separately above.
    // Only now can the exact flags be compared.
    DSSound* sound = MusicSound();
    DWORD status = 0;
    sound->buffer->GetStatus(&status);
    EXPECT_EQ(status, c.status) << c.mode;
    EXPECT_EQ(sound->bufferBytes, 100000u);
    // The next case plays the same path, which would be ignored if this piece were still playing.
    // The check that follows does not wait, so the sound must be gone when StopMusic returns.
    StopMusic();
    EXPECT_EQ(MusicSound(), nullptr) << "a stop ends the piece and its sound";
  }
}

TEST_F(MusicTest, APieceStartsPausedAndTheSameNameDoesNotRestartIt) {
  const std::string path = WriteLevel("steady.wav", 1000, 50000);
  PlayMusic(path.c_str(), kMusicLoop, 0);
  ASSERT_TRUE(Eventually([] { return MusicSound() != nullptr; }));
  // Gives the worker time to finish starting the piece, so that a status of 0 means it is held
  // back and not merely late.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  DWORD status = 0;
  MusicSound()->buffer->GetStatus(&status);
  EXPECT_EQ(status, 0u) << "silent until resumed";
  PauseMusic(false);
  // Sixteen frames are 32 interleaved values; index 30 is the left sample of the last frame.
  EXPECT_NEAR(Pull(16)[30], 1000, 1);

  const uint32_t id = MusicSound()->id;
  std::string upper = path;
  // The cast to unsigned char matters because toupper is undefined for negative values, which a
  // plain char may hold.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  PlayMusic(upper.c_str(), kMusicLoop, 0);
  EXPECT_EQ(MusicSound()->id, id) << "the same name, in any case, is ignored while it plays";

  const std::string other = WriteLevel("other.wav", 2000, 50000);
  PlayMusic(other.c_str(), kMusicLoop, 0);
  // The replacement is made on the worker thread, so the test waits for a sound whose id differs
  // from the first.
  ASSERT_TRUE(Eventually([&] {
    std::lock_guard lock(SoundLock());
    return MusicSound() && MusicSound()->id != id;
  }));
}

TEST_F(MusicTest, ElapsedTimeRunsFromTheStartOnTheClockAndPausesDoNotMoveIt) {
  SetMusicClock(FakeClock);
  fakeNow = 1000;
  const std::string path = WriteLevel("steady.wav", 1000, 50000);
  PlayMusic(path.c_str(), kMusicLoop, 0);
  ASSERT_TRUE(Eventually([] { return MusicSound() != nullptr; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(GetMusicElapsed(), 0u) << "paused";
  PauseMusic(false);
  // The start was stamped at 1000, so 4500 gives 3500. While paused the result is 0, but the start
  // stays put: after resuming at 6000 the result is 5000, with the paused time included.
  fakeNow = 4500;
  EXPECT_EQ(GetMusicElapsed(), 3500u);
  PauseMusic(true);
  EXPECT_EQ(GetMusicElapsed(), 0u);
  fakeNow = 6000;
  PauseMusic(false);
  EXPECT_EQ(GetMusicElapsed(), 5000u);
  StopMusic();
  EXPECT_EQ(GetMusicElapsed(), 0u);
}

TEST_F(MusicTest, AFadeStepsEveryFiftyMillisecondsToItsTargetAndTheVolumeReachesTheSound) {
  const std::string path = WriteLevel("steady.wav", 10000, 50000);
  StartPlaying(path, kMusicLoop);
  // The worker attaches its sound to the piece only once the stream is open: wait until it plays.
  ASSERT_TRUE(Eventually([] {
    DSSound* sound = MusicSound();
    DWORD status = 0;
    return sound != nullptr && SUCCEEDED(sound->buffer->GetStatus(&status)) &&
           (status & DSBSTATUS_PLAYING) != 0;
  }));
  // At 50 ms a step, 1000 ms make 20 steps of 10000 / 20 = 500; after step 3 the volume is 8500.
  // The ticks are sent by hand and no messages are pumped, so no real timer tick adds a step.
  FadeMusic(0, 1000);
  for (int step = 1; step <= 20; ++step) {
    SendMessageA(MusicWindow, WM_TIMER, kMusicFadeTimer, 0);
    ASSERT_EQ(MusicCurrentVolume.load(), 10000 - 500 * step);
  }
  EXPECT_EQ(MusicSound()->ownVolume, -10000);

  SendMessageA(MusicWindow, WM_MUSIC_VOLUME, 5000, 0);
  EXPECT_EQ(MusicSound()->ownVolume, DirectSound::LinearToVolume(0.5));
  // The ceiling caps the request rather than scaling it: min(5000, 1000) of 10000 is 0.1, where
  // scaling would give 0.05.
  MusicVolumeCeiling = 1000;
  SendMessageA(MusicWindow, WM_MUSIC_VOLUME, 5000, 0);
  EXPECT_EQ(MusicSound()->ownVolume, DirectSound::LinearToVolume(0.1));
  // The ceiling is a global that outlives the test, so it is put back for the tests that follow.
  MusicVolumeCeiling = 10000;
}

TEST_F(MusicTest, TheWindowEndsItsWorkerBeforeTheSoundManagerGoes) {
  const std::string path = WriteLevel("steady.wav", 1000, 300000);  // streamed: above the ring
  StartPlaying(path, kMusicLoop);
  ASSERT_TRUE(Eventually([] { return MusicSound() != nullptr; }));
  // TearDown calls this a second time, so it must also cope with a window that is already gone.
  DestroyMusicWindow();
  EXPECT_EQ(MusicWindow, nullptr);
  EXPECT_TRUE(TheDirectSound->sounds.empty()) << "the worker released its sound";
}

// A plain TEST without the fixture, so no sound manager exists. Refusing a device must leave the
// setting as it was, and playing without a window must do nothing.
TEST(MusicDevice, OnlyTheFileBackEndMakesAWindowAndTheSettingStays) {
  for (int32_t device : {2, 0, 7}) {
    Settings.MusicDevice = device;
    EXPECT_FALSE(CreateMusicWindow());
    PlayMusic("music\\bgm01a.wav", kMusicLoop, 0);
    EXPECT_EQ(GetMusicElapsed(), 0u);
    EXPECT_EQ(Settings.MusicDevice, device);
  }
  Settings.MusicDevice = 1;
  EXPECT_FALSE(CreateMusicWindow()) << "no sound manager";
}

}  // namespace
