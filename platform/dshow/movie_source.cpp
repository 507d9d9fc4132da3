// Demuxing and decoding a movie through libavformat, libavcodec, libswscale and libswresample.
// Pictures and sound come out in the formats the device and the mixer take, so nothing above this
// file sees a codec's own layout.
#include "platform/dshow/movie_source.h"

#include <algorithm>
#include <cstring>

#include "platform/dshow/movie_codecs.h"

namespace {

// Both ways of opening a movie build a MovieSource, attach an input to `format_`, and let Finish
// probe the streams and open the decoders. Each DecodeNext call then moves one packet through
// DecodePacket, which fills the shared `frame_` and passes it to TakeVideoFrame or TakeAudioFrame
// to be converted and queued. Picture times come from stream timestamps, while sound times come
// from the count of samples handed out. Once reading stops, Drain empties the decoders and the
// resampler, and Rewind must succeed before more can be decoded.
constexpr int kIoBufferSize = 4096;

std::string AvText(const MovieCodecs& av, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av.av_strerror(code, text, sizeof(text));
  return text;
}

// The stream's time of a timestamp in seconds from the stream's start; `fallback` without one.
double StreamSeconds(const AVStream* stream, int64_t timestamp, double fallback) {
  // With a time base of 1/25 and a start time of 10, timestamp 60 becomes (60 - 10) / 25 = 2.0
  // seconds. A timestamp before the start is raised to 0.
  if (timestamp == AV_NOPTS_VALUE) return fallback;
  if (stream->start_time != AV_NOPTS_VALUE) timestamp -= stream->start_time;
  return std::max(0.0, static_cast<double>(timestamp) * av_q2d(stream->time_base));
}

}  // namespace

// Reading from bytes in memory: every read and seek is kept inside the block.
struct MovieSource::Io {
  const MovieCodecs& av;
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t position = 0;
  AVIOContext* context = nullptr;

  // The buffer is freed through the context, since libavformat may have replaced the one allocated
  // in OpenMemory, and before the context, which does not free it.
  ~Io() {
    if (context == nullptr) return;
    av.av_freep(&context->buffer);
    av.avio_context_free(&context);
  }

  static int Read(void* opaque, uint8_t* buffer, int bytes) {
    auto* io = static_cast<Io*>(opaque);
    // Seek keeps `position` at or below `size`, so this unsigned subtraction cannot wrap. A
    // negative request counts as zero bytes, and a read of nothing is reported as the end of the
    // file, not as 0.
    const size_t left = io->size - io->position;
    const size_t count = std::min(left, static_cast<size_t>(std::max(bytes, 0)));
    if (count == 0) return AVERROR_EOF;
    std::memcpy(buffer, io->data + io->position, count);
    io->position += count;
    return static_cast<int>(count);
  }

  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* io = static_cast<Io*>(opaque);
    const auto size = static_cast<int64_t>(io->size);
    // This asks for the size and must not move the position.
    if ((whence & AVSEEK_SIZE) != 0) return size;
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
      case SEEK_SET: base = 0; break;
      case SEEK_CUR: base = static_cast<int64_t>(io->position); break;
      case SEEK_END: base = size; break;
      default: return -1;
    }
    // The offset is checked against the room on each side before it is added. With 100 bytes and
    // position 40, SEEK_CUR accepts -40 to 60; landing on 100 is allowed, and the next read
    // reports the end. A refused seek leaves the position alone.
    if (offset < -base || offset > size - base) return -1;
    io->position = static_cast<size_t>(base + offset);
    return base + offset;
  }
};

MovieSource::MovieSource(const MovieCodecs& av) : av_(av) {}

// The library calls accept null, so a source that failed halfway through opening is released here
// too. `io_` is a member and goes after this body, so the input's callbacks and data still exist
// while `format_` is closed.
MovieSource::~MovieSource() {
  av_.sws_freeContext(scaler_);
  av_.swr_free(&resampler_);
  av_.av_frame_free(&frame_);
  av_.av_packet_free(&packet_);
  av_.avcodec_free_context(&video_.codec);
  av_.avcodec_free_context(&audio_.codec);
  av_.avformat_close_input(&format_);
}

std::unique_ptr<MovieSource> MovieSource::OpenFile(const std::string& diskPath,
                                                   std::string* error) {
  const MovieCodecs* av = LoadMovieCodecs(error);
  if (av == nullptr) return nullptr;
  std::unique_ptr<MovieSource> source(new MovieSource(*av));
  // The name is a file's name and nothing else: no network or pipe protocol, and no playlist that
  // reaches further than plain files.
  AVDictionary* options = nullptr;
  av->av_dict_set(&options, "protocol_whitelist", "file", 0);
  // The explicit prefix settles the protocol, so a colon in the path is not taken for the end of a
  // protocol name.
  const std::string url = "file:" + diskPath;
  const int rc = av->avformat_open_input(&source->format_, url.c_str(), nullptr, &options);
  // Opening leaves the options it did not use in the dictionary, which the caller has to free
  // whether or not the opening succeeded.
  av->av_dict_free(&options);
  if (rc < 0) {
    *error = AvText(*av, rc);
    return nullptr;
  }
  return Finish(std::move(source), error);
}

