// Whole sound files decoded for the sound library: the format is told by the first bytes (MPEG audio
// after an optional ID3v2 tag, "Ogg", else a WAVE file), every decoder bounded by the bytes read.
#include "media/sound/sound_decode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

#include "core/log.h"
#include "core/whole_file.h"
#include "platform/dsound/decode/mp3_decoder.h"
#include "platform/dsound/decode/ogg_decoder.h"
#include "platform/dsound/decode/wav_reader.h"

namespace {

// Added to the wanted length when a read is limited, so that the WAVE header does not use up room
// meant for samples.
constexpr uint32_t kHeaderBytes = 44;

// Codes 1 to 21 index the table and a few higher ones go through the switch. Any other code still
// yields a printable string, so callers can pass the result straight to %s.
const char* ConversionErrorText(uint32_t code) {
  static const char* const kLow[] = {
      "unspecified error.",         "device ID out of range.",
      "driver failed enable.",      "device already allocated.",
      "device handle is invalid.",  "no device driver present.",
      "memory allocation error.",   "function isn't supported.",
      "error value out of range.",  "invalid flag passed.",
      "invalid parameter passed.",  "handle being used.",
      "specified alias not found.", "bad registry database.",
      "registry key not found.",    "registry read error.",
      "registry write error.",      "registry delete error.",
      "registry value not found.",  "driver does not call DriverCallback.",
      "more data to be returned."};
  // The table starts at code 1: code 1 reads kLow[0] and code 21 reads kLow[20], its last entry.
  // Code 0 goes on to "unknown error." This bound must change together with the table.
  if (code >= 1 && code <= 21) return kLow[code - 1];
  switch (code) {
    case 512: return "The requested operation cannot be performed.";
    case 513: return "busy.";
    case 514: return "The stream header specified in pash is currently not prepared.";
    case 515:
      return "The user chose the Cancel button or the Close command on the System menu to close "
             "the dialog box.";
    default: return "unknown error.";
  }
}

const char* OggErrorText(int code) {
  switch (code) {
    case -134: return "Vorbis version mismatch.";
    case -133: return "Invalid Vorbis bitstream header.";
    case -132: return "Bitstream does not contain any Vorbis data.";
    case -129: return "Internal logic fault; indicates a bug or heap/stack corruption.";
    case -128: return "A read from media returned an error.";
    default: return "";
  }
}

// The bytes of an ID3v2 tag at the start: the synchsafe size plus its 10-byte header, skipped only
// when the file holds that many.
size_t Id3v2Size(std::span<const uint8_t> bytes) {
  if (bytes.size() < 10 || std::memcmp(bytes.data(), "ID3", 3) != 0) return 0;
  // Each size byte carries seven bits: 0, 0, 2, 1 gives 2 * 128 + 1 = 257, and the function
  // returns 267 with the header.
  const size_t size = (size_t{bytes[6] & 0x7Fu} << 21) | (size_t{bytes[7] & 0x7Fu} << 14) |
                      (size_t{bytes[8] & 0x7Fu} << 7) | size_t{bytes[9] & 0x7Fu};
  // Staying within the file keeps the caller's subspan in range. A tag that claims more gives 0,
  // which leaves "ID3" in front, so the file matches neither MPEG nor Ogg and goes to the WAVE
  // reader.
  return size + 10 <= bytes.size() ? size + 10 : 0;
}

// An MPEG audio frame starts with eleven set bits: 0xFF, then a byte of 0xE0 or above.
bool IsMpegAudio(std::span<const uint8_t> bytes) {
  return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] > 0xDF;
}

bool IsOgg(std::span<const uint8_t> bytes) {
  return bytes.size() >= 3 && std::memcmp(bytes.data(), "Ogg", 3) == 0;
}

uint8_t SilenceOf(const WAVEFORMATEX& format) { return format.wBitsPerSample == 8 ? 0x80 : 0; }

bool DecodeMpeg(const char* fileName, std::span<const uint8_t> bytes, size_t limit,
                WAVEFORMATEX* format, std::vector<uint8_t>* pcm) {
  uint32_t error = 0;
  if (DecodeMp3(bytes, limit, format, pcm, &error)) return true;
  // A failure that leaves the code at 0 is logged too, as "unknown error."; DecodeVorbis stays
  // quiet in that case.
  LogPrintf("%s:ACM Error(%s): %s", "dslib", fileName, ConversionErrorText(error));
  return false;
}

bool DecodeVorbis(const char* fileName, std::span<const uint8_t> bytes, size_t limit,
                  WAVEFORMATEX* format, std::vector<uint8_t>* pcm) {
  int error = 0;
  if (DecodeOgg(bytes, limit, format, pcm, &error)) return true;
  if (error != 0) LogPrintf("%s:Ogg/Vorbis Error(%s): %s", "dslib", fileName, OggErrorText(error));
  return false;
}

