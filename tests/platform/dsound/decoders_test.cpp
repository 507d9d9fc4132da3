// The sound decoders: WAVE files canonical and with extra chunks, cut to the bytes they hold;
// MPEG audio with its tags; Ogg Vorbis made by the test; and the refusals of broken input.
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dsound/decode/mp3_decoder.h"
#include "platform/dsound/decode/ogg_decoder.h"
#include "platform/dsound/decode/wav_reader.h"

namespace {

// Copies exactly four characters, without the terminator, so the tag must be at least four long.
void Put(std::vector<uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }
// Lowest byte first, as RIFF stores numbers: 22050, or 0x5622, becomes 22 56 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// A WAVE file of 16-bit stereo at 22050 Hz; `extra` adds an odd-sized chunk before the samples.
std::vector<uint8_t> Wave(const std::vector<uint8_t>& samples, uint32_t declared,
                          bool extra = false) {
  std::vector<uint8_t> out;
  Put(out, "RIFF");
  // The RIFF size stays 0 and the files are still expected to decode, so the reader must not rely
  // on this field.
  Put32(out, 0);
  Put(out, "WAVE");
  Put(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, 2);
  Put32(out, 22050);
  // Four bytes a frame, two channels of two bytes each, give 88200 bytes a second. The block align
  // written next has to agree with this.
  Put32(out, 22050 * 4);
  Put16(out, 4);
  Put16(out, 16);
  if (extra) {
    Put(out, "LIST");
    // The size counts the three letters but not the zero after them, which pads the chunk to an
    // even length. A reader that ignores the padding looks for the next chunk one byte too early,
    // at 47 instead of 48.
    Put32(out, 3);
    out.insert(out.end(), {'a', 'b', 'c', 0});
  }
  Put(out, "data");
  // The declared size is independent of the samples that follow, which lets the tests claim more
  // or less than the file holds.
  Put32(out, declared);
  out.insert(out.end(), samples.begin(), samples.end());
  return out;
}

TEST(WavReader, ReadsCanonicalAndChunkedFilesCutToTheBytesHeld) {
  const std::vector<uint8_t> samples{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    size_t offset;
    size_t size;
  };
  // The samples start at 44: 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk
  // header. The extra chunk adds 12. The size is the smaller of declared and held bytes, cut to
  // whole four-byte frames: ten held bytes give 8, six declared bytes give 4.
  const Case cases[] = {
      {"canonical", Wave(samples, 8), 44, 8},
      {"extra chunk", Wave(samples, 8, true), 56, 8},
      {"data size beyond the file", Wave(samples, 0x7FFFFFFF), 44, 8},
      {"part of a frame", Wave(samples, 6), 44, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WAVEFORMATEX format{};
    std::vector<uint8_t> pcm;
    ASSERT_TRUE(DecodeWav(c.file, &format, &pcm));
    EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(format.nChannels, 2);
    EXPECT_EQ(format.nSamplesPerSec, 22050u);
    EXPECT_EQ(format.nAvgBytesPerSec, 88200u);
    EXPECT_EQ(pcm,
              std::vector<uint8_t>(c.file.begin() + c.offset, c.file.begin() + c.offset + c.size));
  }
  // The header alone, as a caller sizing a long file reads it: the declared size comes back.
  WavHeader header{};
  const std::vector<uint8_t> file = Wave(samples, 1000000);
  // Unlike DecodeWav, the header reader does not cut the size to the bytes it was given.
  ASSERT_TRUE(ReadWavHeader(std::span(file).first(44), &header));
  EXPECT_EQ(header.dataOffset, 44u);
  EXPECT_EQ(header.dataSize, 1000000u);
}

TEST(WavReader, RefusesWhatIsNotPlayablePcmWithoutTouchingTheOutputs) {
  const std::vector<uint8_t> good = Wave({1, 2, 3, 4}, 4);
  // Changes one byte in a copy of the good file, so each such case has a single fault. The format
  // chunk's fields start at offset 20: tag at 20, channels at 22, block align at 32, bits at 34.
  auto with = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> file = good;
    file[at] = value;
    return file;
  };
  std::vector<uint8_t> noFormat;
  Put(noFormat, "RIFF");
  Put32(noFormat, 0);
  Put(noFormat, "WAVE");
  Put(noFormat, "data");
  Put32(noFormat, 4);
  Put32(noFormat, 0);
  std::vector<uint8_t> hugeChunk = Wave({1, 2, 3, 4}, 4, true);
  // Offset 40 is the low byte of the LIST size, turning 3 into 255 in a file of 60 bytes.
  hugeChunk[40] = 0xFF;  // the LIST chunk claims more than the file holds
  const std::vector<std::vector<uint8_t>> bad = {
      {},           std::vector<uint8_t>(good.begin(), good.begin() + 30),
      with(0, 'X'),  // not RIFF
      with(8, 'X'),  // not WAVE
      with(20, 3),   // not PCM
      with(22, 0),   // no channels
      with(32, 3),   // block align disagrees
      with(34, 24),  // 24-bit
      Wave({}, 4),   // no whole frame
      noFormat,     hugeChunk,
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    WAVEFORMATEX format{};
    // Values no decode of these files would produce, so any write to the outputs before the
    // refusal shows.
    format.nChannels = 77;
    std::vector<uint8_t> pcm{9};
    EXPECT_FALSE(DecodeWav(bad[i], &format, &pcm)) << i;
    EXPECT_EQ(format.nChannels, 77) << i;
    EXPECT_EQ(pcm, std::vector<uint8_t>{9}) << i;
  }
}

// MPEG-1 layer 3, 128 kbit/s, 44.1 kHz, mono: 417-byte frames whose zero side information
// decodes to 1152 silent samples each.
std::vector<uint8_t> SilentMp3(int frames) {
  std::vector<uint8_t> out;
  for (int i = 0; i < frames; ++i) {
    const size_t at = out.size();
    // 144 * 128000 / 44100 is 417.96, and a frame without the padding slot drops the fraction.
    out.resize(at + 417, 0);
    out[at] = 0xFF;
    out[at + 1] = 0xFB;
    out[at + 2] = 0x90;
    out[at + 3] = 0xC0;
  }
  return out;
}

TEST(Mp3Decoder, DecodesFramesBetweenTagsToSixteenBitPcm) {
  // The tag's size of 20 leaves out its own ten-byte header, so the frames start at offset 30.
  std::vector<uint8_t> file = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 20};
  file.resize(30, 0);
  const std::vector<uint8_t> frames = SilentMp3(20);
  file.insert(file.end(), frames.begin(), frames.end());
  // The older kind of tag: a fixed 128 bytes at the end of the file, which must not be decoded as
  // sound.
  std::vector<uint8_t> tag(128, ' ');
  std::memcpy(tag.data(), "TAG", 3);
  file.insert(file.end(), tag.begin(), tag.end());

