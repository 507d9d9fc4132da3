// The codec libraries the movie source calls, opened at the first movie rather than at program
// start: mapping them and the libraries they pull in was most of the loader's work at start-up,
// and only a movie needs them. Their headers still give the types; the functions come from here.
#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Every function the movie source calls, by the library it comes from, in the order they load.
// clang-format off
#define MOVIE_CODECS_AVUTIL(X)                                                                    \
  X(av_strerror) X(av_log_set_level) X(av_malloc) X(av_free) X(av_freep) X(av_dict_set)          \
  X(av_dict_free) X(av_frame_alloc) X(av_frame_free) X(av_frame_unref) X(av_reduce)               \
  X(av_channel_layout_copy) X(av_channel_layout_default) X(av_channel_layout_uninit)
#define MOVIE_CODECS_AVCODEC(X)                                                                   \
  X(av_packet_alloc) X(av_packet_free) X(av_packet_unref) X(avcodec_alloc_context3)               \
  X(avcodec_free_context) X(avcodec_parameters_to_context) X(avcodec_open2)                       \
  X(avcodec_send_packet) X(avcodec_receive_frame) X(avcodec_flush_buffers)
#define MOVIE_CODECS_AVFORMAT(X)                                                                  \
  X(avio_alloc_context) X(avio_context_free) X(avformat_alloc_context) X(avformat_open_input)     \
  X(avformat_close_input) X(avformat_find_stream_info) X(av_find_input_format)                    \
  X(av_find_best_stream) X(av_guess_sample_aspect_ratio) X(av_guess_frame_rate) X(av_read_frame)  \
  X(av_seek_frame)
#define MOVIE_CODECS_SWSCALE(X)                                                                   \
  X(sws_getCachedContext) X(sws_scale) X(sws_freeContext)
#define MOVIE_CODECS_SWRESAMPLE(X)                                                                \
  X(swr_alloc_set_opts2) X(swr_init) X(swr_free) X(swr_get_out_samples) X(swr_convert)
// clang-format on

struct MovieCodecs {
#define MOVIE_CODECS_MEMBER(name) decltype(&::name) name = nullptr;
  MOVIE_CODECS_AVUTIL(MOVIE_CODECS_MEMBER)
  MOVIE_CODECS_AVCODEC(MOVIE_CODECS_MEMBER)
  MOVIE_CODECS_AVFORMAT(MOVIE_CODECS_MEMBER)
  MOVIE_CODECS_SWSCALE(MOVIE_CODECS_MEMBER)
  MOVIE_CODECS_SWRESAMPLE(MOVIE_CODECS_MEMBER)
#undef MOVIE_CODECS_MEMBER
};

// The table, loaded on the first call from any thread. Null when a library or a function cannot be
// loaded, with what was missing in `missing`; that is logged once, and every later call answers the
// same.
const MovieCodecs* LoadMovieCodecs(std::string* missing);
