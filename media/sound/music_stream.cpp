// Music files are WAVE files streamed from their first sample; the end of the file leads to silence
// (once), back to its first sample (loop) or on to the loop file (introduction and loop).
#include "media/sound/music_stream.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dsound/decode/wav_reader.h"

namespace {
// Enough for the chunks a WAVE file puts before its samples.
constexpr uint32_t kHeaderProbe = 4096;
}  // namespace

MusicFileSize SizeMusicFile(const std::string& path) {
  platform::File file;
  if (!file.Open(path, platform::File::Access::Read, platform::File::Disposition::OpenExisting))
    return {};
  std::vector<uint8_t> head(kHeaderProbe);
  uint32_t got = 0;
  if (!file.Read(head.data(), kHeaderProbe, &got)) return {};
  head.resize(got);
  WavHeader header{};
  if (!ReadWavHeader(head, &header)) return {};
  const int64_t bytes = file.Size();
  if (bytes < 0 || static_cast<uint64_t>(bytes) < header.dataOffset) return {};
  // The declared size is believed only as far as the file holds it, in whole frames.
  const uint64_t held =
      std::min<uint64_t>(header.dataSize, static_cast<uint64_t>(bytes) - header.dataOffset);
  const uint16_t align = header.format.nBlockAlign;
  MusicFileSize size;
  size.size = static_cast<uint32_t>(held - held % align);
  size.dataOffset = static_cast<uint32_t>(header.dataOffset);
  size.blockAlign = align;
  return size;
}

bool MusicStream::Open(const std::string& path, const MusicFileSize& size, uint32_t consumed,
                       int mode, uint8_t silence) {
  size_ = size;
  consumed_ = std::min(consumed, size.size);
  mode_ = mode;
  silence_ = silence;
  if (!current_->Open(path, platform::File::Access::Read, platform::File::Disposition::OpenExisting,
                      platform::File::Hint::Sequential)) {
    return false;
  }
  return current_->Seek(int64_t{size.dataOffset} + consumed_, platform::File::From::Begin);
}

bool MusicStream::OpenLoop(const std::string& path, const MusicFileSize& size) {
  loopSize_ = size;
  return loop_->Open(path, platform::File::Access::Read, platform::File::Disposition::OpenExisting,
                     platform::File::Hint::Sequential);
}

uint32_t MusicStream::Read(uint8_t* out, uint32_t n) {
  uint32_t total = 0;
  while (total < n) {
    uint32_t got = 0;
    if (!current_->Read(out + total, n - total, &got) || got == 0) break;
    total += got;
  }
  if (total > 0) readSinceRestart_ = true;
  return total;
}

void MusicStream::AfterEnd() {
  consumed_ = 0;
  // A file that gave nothing since it was last started would only give nothing again.
  if (mode_ == kMusicOnce || !readSinceRestart_) {
    ended_ = true;
    return;
  }
  if (mode_ == kMusicIntroAndLoop && loop_->IsOpen()) {
    std::swap(current_, loop_);
    loop_->Close();
    size_ = loopSize_;
  }
  // Without a loop file the introduction repeats: the buffer never plays samples it already played.
  readSinceRestart_ = false;
  if (!current_->Seek(size_.dataOffset, platform::File::From::Begin)) ended_ = true;
}

void MusicStream::Fill(uint8_t* out, uint32_t n) {
  while (n > 0) {
    if (ended_) {
      std::memset(out, silence_, n);
      return;
    }
    const uint32_t left = size_.size - consumed_;
    const uint32_t want = std::min(n, left);
    const uint32_t got = Read(out, want);
    out += got;
    n -= got;
    consumed_ += got;
    // A file shorter than its size ends where its bytes end.
    if (got < want || consumed_ >= size_.size) AfterEnd();
  }
}
