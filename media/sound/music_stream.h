// The samples of a music piece read in playing order for its ring buffer: the current file, then the
// loop file after it, with the piece's mode deciding what follows the last sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/fs/file.h"

// Music play modes.
inline constexpr int kMusicOnce = 0;
inline constexpr int kMusicLoop = 1;
inline constexpr int kMusicIntroAndLoop = 2;

// A WAVE file's PCM size in whole frames, bounded by the bytes the file holds, and where its samples
// begin; 0 when the file is missing or not a WAVE file.
struct MusicFileSize {
  uint32_t size = 0;
  uint32_t dataOffset = 0;
  uint16_t blockAlign = 0;
};
MusicFileSize SizeMusicFile(const std::string& path);

class MusicStream {
 public:
  // Opens the file with `consumed` of its `size` bytes already in the buffer. False when it does not open.
  bool Open(const std::string& path, const MusicFileSize& size, uint32_t consumed, int mode,
            uint8_t silence);
  // The loop file that follows the current one once it ends (the introduction-and-loop mode).
  bool OpenLoop(const std::string& path, const MusicFileSize& size);
  // Writes exactly n bytes: the next samples, then what the mode puts after the last one.
  void Fill(uint8_t* out, uint32_t n);

 private:
  // Reads up to n bytes of the current file; the count is what it held.
  uint32_t Read(uint8_t* out, uint32_t n);
  // The current file has ended: silence from now on, back to its first sample, or on to the loop file.
  void AfterEnd();

  std::unique_ptr<platform::File> current_ = std::make_unique<platform::File>();
  std::unique_ptr<platform::File> loop_ = std::make_unique<platform::File>();
  MusicFileSize size_;
  MusicFileSize loopSize_;
  uint32_t consumed_ = 0;
  int mode_ = kMusicOnce;
  uint8_t silence_ = 0;
  bool ended_ = false;
  bool readSinceRestart_ = true;
};
