// The movie reader over whole and cut-short files: the sample's streams, its pictures and sound in
// the device's and the mixer's formats, and a file that ends early ending the movie early.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/dshow/movie_source.h"

namespace {

// Decodes the sample movie from memory through MovieSource and compares the totals with the
// sample's known size, rate and length. Each test opens its own source and drains it with
// DecodeAll, which leaves it at its end, so a second pass needs Rewind first.
std::vector<uint8_t> SampleBytes() {
  std::ifstream file(SAMPLE_MOVIE, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// A lastPicture of -1 means no picture came, since 0 is a valid time for the first one.
struct Decoded {
  size_t pictures = 0;
  size_t samples = 0;
  double lastPicture = -1.0;
};

// Calls DecodeNext until it returns false and keeps all the output queued, so the totals cover
// everything from the source's present position to its end.
Decoded DecodeAll(MovieSource& source) {
  Decoded decoded;
  std::deque<VideoFrame> video;
  std::deque<AudioChunk> audio;
  while (source.DecodeNext(&video, &audio)) {
  }
  for (const VideoFrame& frame : video) {
    // Four bytes a pixel with no padding between rows: 160 x 90 gives 57600 bytes.
    EXPECT_EQ(frame.image.bgra.size(),
              static_cast<size_t>(frame.image.width) * frame.image.height * 4);
    decoded.lastPicture = frame.time;
  }
  decoded.pictures = video.size();
  // Left and right values alternate, so half the count is the number of sample moments, comparable
  // with a rate per second.
  for (const AudioChunk& chunk : audio) decoded.samples += chunk.samples.size() / 2;
  return decoded;
}

}  // namespace

TEST(MovieSourceTest, SampleDecodesToPicturesAndSoundOfItsLength) {
  const std::vector<uint8_t> bytes = SampleBytes();
  ASSERT_FALSE(bytes.empty());
  std::string error;
  auto source = MovieSource::OpenMemory(bytes.data(), bytes.size(), &error);
  ASSERT_NE(source, nullptr) << error;
  EXPECT_EQ(source->Width(), 160);
  EXPECT_EQ(source->Height(), 90);
  EXPECT_EQ(source->AspectWidth(), 16);
  EXPECT_EQ(source->AspectHeight(), 9);
  EXPECT_NEAR(source->FrameDuration(), 1.0 / 15, 1e-6);

  const Decoded whole = DecodeAll(*source);
  EXPECT_EQ(whole.pictures, 30u);
  // Times start at 0, so the thirtieth picture at 15 per second is due at 29/15, about 1.933
  // seconds.
  EXPECT_NEAR(whole.lastPicture, 29.0 / 15, 1e-3);
  // Two seconds of 22.05 kHz sound come out at 44.1 kHz.
  EXPECT_NEAR(static_cast<double>(whole.samples), 2.0 * kMovieSampleRate, 0.05 * kMovieSampleRate);

  ASSERT_TRUE(source->Rewind());
  EXPECT_EQ(DecodeAll(*source).pictures, 30u);
}

TEST(MovieSourceTest, CutShortFilesEndEarlyOrAreRefused) {
  const std::vector<uint8_t> bytes = SampleBytes();
  ASSERT_FALSE(bytes.empty());
  struct Case {
    size_t length;
    bool opens;
  };
  // Nothing at all and a bare 12 bytes are refused; half the file, or all but its last byte, still
  // opens.
  const Case cases[] = {
      {0, false}, {12, false}, {bytes.size() / 2, true}, {bytes.size() - 1, true}};
  for (const Case& c : cases) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.length));
    std::string error;
    auto source = MovieSource::OpenMemory(cut.data(), cut.size(), &error);
    ASSERT_EQ(source != nullptr, c.opens) << c.length;
    // The assertion above has already matched the result with the case, so no source here is the
    // expected refusal.
    if (!source) continue;
    const Decoded decoded = DecodeAll(*source);
    // Where the cut falls among the pictures depends on the file, so only the bounds are checked:
    // at least one picture, never more than the whole movie's 30.
    EXPECT_GT(decoded.pictures, 0u) << c.length;
    EXPECT_LE(decoded.pictures, 30u) << c.length;
  }
}

TEST(MovieSourceTest, DecodingOnlyTheEnabledStreams) {
  const std::vector<uint8_t> bytes = SampleBytes();
  std::string error;
  auto source = MovieSource::OpenMemory(bytes.data(), bytes.size(), &error);
  ASSERT_NE(source, nullptr) << error;
  // Switched off before the first DecodeNext, so no sound is queued; the full 30 pictures show
  // that skipping sound loses none of them.
  source->EnableAudio(false);
  const Decoded pictures = DecodeAll(*source);
  EXPECT_EQ(pictures.samples, 0u);
  EXPECT_EQ(pictures.pictures, 30u);
}
