// The order of a piece's samples in its ring: what follows the last sample in each mode, a loop file
// that is missing, files shorter than their header says, and fills of any size across the seams.
#include "media/sound/music_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/fs/paths.h"
#include "sound_fixture.h"

namespace {

// Intro samples count up from 1, loop samples down from -1: any gap, repeat or stale sample shows.
using sound_test::Ramp;

// Each test works in a fresh folder under the system's temporary directory, removed with all its
// contents in TearDown. File names are therefore free to repeat between tests.
class MusicStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / "music_stream_test";
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const auto path = folder_ / name;
    // The ofstream is a temporary that closes at the end of this statement, so all bytes are on
    // disk before a stream opens the path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return platform::ToGamePath(path.string());
  }
  std::string WriteWave(const std::string& name, const std::vector<int16_t>& samples) {
    return Write(name, sound_test::WaveFile(1, 44100, 16, sound_test::Samples16(samples)));
  }

  // Reads `total` samples in fills of `chunk` samples.
  static std::vector<int16_t> Read(MusicStream& stream, size_t total, size_t chunk) {
    std::vector<int16_t> out(total);
    for (size_t at = 0; at < total; at += chunk) {
      // The last fill takes only what is left: 1000 samples in chunks of 7 are 142 full fills and
      // one of 6. Fill counts bytes, hence n * 2 for 16-bit mono.
      const size_t n = std::min(chunk, total - at);
      stream.Fill(reinterpret_cast<uint8_t*>(out.data() + at), static_cast<uint32_t>(n * 2));
    }
    return out;
  }

  std::filesystem::path folder_;
};

TEST_F(MusicStreamTest, EachModeDecidesWhatFollowsTheLastSample) {
  const std::vector<int16_t> intro = Ramp(1, 1, 300);
  const std::vector<int16_t> loop = Ramp(-1, -1, 200);
  const std::string introPath = WriteWave("pa.wav", intro);
  const std::string loopPath = WriteWave("pb.wav", loop);
  struct Case {
    int mode;
    bool withLoop;
    uint32_t consumed;  // samples already in the buffer
  };
  // With 300 consumed the intro is already used up, so the very first sample must come from the
  // loop file. Intro-and-loop without a loop file falls back to repeating the intro. With 120
  // consumed in loop mode, samples 121 to 300 come first and the repeat starts at 1, not at 121.
  const Case cases[] = {{kMusicOnce, false, 0},         {kMusicLoop, false, 0},
                        {kMusicIntroAndLoop, true, 0},  {kMusicIntroAndLoop, true, 300},
                        {kMusicIntroAndLoop, false, 0}, {kMusicLoop, false, 120}};
  for (const Case& c : cases) {
    // A chunk of 7 divides neither 300 nor 200, so seams fall inside fills; 200 is exactly one
    // loop, and 1000 crosses every seam in a single fill.
    for (size_t chunk : {size_t{1}, size_t{7}, size_t{200}, size_t{1000}}) {
      MusicStream stream;
      ASSERT_TRUE(stream.Open(introPath, SizeMusicFile(introPath), c.consumed * 2, c.mode, 0));
      if (c.withLoop) {
        ASSERT_TRUE(stream.OpenLoop(loopPath, SizeMusicFile(loopPath)));
      }
      const std::vector<int16_t> got = Read(stream, 1000, chunk);
      // Where the samples should come from: the rest of the intro, then per mode.
      std::vector<int16_t> want(intro.begin() + c.consumed, intro.end());
      while (want.size() < 1000) {
        if (c.mode == kMusicOnce)
          want.push_back(0);
        else if (c.withLoop)
          want.insert(want.end(), loop.begin(), loop.end());
        else
          want.insert(want.end(), intro.begin(), intro.end());
      }
      // Whole files are appended, so the list can overshoot: 300 intro samples and four loops of
      // 200 make 1100, cut back to 1000.
      want.resize(1000);
      EXPECT_EQ(got, want) << "mode " << c.mode << " loop " << c.withLoop << " consumed "
                           << c.consumed << " chunk " << chunk;
    }
  }
}

TEST_F(MusicStreamTest, AFileShorterThanItsHeaderEndsWhereItsBytesEnd) {
  std::vector<uint8_t> file =
      sound_test::WaveFile(1, 44100, 16, sound_test::Samples16(Ramp(1, 1, 100)));
  const uint32_t claimed = 100000;
  // Byte 40 of the 44-byte header holds the size of the data. It now claims 100000 bytes while
  // only 100 samples, 200 bytes, follow.
  std::memcpy(&file[40], &claimed, 4);
  const std::string path = Write("short.wav", file);
  const MusicFileSize size = SizeMusicFile(path);
  EXPECT_EQ(size.size, 200u);

  MusicStream stream;
  ASSERT_TRUE(stream.Open(path, size, 0, kMusicLoop, 0));
  // The second fill covers samples 64 to 127, so the end of the file at 100 lies in the middle of
  // it.
  const std::vector<int16_t> got = Read(stream, 250, 64);
  EXPECT_EQ(got[99], 100);
  EXPECT_EQ(got[100], 1) << "the loop starts again after the last real sample";
}

// Three ways to have no samples: a valid header with nothing after it, 64 bytes that are no WAVE
// file, and a path that was never written.
TEST_F(MusicStreamTest, AnEmptyOrMissingFileGivesNothing) {
  EXPECT_EQ(SizeMusicFile(Write("empty.wav", sound_test::WaveFile(1, 44100, 16, {}))).size, 0u);
  EXPECT_EQ(SizeMusicFile(Write("junk.wav", std::vector<uint8_t>(64, 0x55))).size, 0u);
  EXPECT_EQ(SizeMusicFile(platform::ToGamePath((folder_ / "none.wav").string())).size, 0u);
}

TEST_F(MusicStreamTest, AFileThatVanishesEndsInSilenceInsteadOfSpinning) {
  const std::string path = WriteWave("gone.wav", Ramp(1, 1, 50));
  MusicStream stream;
  ASSERT_TRUE(stream.Open(path, SizeMusicFile(path), 0, kMusicLoop, 0));
  // Cut back to the bare header after Open was given a size of 100 bytes. Reads now bring nothing,
  // and a looping stream that kept rewinding for more would never return from Fill.
  std::filesystem::resize_file(folder_ / "gone.wav", 44);
  const std::vector<int16_t> got = Read(stream, 100, 100);
  EXPECT_EQ(got, std::vector<int16_t>(100, 0));
}

}  // namespace
