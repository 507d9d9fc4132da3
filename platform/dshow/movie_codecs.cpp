// Opening the codec libraries by the names the build found (MOVIE_CODECS_*_SONAME, from the
// versions it was configured against), and taking the movie source's functions from them.
#include "platform/dshow/movie_codecs.h"

#include <dlfcn.h>

#include <optional>

#include "platform/win32/debug_output.h"

namespace {

// A library opened for good: the codecs keep threads and tables of their own, so they are never
// closed again.
void* OpenLibrary(const char* soname, std::string* missing) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) *missing = dlerror();
  return handle;
}

template <typename Function>
bool TakeFunction(void* library, const char* soname, const char* name, Function* slot,
                  std::string* missing) {
  *slot = reinterpret_cast<Function>(dlsym(library, name));
  if (*slot == nullptr) *missing = std::string(name) + " is missing from " + soname;
  return *slot != nullptr;
}

std::optional<MovieCodecs> MovieCodecsLoad(std::string* missing) {
  MovieCodecs codecs;
  void* library = nullptr;
  const char* soname = nullptr;
#define MOVIE_CODECS_LIBRARY(name)        \
  soname = name;                          \
  library = OpenLibrary(soname, missing); \
  if (library == nullptr) return {};
#define MOVIE_CODECS_TAKE(name) \
  if (!TakeFunction(library, soname, #name, &codecs.name, missing)) return {};
  MOVIE_CODECS_LIBRARY(MOVIE_CODECS_AVUTIL_SONAME)
  MOVIE_CODECS_AVUTIL(MOVIE_CODECS_TAKE)
  MOVIE_CODECS_LIBRARY(MOVIE_CODECS_AVCODEC_SONAME)
  MOVIE_CODECS_AVCODEC(MOVIE_CODECS_TAKE)
  MOVIE_CODECS_LIBRARY(MOVIE_CODECS_AVFORMAT_SONAME)
  MOVIE_CODECS_AVFORMAT(MOVIE_CODECS_TAKE)
  MOVIE_CODECS_LIBRARY(MOVIE_CODECS_SWSCALE_SONAME)
  MOVIE_CODECS_SWSCALE(MOVIE_CODECS_TAKE)
  MOVIE_CODECS_LIBRARY(MOVIE_CODECS_SWRESAMPLE_SONAME)
  MOVIE_CODECS_SWRESAMPLE(MOVIE_CODECS_TAKE)
#undef MOVIE_CODECS_TAKE
#undef MOVIE_CODECS_LIBRARY
  // A damaged packet is skipped where it is met; the libraries' own reports of it would be noise.
  codecs.av_log_set_level(AV_LOG_FATAL);
  return codecs;
}

struct Loaded {
  std::optional<MovieCodecs> codecs;
  std::string missing;
};

const Loaded& LoadOnce() {
  static const Loaded loaded = [] {
    Loaded result;
    result.codecs = MovieCodecsLoad(&result.missing);
    if (!result.codecs)
      OutputDebugStringA(("movie codecs not loaded: " + result.missing + "\n").c_str());
    return result;
  }();
  return loaded;
}

}  // namespace

const MovieCodecs* LoadMovieCodecs(std::string* missing) {
  const Loaded& loaded = LoadOnce();
  if (!loaded.codecs) {
    *missing = loaded.missing;
    return nullptr;
  }
  return &*loaded.codecs;
}