  WAVEFORMATEX format{};
  std::vector<uint8_t> pcm;
  uint32_t error = 0;
  ASSERT_TRUE(DecodeMp3(file, SIZE_MAX, &format, &pcm, &error));
  EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(format.nChannels, 1);
  EXPECT_EQ(format.nSamplesPerSec, 44100u);
  EXPECT_EQ(format.wBitsPerSample, 16);
  EXPECT_EQ(format.nAvgBytesPerSec, 88200u);
  // One frame of the twenty may go missing in decoding, but no more. A frame is 1152 samples of
  // two bytes.
  EXPECT_GE(pcm.size(), 19u * 1152 * 2);
  EXPECT_LE(pcm.size(), 20u * 1152 * 2);
  EXPECT_EQ(pcm.size() % 2, 0u);

  // The limit is in bytes and is cut to whole samples, so 1001 gives 1000. The buffer still holds
  // the first decode, so the exact size also shows that it is replaced, not appended to.
  ASSERT_TRUE(DecodeMp3(file, 1001, &format, &pcm, &error));
  EXPECT_EQ(pcm.size(), 1000u);
}

TEST(Mp3Decoder, RefusesDataWithoutFrames) {
  std::vector<uint8_t> reserved = SilentMp3(4);
  for (size_t at = 2; at < reserved.size(); at += 417) reserved[at] = 0x9C;  // reserved rate index
  // Empty input, bytes without a frame sync, and frames whose headers are invalid.
  const std::vector<std::vector<uint8_t>> bad = {{}, std::vector<uint8_t>(5000, 0x55), reserved};
  for (const auto& data : bad) {
    WAVEFORMATEX format{};
    std::vector<uint8_t> pcm{9};
    uint32_t error = 0;
    EXPECT_FALSE(DecodeMp3(data, SIZE_MAX, &format, &pcm, &error));
    EXPECT_EQ(error, kConvertNotPossible);
    EXPECT_EQ(pcm, std::vector<uint8_t>{9});
  }
}

