// Arbitrary bytes as an AVI movie: opening, reading packets, turning frames into pictures and
// 44.1 kHz sound, and going back to the start must stay inside the bytes and the buffers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dshow/movie_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto source = MovieSource::OpenMemory(data, size, &error);
  if (!source) return 0;
  std::deque<VideoFrame> video;
  std::deque<AudioChunk> audio;
  for (int pass = 0; pass < 2; ++pass) {
    for (int packets = 0; packets < 256 && source->DecodeNext(&video, &audio); ++packets) {
      video.clear();
      audio.clear();
    }
    if (!source->Rewind()) break;
  }
  return 0;
}