// Sizing an Ogg stream needs its last page, so the whole file is read, but nothing is decoded.
uint32_t SizeVorbis(const char* fileName, WAVEFORMATEX* format) {
  uint32_t read = 0;
  const FileBlock file = ReadWholeFile(0, fileName, &read);
  if (!file) return 0;
  uint64_t size = 0;
  int error = 0;
  // Filled locally so that the caller's format stays as it was when sizing fails.
  WAVEFORMATEX sized{};
  if (!SizeOgg(std::span<const uint8_t>(file.get(), read), &sized, &size, &error)) {
    if (error != 0)
      LogPrintf("%s:Ogg/Vorbis Error(%s): %s", "dslib", fileName, OggErrorText(error));
    return 0;
  }
  *format = sized;
  // Held at the 32-bit maximum: 5,000,000,000 bytes would otherwise wrap to 705,032,704.
  return static_cast<uint32_t>(std::min<uint64_t>(size, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

void ApplyGain(const WAVEFORMATEX& format, std::vector<uint8_t>* pcm, float gain) {
  if (gain == 1.0f || format.wFormatTag != WAVE_FORMAT_PCM) return;
  if (format.wBitsPerSample == 16) {
    // Samples are copied in and out because the byte buffer is not an array of int16_t. An odd
    // last byte is left alone.
    for (size_t i = 0; i + 1 < pcm->size(); i += 2) {
      int16_t sample;
      std::memcpy(&sample, pcm->data() + i, 2);
      // The clamp has to come before the cast, since converting an out-of-range float is
      // undefined: 20000 at gain 2 becomes 40000 and is held at 32767.
      const float scaled = std::clamp(static_cast<float>(sample) * gain, -32768.0f, 32767.0f);
      sample = static_cast<int16_t>(scaled);
      std::memcpy(pcm->data() + i, &sample, 2);
    }
    return;
  }
  if (format.wBitsPerSample != 8) return;
  // 8-bit PCM is unsigned with its silence at 128: the gain scales the distance from it.
  for (uint8_t& byte : *pcm) {
    // Byte 200 at gain 2 lies 72 above silence, scales to 144, is held at 127 and is stored as
    // 255.
    const float scaled = std::clamp((static_cast<float>(byte) - 128.0f) * gain, -128.0f, 127.0f);
    byte = static_cast<uint8_t>(static_cast<int>(scaled) + 128);
  }
}

uint32_t DecodeSoundFile(const char* fileName, WAVEFORMATEX* format, std::vector<uint8_t>* pcm,
                         uint32_t length, float gain) {
  uint32_t limit = 0;
  if (!pcm || length != 0) {
    // A length too near the 32-bit maximum would wrap when the header is added, so it falls back
    // to 0, which reads the whole file. Sizing with no length reads 44 bytes.
    limit =
        length <= std::numeric_limits<uint32_t>::max() - kHeaderBytes ? length + kHeaderBytes : 0;
  }
  uint32_t read = 0;
  const FileBlock file = ReadWholeFile(limit, fileName, &read);
  if (!file) return 0;
  std::span<const uint8_t> bytes(file.get(), read);

  const std::span<const uint8_t> audio = bytes.subspan(Id3v2Size(bytes));
  const size_t decodeLimit = length != 0 ? length : std::numeric_limits<size_t>::max();
  WAVEFORMATEX decoded{};
  // Decoding goes into locals, so a failed decode leaves the caller's format and buffer untouched.
  std::vector<uint8_t> samples;
  if (IsMpegAudio(audio)) {
    if (!DecodeMpeg(fileName, audio, decodeLimit, &decoded, &samples)) return 0;
  } else if (IsOgg(audio)) {
    // Only the first 44 bytes were read for sizing, so SizeVorbis reads the file again in full.
    if (!pcm && length == 0) return SizeVorbis(fileName, format);
    if (!DecodeVorbis(fileName, audio, decodeLimit, &decoded, &samples)) return 0;
  } else if (!pcm) {
    // Sizing only: the header's own count.
    WavHeader header{};
    if (!ReadWavHeader(bytes, &header)) return 0;
    *format = header.format;
    return header.dataSize;
  } else if (!DecodeWav(bytes, &decoded, &samples)) {
    return 0;
  }

  // This runs before the empty test, so a decode that gave no samples still yields `length` bytes
  // of silence. The gain applied afterwards leaves the padding as silence.
  if (length != 0) samples.resize(length, SilenceOf(decoded));
  if (samples.empty()) return 0;
  ApplyGain(decoded, &samples, gain);
  *format = decoded;
  // Taken before the move, which empties `samples`.
  const auto size = static_cast<uint32_t>(samples.size());
  if (pcm) *pcm = std::move(samples);
  return size;
}
