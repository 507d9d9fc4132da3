// Opening libcurl by the soname the build read from the library it found (CURL_LIBRARY_SONAME),
// and taking the requests' functions from it.
#include "platform/wininet/curl_library.h"

#include <dlfcn.h>

#include <optional>
#include <string>

#include "platform/win32/debug_output.h"

namespace {

// Opened for good: the library keeps global state that is never torn down.
std::optional<CurlLibrary> Load(std::string* missing) {
  void* library = dlopen(CURL_LIBRARY_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    *missing = dlerror();
    return {};
  }
  CurlLibrary curl;
#define CURL_LIBRARY_TAKE(name)                                                     \
  curl.name = reinterpret_cast<decltype(curl.name)>(dlsym(library, "curl_" #name)); \
  if (curl.name == nullptr) {                                                       \
    *missing = "curl_" #name " is missing from " CURL_LIBRARY_SONAME;               \
    return {};                                                                      \
  }
  CURL_LIBRARY_FUNCTIONS(CURL_LIBRARY_TAKE)
#undef CURL_LIBRARY_TAKE
  curl.global_init(CURL_GLOBAL_DEFAULT);
  return curl;
}

}  // namespace

const CurlLibrary* LoadCurl() {
  static const std::optional<CurlLibrary> loaded = [] {
    std::string missing;
    std::optional<CurlLibrary> curl = Load(&missing);
    if (!curl) OutputDebugStringA(("internet library not loaded: " + missing + "\n").c_str());
    return curl;
  }();
  return loaded ? &*loaded : nullptr;
}