std::unique_ptr<MovieSource> MovieSource::OpenMemory(const uint8_t* data, size_t size,
                                                     std::string* error) {
  const MovieCodecs* av = LoadMovieCodecs(error);
  if (av == nullptr) return nullptr;
  std::unique_ptr<MovieSource> source(new MovieSource(*av));
  // The Io lives on the heap because the context keeps its address as the callback argument; that
  // address stays the same when the source's pointer is moved to Finish and to the caller.
  source->io_.reset(new Io{*av, data, size});
  Io& io = *source->io_;
  auto* buffer = static_cast<uint8_t*>(av->av_malloc(kIoBufferSize));
  if (buffer == nullptr) return nullptr;
  io.context = av->avio_alloc_context(buffer, kIoBufferSize, 0, &io, &Io::Read, nullptr, &Io::Seek);
  if (io.context == nullptr) {
    // Until a context exists nothing else owns the buffer. From then on Io's destructor frees it.
    av->av_free(buffer);
    return nullptr;
  }
  source->format_ = av->avformat_alloc_context();
  if (source->format_ == nullptr) return nullptr;
  source->format_->pb = io.context;
  // The flag tells libavformat that the input context belongs to the caller, so closing the format
  // leaves it for Io to free. If opening fails, libavformat frees the format context and nulls
  // `format_`, which makes the destructor's close harmless.
  source->format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  const int rc =
      av->avformat_open_input(&source->format_, nullptr, av->av_find_input_format("avi"), nullptr);
  if (rc < 0) {
    *error = AvText(*av, rc);
    return nullptr;
  }
  return Finish(std::move(source), error);
}

// Takes over the half-open source: a failure returns null and destroys it with everything it
// holds. Packets read while probing are kept by libavformat and come out of av_read_frame later,
// so the start of the movie is not lost.
std::unique_ptr<MovieSource> MovieSource::Finish(std::unique_ptr<MovieSource> source,
                                                 std::string* error) {
  const MovieCodecs& av = source->av_;
  const int rc = av.avformat_find_stream_info(source->format_, nullptr);
  if (rc < 0) {
    *error = AvText(av, rc);
    return nullptr;
  }
  source->frame_ = av.av_frame_alloc();
  source->packet_ = av.av_packet_alloc();
  if (source->frame_ == nullptr || source->packet_ == nullptr) {
    *error = "out of memory";
    return nullptr;
  }
  if (!source->OpenDecoders(error)) return nullptr;
  return source;
}

bool MovieSource::OpenDecoders(std::string* error) {
  if (OpenStream(AVMEDIA_TYPE_VIDEO, &video_)) {
    const AVStream* stream = format_->streams[video_.index];
    width_ = stream->codecpar->width;
    height_ = stream->codecpar->height;
    if (width_ <= 0 || height_ <= 0 || width_ > kMaxMovieSide || height_ > kMaxMovieSide) {
      // An unusable picture size drops just the video. Index -1 makes HasVideo false, and a movie
      // with sound can still open.
      av_.avcodec_free_context(&video_.codec);
      video_.index = -1;
    }
  }
  if (HasVideo()) {
    AVStream* stream = format_->streams[video_.index];
    AVRational sample = av_.av_guess_sample_aspect_ratio(format_, stream, nullptr);
    if (sample.num <= 0 || sample.den <= 0) sample = AVRational{1, 1};
    int num = 1;
    int den = 1;
    // The products are taken in 64 bits and reduced to terms of at most 1 << 20. A 720 x 576
    // picture with a 16:15 sample aspect gives 11520:8640, which becomes 4:3.
    av_.av_reduce(&num, &den, int64_t{width_} * sample.num, int64_t{height_} * sample.den, 1 << 20);
    aspectWidth_ = num > 0 ? num : width_;
    aspectHeight_ = den > 0 ? den : height_;
    const AVRational rate = av_.av_guess_frame_rate(format_, stream, nullptr);
    // The duration is the inverse of the rate: 30000/1001 pictures a second gives about 0.0334 s.
    // The clamp keeps an odd rate from giving nearly zero or very long steps, and an unknown rate
    // leaves the default.
    if (rate.num > 0 && rate.den > 0)
      frameDuration_ = std::clamp(av_q2d(av_inv_q(rate)), 0.001, 1.0);
  }
  OpenStream(AVMEDIA_TYPE_AUDIO, &audio_);
  if (!HasVideo() && !HasAudio()) {
    *error = "no stream that decodes";
    return false;
  }
  videoOn_ = HasVideo();
  audioOn_ = HasAudio();
  return true;
}