// Half a second of a 441 Hz tone at half scale, encoded as Ogg Vorbis.
std::vector<uint8_t> OggTone(int channels, long rate) {
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, channels, rate, 0.4f);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  std::vector<uint8_t> out;
  ogg_page page;
  auto drain = [&](bool flush) {
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
      out.insert(out.end(), page.header, page.header + page.header_len);
      out.insert(out.end(), page.body, page.body + page.body_len);
    }
  };
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushed so that the three header packets end their page and the audio starts on a fresh one,
  // as Vorbis in Ogg requires.
  drain(true);
  const int frames = static_cast<int>(rate / 2);
  float** buffer = vorbis_analysis_buffer(&dsp, frames);
  for (int i = 0; i < frames; ++i) {
    // The encoder takes floats between -1 and 1 in a separate array for each channel, not
    // interleaved.
    for (int c = 0; c < channels; ++c) buffer[c][i] = 0.5f * std::sin(2 * M_PI * 441 * i / rate);
  }
  vorbis_analysis_wrote(&dsp, frames);
  // Zero frames mark the end of the stream. Without this the encoder keeps waiting for more input
  // and the last blocks never come out.
  vorbis_analysis_wrote(&dsp, 0);
  ogg_packet packet;
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    // With no packet passed, the block goes through the bitrate manager, which hands out the
    // finished packets in the inner loop.
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet)) ogg_stream_packetin(&stream, &packet);
  }
  drain(true);
  ogg_stream_clear(&stream);
  // Cleared in reverse order of setup, since the block refers to the dsp state and that to the
  // info.
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

TEST(OggDecoder, DecodesATone) {
  const std::vector<uint8_t> file = OggTone(2, 22050);
  WAVEFORMATEX format{};
  std::vector<uint8_t> pcm;
  int error = 1;
  ASSERT_TRUE(DecodeOgg(file, SIZE_MAX, &format, &pcm, &error));
  EXPECT_EQ(format.nChannels, 2);
  EXPECT_EQ(format.nSamplesPerSec, 22050u);
  EXPECT_EQ(format.nBlockAlign, 4);
  // Half a second at 22050 Hz is 11025 frames of four bytes, with no encoder padding left at the
  // end.
  EXPECT_EQ(pcm.size(), 11025u * 4);
  int16_t peak = 0;
  for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
    int16_t sample;
    std::memcpy(&sample, &pcm[i], 2);
    peak = std::max<int16_t>(peak, sample);
  }
  // Half of full scale is about 16384. The coding is lossy, so the peak only has to come near it.
  EXPECT_NEAR(peak, 16384, 1500);

  // 4002 is cut to whole stereo frames of four bytes.
  ASSERT_TRUE(DecodeOgg(file, 4002, &format, &pcm, &error));
  EXPECT_EQ(pcm.size(), 4000u);
}

TEST(OggDecoder, ReportsTheOpenErrorOfBrokenStreams) {
  std::vector<uint8_t> truncated = OggTone(1, 44100);
  // Sixty bytes hold the first header page but not the setup header, so the stream cannot be
  // opened.
  truncated.resize(60);
  // A page's opening mark followed by zeros, with no Vorbis header behind it.
  std::vector<uint8_t> notVorbis = {'O', 'g', 'g', 'S'};
  notVorbis.resize(200, 0);
  const std::vector<std::vector<uint8_t>> bad = {
      {}, truncated, notVorbis, std::vector<uint8_t>(300, 'x')};
  for (size_t i = 0; i < bad.size(); ++i) {
    WAVEFORMATEX format{};
    std::vector<uint8_t> pcm{9};
    // Starts at 0 so that the negative code checked below must come from the decoder.
    int error = 0;
    EXPECT_FALSE(DecodeOgg(bad[i], SIZE_MAX, &format, &pcm, &error)) << i;
    EXPECT_LT(error, 0) << i;
    EXPECT_EQ(pcm, std::vector<uint8_t>{9}) << i;
  }
}

}  // namespace
