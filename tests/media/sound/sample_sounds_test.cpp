// The sample game's sounds, voices and music decode to the formats they were made in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/sound/music_stream.h"
#include "media/sound/sound_decode.h"
#include "platform/fs/paths.h"

namespace {

// The sample folder comes from a macro set at build time, so the tests don't depend on the working
// directory.
std::string SamplePath(const std::string& relative) {
  return platform::ToGamePath(std::string(CORVALIS_SAMPLE_DATA) + "/" + relative);
}

TEST(SampleSounds, EveryOneDecodes) {
  struct Case {
    const char* file;
    uint16_t bits;
    uint32_t rate;
  };
  // The table mixes Ogg and WAVE files, 8 and 16 bits and two rates, so a decoder that forced a
  // single output format would fail on at least one row.
  const Case cases[] = {
      {"pack/sound/se001.ogg", 16, 22050},   {"pack/sound/se003.wav", 16, 22050},
      {"pack/sound/se005.wav", 8, 11025},    {"pack/sound/se901.wav", 16, 22050},
      {"pack/voice/Se00033.ogg", 16, 22050},
  };
  for (const Case& c : cases) {
    // Format and samples are fresh for each file, so a failed decode can't pass on the values of
    // the one before.
    WAVEFORMATEX format{};
    std::vector<uint8_t> pcm;
    EXPECT_GT(DecodeSoundFile(SamplePath(c.file).c_str(), &format, &pcm, 0, 1.0f), 1000u) << c.file;
    EXPECT_EQ(format.wBitsPerSample, c.bits) << c.file;
    EXPECT_EQ(format.nSamplesPerSec, c.rate) << c.file;
    EXPECT_EQ(format.nChannels, 1) << c.file;
  }
}

// An offset of 44 means the samples follow the plain header with no extra chunks between. The
// block sizes must agree because the loop continues in the same buffer as the intro.
TEST(SampleSounds, TheMusicPairIsCanonicalWithEqualFormats) {
  const MusicFileSize intro = SizeMusicFile(SamplePath("loose/music/bgm01a.wav"));
  const MusicFileSize loop = SizeMusicFile(SamplePath("loose/music/bgm01b.wav"));
  EXPECT_GT(intro.size, 0u);
  EXPECT_EQ(intro.dataOffset, 44u);
  EXPECT_EQ(loop.dataOffset, 44u);
  EXPECT_EQ(intro.blockAlign, loop.blockAlign);
}

}  // namespace
