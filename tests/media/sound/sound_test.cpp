// The sound manager on a pulled device: volumes as amplitudes in the mix, pan, fades step by step and
// in real time, sounds that delete themselves, master volume, lookups, positions, padding and gain.
#include "media/sound/sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "media/sound/sound_decode.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/messages.h"
#include "platform/win32/timers.h"
#include "sound_fixture.h"

namespace {

using sound_test::SoundFixture;

// A constant level makes every frame of the mix show the gain directly, whatever the play
// position.
constexpr int16_t kLevel = 16000;

class SoundTest : public SoundFixture {
 protected:
  // The minimum is a length in bytes, and 0 leaves the file's own length. A failed creation is
  // recorded as a test failure and normally gives null, so callers that go on to use the sound
  // depend on success.
  DSSound* Create(const std::string& path, DWORD flags = 0, uint32_t minimum = 0) {
    DSSound* sound = nullptr;
    EXPECT_EQ(TheDirectSound->CreateWaveBuffer(minimum, path.c_str(), &sound, flags, 1.0f), S_OK);
    return sound;
  }
  // Plays the sound looping and returns the left and right sample of the mix.
  std::pair<int, int> Heard(DSSound* sound) {
    sound->buffer->Play(0, 0, DSBPLAY_LOOPING);
    const std::vector<int16_t> out = Pull(64);
    sound->buffer->Stop();
    // The 64 frames are 128 interleaved values, so 126 and 127 are the left and right of the last
    // frame.
    return {out[126], out[127]};
  }
  static int Expected(LONG volume) {
    // DirectSound volumes are hundredths of a decibel, so the amplitude factor is 10^(volume /
    // 2000). For -600 that is about 0.501, or 8019 of 16000; for -2000 it is 0.1, or 1600.
    return static_cast<int>(std::lrint(kLevel * std::pow(10.0, volume / 2000.0)));
  }
};

TEST_F(SoundTest, TheEffectiveVolumeIsTheLowestOfOwnAppliedMasterAndMasterAsAnAmplitude) {
  struct Case {
    LONG own;
    LONG master;
    LONG heard;
  };
  // The lowest volume wins and the values don't add up: own -2000 under master -600 is heard at
  // -2000, not at -2600.
  const Case cases[] = {
      {0, 0, 0}, {-600, 0, -600}, {-2000, -600, -2000}, {0, -1200, -1200}, {-10000, 0, -10000}};
  const std::string path = WriteLevel("level.wav", kLevel, 4096);
  for (const Case& c : cases) {
    // A new sound starts at the current master volume, so the master left by the previous case is
    // reset before the sound is created.
    TheDirectSound->SetMasterVolume(0);
    DSSound* sound = Create(path);
    ASSERT_NE(sound, nullptr);
    sound->SetVolume(c.own);
    TheDirectSound->SetMasterVolume(c.master);
    const auto [left, right] = Heard(sound);
    const int expected = c.heard == -10000 ? 0 : Expected(c.heard);
    EXPECT_NEAR(left, expected, 2) << c.own << " " << c.master;
    EXPECT_NEAR(right, expected, 2) << c.own << " " << c.master;
    sound->Release();
  }
}

TEST_F(SoundTest, MasterVolumeSilencesCurrentSoundsAndNewSoundsStartAtIt) {
  const std::string path = WriteLevel("level.wav", kLevel, 4096);
  DSSound* before = Create(path);
  // Set between the two creations, so one sound gets the change while it exists and the other
  // takes it over at birth.
  TheDirectSound->SetMasterVolume(-10000);
  EXPECT_EQ(Heard(before).first, 0);
  DSSound* after = Create(path);
  EXPECT_EQ(after->EffectiveVolume(), -10000);
  EXPECT_EQ(Heard(after).first, 0);
  TheDirectSound->SetMasterVolume(0);
  EXPECT_NEAR(Heard(before).first, kLevel, 1);
  before->Release();
  after->Release();
}

TEST_F(SoundTest, PanMovesTheSoundBetweenTheChannels) {
  struct Case {
    LONG pan;
    LONG left;
    LONG right;
  };
  // Pan only attenuates the far side: 2000 lowers the left channel by 20 dB, from 16000 to 1600,
  // and leaves the right at full level. The extremes silence one channel.
  const Case cases[] = {
      {0, 0, 0}, {-10000, 0, -10000}, {10000, -10000, 0}, {2000, -2000, 0}, {-600, 0, -600}};
  // DirectSound accepts SetPan only on buffers created with DSBCAPS_CTRLPAN.
  DSSound* sound = Create(WriteLevel("level.wav", kLevel, 4096), DSBCAPS_CTRLPAN);
  for (const Case& c : cases) {
    ASSERT_EQ(sound->buffer->SetPan(c.pan), DS_OK);
    const auto [left, right] = Heard(sound);
    EXPECT_NEAR(left, c.left == -10000 ? 0 : Expected(c.left), 2) << c.pan;
    EXPECT_NEAR(right, c.right == -10000 ? 0 : Expected(c.right), 2) << c.pan;
  }
  sound->Release();
}

TEST_F(SoundTest, AFadeWalksAHundredStepsAndEndsExactlyAtItsTarget) {
  DSSound* sound = Create(WriteLevel("level.wav", kLevel, 4096));
  // The timer's id is a base plus the sound's id. A tick receives only the window and this id, so
  // the id is what leads it back to its sound.
  const UINT_PTR timer = kSoundTimerBase + sound->id;
  sound->Fade(-10000, 2000);
  EXPECT_TRUE(IsTimerProc(window_, timer, FadeTick));
  // Ticks are called directly and no messages are pumped, so the real timer can't add steps. Each
  // tick moves -10000 / 100 = -100, which puts the volume at -5000 after step 50.
  for (int step = 1; step < 100; ++step) {
    FadeTick(window_, WM_TIMER, timer, 0);
    ASSERT_EQ(sound->ownVolume, -100 * step);
  }
  FadeTick(window_, WM_TIMER, timer, 0);
  EXPECT_EQ(sound->ownVolume, -10000);
  EXPECT_FALSE(IsTimerProc(window_, timer, FadeTick)) << "the timer ends with the fade";
  EXPECT_EQ(Heard(sound).first, 0);

  // A step that rounds to nothing still lands on the target at the last tick.
  sound->Fade(-10050, 1000);
  // From -10000 to -10050 is -50 over 100 steps, which is 0 in whole numbers. The volume must not
  // depend on the summed steps, so the last tick sets the target itself.
  for (int step = 0; step < 100; ++step) FadeTick(window_, WM_TIMER, timer, 0);
  EXPECT_EQ(sound->ownVolume, -10050);
  sound->Release();
}

TEST_F(SoundTest, AFadeShorterThanAHundredMillisecondsEndsAtItsTargetAtOnce) {
  DSSound* sound = Create(WriteLevel("level.wav", kLevel, 4096));
  // Spread over a hundred steps, 40 ms would leave less than a millisecond for each, so no timer
  // is started and the target is set directly.
  sound->Fade(-1200, 40);
  EXPECT_EQ(sound->ownVolume, -1200);
  EXPECT_FALSE(IsTimerProc(window_, kSoundTimerBase + sound->id, FadeTick));
  EXPECT_NEAR(Heard(sound).first, Expected(-1200), 2);
  sound->Release();
}

// A hundred steps of 10 ms on the window's timers. A timer never comes early, so the fade takes at
// least its time; how much longer depends on the machine's load (a late tick is not queued twice),
// so its pace is checked on the timer's period rather than on the wall clock.
TEST_F(SoundTest, AFadeOnTheWindowTimersReachesItsTargetOnTime) {
  DSSound* sound = Create(WriteLevel("level.wav", kLevel, 4096));
  // 0xFFFFFFFF stands for no pending timer. Without this check, the next one might measure some
  // other timer instead of the fade's.
  ASSERT_EQ(MillisecondsToNextTimer(), 0xFFFFFFFFu) << "no timer runs before the fade";
  const auto start = std::chrono::steady_clock::now();
  sound->Fade(-3000, 1000);
  EXPECT_LE(MillisecondsToNextTimer(), 10u) << "the fade's timer steps every 10 ms";
  bool between = false;
  MSG msg;
  // The loop ends on the target volume; the 30 seconds only keep a fade that never arrives from
  // hanging the run.
  while (sound->ownVolume != -3000 &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    // Records a value strictly between start and target, which a jump straight to -3000 would
    // never show.
    between = between || (sound->ownVolume < 0 && sound->ownVolume > -3000);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  EXPECT_EQ(sound->ownVolume, -3000);
  EXPECT_TRUE(between) << "the volume moves in between";
  // One step of 10 ms is allowed below the nominal 1000 ms, since the duration is also cut to
  // whole milliseconds.
  EXPECT_GE(took.count(), 990);
  sound->Release();
}

TEST_F(SoundTest, PlayOnceSoundsDeleteThemselvesOnceStopped) {
  // 441 frames at 44100 Hz last 10 ms, so a single pull of 1000 frames runs well past the end.
  const std::string path = WriteLevel("short.wav", kLevel, 441);
  ASSERT_EQ(TheDirectSound->PlayOnce(path.c_str(), 0, 1.0f, -600), S_OK);
  ASSERT_EQ(TheDirectSound->sounds.size(), 1u);
  DSSound* sound = TheDirectSound->sounds.front();
  // The id is kept in a local because the sound itself no longer exists when the timer is checked
  // at the end.
  const UINT_PTR timer = kSoundTimerBase + sound->id;
  EXPECT_EQ(sound->ownVolume, -600);
  EXPECT_TRUE(IsTimerProc(window_, timer, PlayAndDeleteTick));

  // Nothing has been pulled yet, so the buffer is still at its start and this tick must leave the
  // sound alone.
  PlayAndDeleteTick(window_, WM_TIMER, timer, 0);
  EXPECT_EQ(TheDirectSound->sounds.size(), 1u) << "still playing";
  const std::vector<int16_t> out = Pull(1000);
  EXPECT_NEAR(out[0], Expected(-600), 2);
  // Index 2 * 600 is the left sample of frame 600, beyond the 441 played. A looping buffer would
  // still be heard there.
  EXPECT_EQ(out[2 * 600], 0) << "played once";
  PlayAndDeleteTick(window_, WM_TIMER, timer, 0);
  EXPECT_TRUE(TheDirectSound->sounds.empty());
  EXPECT_FALSE(IsTimerProc(window_, timer, PlayAndDeleteTick));
}

TEST_F(SoundTest, PlayOnceSoundsDeleteThemselvesThroughTheMessageLoop) {
  const std::string path = WriteLevel("short.wav", kLevel, 441);
  ASSERT_EQ(TheDirectSound->PlayOnce(path.c_str(), 0, 1.0f, 0), S_OK);
  // The device advances only when pulled. Without this the buffer would play on and no tick would
  // delete the sound.
  Pull(1000);
  const auto start = std::chrono::steady_clock::now();
  MSG msg;
  while (!TheDirectSound->sounds.empty() &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(TheDirectSound->sounds.empty());
}

TEST_F(SoundTest, FindSoundGivesTheOlderOfTwoNamesakesUntilTheNewerMovesToFront) {
  const std::string path = WriteLevel("level.wav", kLevel, 256);
  DSSound* older = Create(path);
  DSSound* newer = Create(path);
  older->SetName("bgm");
  newer->SetName("bgm");
  // Both sounds match, so the order of the list decides, and a new sound ranks behind those
  // already there.
  EXPECT_EQ(TheDirectSound->FindSound("bgm"), older);
  EXPECT_TRUE(TheDirectSound->MoveToFront(newer));
  EXPECT_EQ(TheDirectSound->FindSound("bgm"), newer);
  EXPECT_EQ(TheDirectSound->FindSound("BGM"), nullptr) << "names compare case-sensitively";
  // A null name clears the old one. The newer sound is still in front but no longer matches, so
  // the search goes on to the older.
  EXPECT_EQ(newer->SetName(nullptr), S_OK);
  EXPECT_EQ(TheDirectSound->FindSound("bgm"), older);
  newer->Release();
  // The pointer is stale here, so MoveToFront has to seek it in the list by address and not read
  // through it.
  EXPECT_FALSE(TheDirectSound->MoveToFront(newer)) << "a released sound has left the list";
  older->Release();
  EXPECT_TRUE(TheDirectSound->sounds.empty());
}

TEST_F(SoundTest, PositionCountsTheSecondsToTheEndOfTheBufferOrOfItsLoop) {
  DSSound* sound = Create(WriteLevel("second.wav", kLevel, 44100));
  double seconds = 0;
  EXPECT_EQ(sound->GetCurrentPosition(&seconds), S_OK);
  EXPECT_DOUBLE_EQ(seconds, 1.0) << "not playing: the length";
  // After 11025 of 44100 frames a quarter second has passed and 0.75 is left, whether the buffer
  // ends there or loops. The position is reset each round because Stop does not rewind a buffer.
  for (DWORD flags : {DWORD{0}, DWORD{DSBPLAY_LOOPING}}) {
    sound->buffer->SetCurrentPosition(0);
    sound->buffer->Play(0, 0, flags);
    Pull(11025);
    EXPECT_EQ(sound->GetCurrentPosition(&seconds), S_OK);
    EXPECT_NEAR(seconds, 0.75, 1e-4) << flags;
    sound->buffer->Stop();
  }
  sound->Release();
  // A sound with no buffer returns an error and also overwrites the result, which still held about
  // 0.75 from the loop above.
  DSSound gone;
  EXPECT_EQ(gone.GetCurrentPosition(&seconds), DSERR_INVALIDCALL);
  EXPECT_EQ(seconds, 0);
}

TEST_F(SoundTest, AMinimumLengthCutsOrPadsTheSamplesWithSilence) {
  struct Case {
    uint16_t bits;
    uint32_t minimum;
    uint32_t bytes;
    uint8_t pad;
  };
  // The data is 400 bytes, so 1000 pads with 600 bytes and 100 cuts, despite being called a
  // minimum. Silence is 0x80 for unsigned 8-bit samples and 0 for signed 16-bit ones.
  const Case cases[] = {{16, 1000, 1000, 0x00}, {16, 100, 100, 0x00}, {8, 1000, 1000, 0x80}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> data(400, 0x11);
    const std::string path = Write("pad.wav", sound_test::WaveFile(1, 22050, c.bits, data));
    DSSound* sound = Create(path, 0, c.minimum);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->bufferBytes, c.bytes);
    void* part = nullptr;
    DWORD bytes = 0;
    ASSERT_EQ(sound->buffer->Lock(0, 0, &part, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER),
              DS_OK);
    const auto* p = static_cast<const uint8_t*>(part);
    EXPECT_EQ(p[0], 0x11);
    // The last byte is padding only if the asked length exceeds the 400 bytes of data; after a cut
    // it is still a data byte.
    EXPECT_EQ(p[bytes - 1], c.minimum > 400 ? c.pad : 0x11) << c.bits << " " << c.minimum;
    sound->buffer->Unlock(part, bytes, nullptr, 0);
    sound->Release();
  }
}

TEST_F(SoundTest, AFileThatDoesNotDecodeFailsWithItsNameInTheLog) {
  std::string log;
  SetDebugOutputSink([&](std::string_view text) { log += text; });
  DSSound* sound = nullptr;
  EXPECT_EQ(TheDirectSound->CreateWaveBuffer(0, "SoundTest\\missing.wav", &sound, 0, 1.0f), E_FAIL);
  const std::string junk = Write("junk.wav", std::vector<uint8_t>(100, 0x42));
  EXPECT_EQ(TheDirectSound->PlayOnce(junk.c_str(), 0, 1.0f, 0), E_FAIL);
  // The sink refers to the local log, so it must be removed before the function returns.
  SetDebugOutputSink({});
  EXPECT_EQ(sound, nullptr);
  EXPECT_NE(log.find("DirectSound::CreateWaveBuffer: E_FAIL \"SoundTest\\missing.wav\""),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("\"SoundTest\\junk.wav\""), std::string::npos) << log;
  EXPECT_TRUE(TheDirectSound->sounds.empty());
}

TEST(SoundGain, ScalesSixteenBitSamplesAndEightBitOnesAroundTheirSilence) {
  WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 22050, 22050, 1, 8, 0};
  // Eight-bit samples are scaled by their distance from 128: 138 becomes 128 + 10 * 5 = 178 and
  // 118 becomes 78. Results outside the byte are clamped: 100 would give -12 and becomes 0, 200
  // would give 488 and becomes 255.
  std::vector<uint8_t> eight = {128, 138, 118, 100, 200, 0, 255};
  ApplyGain(format, &eight, 5.0f);
  EXPECT_EQ(eight, (std::vector<uint8_t>{128, 178, 78, 0, 255, 0, 255}));

  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  // Sixteen-bit samples are scaled around 0 and clamped rather than wrapped: 10000 * 5 = 50000
  // becomes 32767, and -50000 becomes -32768.
  std::vector<int16_t> values = {1000, -1000, 10000, -10000, 0};
  std::vector<uint8_t> sixteen = sound_test::Samples16(values);
  ApplyGain(format, &sixteen, 5.0f);
  std::memcpy(values.data(), sixteen.data(), sixteen.size());
  EXPECT_EQ(values, (std::vector<int16_t>{5000, -5000, 32767, -32768, 0}));
}

TEST(SoundManager, WithoutADeviceNothingIsCreated) {
  // Built directly instead of through CreateOn, so the manager never receives a device.
  DirectSound manager;
  // Starts as a non-null dummy to prove that a failed CreateBuffer writes null; a pointer that
  // began as null would pass either way.
  DSSound* sound = reinterpret_cast<DSSound*>(1);
  WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
  const uint8_t data[4] = {};
  EXPECT_EQ(manager.CreateBuffer(&sound, 0, format, data, 4), E_FAIL);
  EXPECT_EQ(sound, nullptr);
}

}  // namespace
