// A movie file opened through libavformat (loaded at the first movie): its first video and audio streams, decoded on demand into
// BGRA pictures and 44.1 kHz 16-bit stereo samples with their times in seconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/dshow/dshow.h"

struct MovieCodecs;

// One decoded picture and the time it is due.
struct VideoFrame {
  double time = 0.0;
  VideoImage image;
};

// Sound in the mixer's format (interleaved stereo, 44.1 kHz), starting at `time`.
struct AudioChunk {
  double time = 0.0;
  std::vector<int16_t> samples;
};

inline constexpr int kMovieSampleRate = 44100;
// Pictures beyond this in either direction are refused: no movie of the game comes near it.
inline constexpr int kMaxMovieSide = 4096;

class MovieSource {
 public:
  ~MovieSource();
  MovieSource(const MovieSource&) = delete;
  MovieSource& operator=(const MovieSource&) = delete;

  // Opens a file on disk (only as a plain file: no other protocol is followed). Null, with the reason
  // in `error`, when it cannot be read or has no stream that decodes, or the codec libraries cannot
  // be loaded.
  static std::unique_ptr<MovieSource> OpenFile(const std::string& diskPath, std::string* error);
  // Opens bytes held in memory as an AVI file; the bytes must outlive the source.
  static std::unique_ptr<MovieSource> OpenMemory(const uint8_t* data, size_t size,
                                                 std::string* error);

  bool HasVideo() const { return video_.index >= 0; }
  bool HasAudio() const { return audio_.index >= 0; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // The display aspect ratio (pixel size times the sample aspect ratio), reduced.
  int32_t AspectWidth() const { return aspectWidth_; }
  int32_t AspectHeight() const { return aspectHeight_; }
  // The time one picture stays (from the stream's frame rate; 1/25 s when unknown).
  double FrameDuration() const { return frameDuration_; }

  // Which streams are decoded; the others' packets are skipped.
  void EnableVideo(bool on) { videoOn_ = on && HasVideo(); }
  void EnableAudio(bool on) { audioOn_ = on && HasAudio(); }

  // Reads one packet and appends what it decodes to the queues. At the end of the file the decoders
  // are drained and false is returned from then on; a read error ends the file as well.
  bool DecodeNext(std::deque<VideoFrame>* video, std::deque<AudioChunk>* audio);
  // Back to the start; false when the file cannot seek.
  bool Rewind();

 private:
  struct Stream {
    int index = -1;
    struct AVCodecContext* codec = nullptr;
  };
  struct Io;

  explicit MovieSource(const MovieCodecs& av);
  static std::unique_ptr<MovieSource> Finish(std::unique_ptr<MovieSource> source,
                                             std::string* error);
  bool OpenDecoders(std::string* error);
  bool OpenStream(int type, Stream* stream);
  void DecodePacket(Stream* stream, const struct AVPacket* packet, std::deque<VideoFrame>* video,
                    std::deque<AudioChunk>* audio);
  void TakeVideoFrame(std::deque<VideoFrame>* video);
  void TakeAudioFrame(std::deque<AudioChunk>* audio);
  bool SetUpResampler();
  void Drain(std::deque<VideoFrame>* video, std::deque<AudioChunk>* audio);

  const MovieCodecs& av_;
  struct AVFormatContext* format_ = nullptr;
  std::unique_ptr<Io> io_;
  Stream video_;
  Stream audio_;
  bool videoOn_ = false;
  bool audioOn_ = false;
  bool ended_ = false;
  struct AVFrame* frame_ = nullptr;
  struct AVPacket* packet_ = nullptr;
  struct SwsContext* scaler_ = nullptr;
  struct SwrContext* resampler_ = nullptr;
  // What the resampler was made for, so that a change of format mid-stream makes a new one.
  int resamplerRate_ = 0;
  int resamplerFormat_ = -1;
  int resamplerChannels_ = 0;
  int64_t samplesOut_ = 0;  // samples handed out since the start: the next chunk's time
  double nextVideoTime_ = 0.0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t aspectWidth_ = 1;
  int32_t aspectHeight_ = 1;
  double frameDuration_ = 0.04;
};