// `stream` is written after the decoder has opened, so a failure leaves its index at -1 and its
// codec null, which is how HasVideo and HasAudio tell that a stream is absent.
bool MovieSource::OpenStream(int type, Stream* stream) {
  const AVCodec* decoder = nullptr;
  const int index =
      av_.av_find_best_stream(format_, static_cast<AVMediaType>(type), -1, -1, &decoder, 0);
  if (index < 0 || decoder == nullptr) return false;
  AVCodecContext* codec = av_.avcodec_alloc_context3(decoder);
  if (codec == nullptr) return false;
  const AVStream* avStream = format_->streams[index];
  if (av_.avcodec_parameters_to_context(codec, avStream->codecpar) < 0) {
    av_.avcodec_free_context(&codec);
    return false;
  }
  // The decoder needs the packets' time base to interpret their timestamps, and has to be told
  // before it opens.
  codec->pkt_timebase = avStream->time_base;
  if (av_.avcodec_open2(codec, decoder, nullptr) < 0) {
    av_.avcodec_free_context(&codec);
    return false;
  }
  stream->index = index;
  stream->codec = codec;
  return true;
}

// True means that a packet was read, not that something was queued: the packet may belong to a
// skipped stream, or the decoder may need more input first.
bool MovieSource::DecodeNext(std::deque<VideoFrame>* video, std::deque<AudioChunk>* audio) {
  if (ended_) return false;
  if (av_.av_read_frame(format_, packet_) < 0) {
    Drain(video, audio);
    ended_ = true;
    return false;
  }
  if (videoOn_ && packet_->stream_index == video_.index) {
    DecodePacket(&video_, packet_, video, audio);
  } else if (audioOn_ && packet_->stream_index == audio_.index) {
    DecodePacket(&audio_, packet_, video, audio);
  }
  // av_read_frame hands over a reference with each packet, so it is dropped here for skipped
  // packets as well.
  av_.av_packet_unref(packet_);
  return true;
}

// A packet the decoder refuses is skipped: one damaged packet costs a picture, not the movie.
void MovieSource::DecodePacket(Stream* stream, const AVPacket* packet,
                               std::deque<VideoFrame>* video, std::deque<AudioChunk>* audio) {
  const int sent = av_.avcodec_send_packet(stream->codec, packet);
  if (sent < 0 && sent != AVERROR(EAGAIN)) return;
  // One packet may yield no frame or several, so frames are taken until the decoder wants more
  // input or reports its end. A null packet, as Drain sends, starts the release of what the
  // decoder still holds.
  while (av_.avcodec_receive_frame(stream->codec, frame_) >= 0) {
    if (stream == &video_) {
      TakeVideoFrame(video);
    } else {
      TakeAudioFrame(audio);
    }
    av_.av_frame_unref(frame_);
  }
}

void MovieSource::TakeVideoFrame(std::deque<VideoFrame>* video) {
  const int width = frame_->width;
  const int height = frame_->height;
  // The size is checked again for each frame, because it can change in mid-stream and differ from
  // the one OpenDecoders accepted.
  if (width <= 0 || height <= 0 || width > kMaxMovieSide || height > kMaxMovieSide) return;
  // The scaler is reused while size and format stay the same and replaced otherwise, so the
  // returned pointer has to be stored. Input and output sizes are equal: only the pixel format
  // changes.
  scaler_ = av_.sws_getCachedContext(scaler_, width, height,
                                     static_cast<AVPixelFormat>(frame_->format), width, height,
                                     AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (scaler_ == nullptr) return;
  VideoFrame out;
  out.image.width = width;
  out.image.height = height;
  out.image.bgra.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  uint8_t* planes[4] = {out.image.bgra.data(), nullptr, nullptr, nullptr};
  int strides[4] = {width * 4, 0, 0, 0};
  if (av_.sws_scale(scaler_, frame_->data, frame_->linesize, 0, height, planes, strides) != height)
    return;
  out.time =
      StreamSeconds(format_->streams[video_.index], frame_->best_effort_timestamp, nextVideoTime_);
  // This predicts the time of a following picture that has no timestamp: after one at 1.00 s with
  // a duration of 0.04 s, it gets 1.04 s.
  nextVideoTime_ = out.time + frameDuration_;
  video->push_back(std::move(out));
}

bool MovieSource::SetUpResampler() {
  const int channels = frame_->ch_layout.nb_channels;
  if (channels <= 0 || frame_->sample_rate <= 0 || frame_->format < 0) return false;
  if (resampler_ != nullptr && resamplerRate_ == frame_->sample_rate &&
      resamplerFormat_ == frame_->format && resamplerChannels_ == channels) {
    return true;
  }
  av_.swr_free(&resampler_);
  AVChannelLayout input{};
  // A frame may give a channel count without saying which speakers they are; the usual layout for
  // that count is then assumed, as it is when the copy fails.
  if (frame_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC ||
      av_.av_channel_layout_copy(&input, &frame_->ch_layout) < 0) {
    av_.av_channel_layout_default(&input, channels);
  }
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  int rc = av_.swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_S16, kMovieSampleRate,
                                   &input, static_cast<AVSampleFormat>(frame_->format),
                                   frame_->sample_rate, 0, nullptr);
  // The resampler has its own copy of the layout by now, so the local one is released on success
  // and failure alike.
  av_.av_channel_layout_uninit(&input);
  if (rc >= 0) rc = av_.swr_init(resampler_);
  if (rc < 0) {
    // With the pointer null again, the next audio frame tries to build a resampler afresh.
    av_.swr_free(&resampler_);
    return false;
  }
  resamplerRate_ = frame_->sample_rate;
  resamplerFormat_ = frame_->format;
  resamplerChannels_ = channels;
  return true;
}

