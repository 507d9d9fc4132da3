// The update server's answer to the version query: a code, then "key=value" lines naming the new
// release and the files that make it up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace online {

inline constexpr int32_t kUpdateAvailable = 101;

// What one reply offers. Of "name" and "exec" the first line counts, of the version numbers the
// last; "file" lines are kept in the order they came.
struct UpdateOffer {
  std::string name;
  uint16_t major = 0;
  uint16_t minor = 0;
  uint16_t revision = 0;
  std::vector<std::string> files;
  std::string exec;
  bool hasName = false;
  bool hasExec = false;
};

// The reply's first token (up to a space, CR or LF) as a decimal number; -1 when the reply has no
// token at all.
int32_t UpdateReplyCode(std::string_view reply);

// The key lines after the code. A line is taken when it starts with a key (in the order name,
// major, minor, revision, file, exec, ignoring case) followed at once by "="; a CR ending the line
// is not part of its value.
UpdateOffer ReadUpdateOffer(std::string_view reply);

// "%s ver.%d.%02d%c": the name, major, minor and the revision's letter (a blank for 0, "a" for 1).
std::string UpdateReleaseTitle(const UpdateOffer& offer);

// The part of an address after its last "/".
std::string_view UrlFileName(std::string_view url);

// Whether a request to an address reaches the same server as one to `base`: the same scheme, host
// and port as the request's own address parser reads them (the host compared ignoring case, a port
// left out being the scheme's). An address that names a user or password, or that the parser
// refuses, lies on none.
bool IsOnSameServer(std::string_view url, std::string_view base);

// A name an update file may take in the update folder: letters, digits, ".", "_" and "-" only,
// not empty and not starting with ".".
bool IsUpdateFileName(std::string_view name);

}  // namespace online
