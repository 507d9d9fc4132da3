// libcurl, opened at the first internet request rather than at program start: mapping it and the
// TLS, Kerberos and LDAP libraries it pulls in cost every start-up time, and a run that stays
// offline never needs them. Its header still gives the types; the functions come from here.
#pragma once

#include <curl/curl.h>

// Every function the requests call, without its "curl_" prefix (the header makes macros of some
// of the full names).
// clang-format off
#define CURL_LIBRARY_FUNCTIONS(X)                                                                 \
  X(global_init) X(free) X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo)              \
  X(easy_pause) X(multi_init) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle)         \
  X(multi_perform) X(multi_poll) X(multi_info_read) X(slist_append) X(slist_free_all) X(url)      \
  X(url_cleanup) X(url_get) X(url_set)
// clang-format on

struct CurlLibrary {
#define CURL_LIBRARY_MEMBER(name) decltype(&::curl_##name) name = nullptr;
  CURL_LIBRARY_FUNCTIONS(CURL_LIBRARY_MEMBER)
#undef CURL_LIBRARY_MEMBER
};

// The table, loaded (and the library's global set-up done) on the first call from any thread. Null
// when the library or a function cannot be loaded; that is logged once.
const CurlLibrary* LoadCurl();