void MovieSource::TakeAudioFrame(std::deque<AudioChunk>* audio) {
  if (frame_->nb_samples <= 0 || !SetUpResampler()) return;
  // This is an upper bound per channel, including samples still held from earlier frames. The
  // vector is sized for two interleaved channels and cut to what was really written: 1024 samples
  // at 48 kHz become about 941.
  const int room = av_.swr_get_out_samples(resampler_, frame_->nb_samples);
  if (room <= 0) return;
  AudioChunk chunk;
  chunk.samples.resize(static_cast<size_t>(room) * 2);
  uint8_t* out[1] = {reinterpret_cast<uint8_t*>(chunk.samples.data())};
  const int got =
      av_.swr_convert(resampler_, out, room, const_cast<const uint8_t**>(frame_->extended_data),
                      frame_->nb_samples);
  if (got <= 0) return;
  chunk.samples.resize(static_cast<size_t>(got) * 2);
  // `samplesOut_` counts samples per channel, so 88200 of them put this chunk at 2.0 s. It is
  // raised after the time is taken, which makes chunks follow each other without gaps.
  chunk.time = static_cast<double>(samplesOut_) / kMovieSampleRate;
  samplesOut_ += got;
  audio->push_back(std::move(chunk));
}

// The decoders hold the last pictures and samples until told that no packet follows.
void MovieSource::Drain(std::deque<VideoFrame>* video, std::deque<AudioChunk>* audio) {
  // The decoders are emptied first, because the last audio frames still pass through the
  // resampler, whose own remainder is fetched below.
  if (videoOn_) DecodePacket(&video_, nullptr, video, audio);
  if (audioOn_) DecodePacket(&audio_, nullptr, video, audio);
  if (resampler_ == nullptr) return;
  const int room = av_.swr_get_out_samples(resampler_, 0);
  if (room <= 0) return;
  AudioChunk chunk;
  chunk.samples.resize(static_cast<size_t>(room) * 2);
  uint8_t* out[1] = {reinterpret_cast<uint8_t*>(chunk.samples.data())};
  // A null input makes the resampler give out the samples it was holding back.
  const int got = av_.swr_convert(resampler_, out, room, nullptr, 0);
  if (got <= 0) return;
  chunk.samples.resize(static_cast<size_t>(got) * 2);
  chunk.time = static_cast<double>(samplesOut_) / kMovieSampleRate;
  samplesOut_ += got;
  audio->push_back(std::move(chunk));
}

bool MovieSource::Rewind() {
  // Stream -1 means that the position is in the library's general time units, and the backward
  // flag permits a key frame at or before it. If the seek fails, the counters and `ended_` stay as
  // they were.
  if (av_.av_seek_frame(format_, -1, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
  // Flushing discards frames from before the seek and lets a drained decoder accept packets again.
  if (video_.codec != nullptr) av_.avcodec_flush_buffers(video_.codec);
  if (audio_.codec != nullptr) av_.avcodec_flush_buffers(audio_.codec);
  // Dropping the resampler keeps leftover sound from the old position out of the new start; the
  // next audio frame makes another.
  av_.swr_free(&resampler_);
  resamplerRate_ = 0;
  resamplerFormat_ = -1;
  resamplerChannels_ = 0;
  samplesOut_ = 0;
  nextVideoTime_ = 0.0;
  ended_ = false;
  return true;
}
