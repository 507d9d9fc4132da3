/*
 * Reads the update server's text reply and judges the addresses and file names it holds, without
 * any network or disk access. A reply is a code token followed by key=value lines: UpdateReplyCode
 * reads the token, and ReadUpdateOffer steps over it and works through the lines with KeyOf and
 * Take. Nothing is shared between calls, but UrlFileName returns a view into its argument, which
 * must outlive it.
 */
#include "online/update_reply.h"

#include <strings.h>
#include <array>
#include <cctype>
#include <cstdio>
#include <string>

#include "platform/wininet/wininet.h"

namespace online {

namespace {

// The order must match kKeyNames, because KeyOf casts an index of that table to a Key. kNone comes
// last and has no name there.
enum class Key { kName, kMajor, kMinor, kRevision, kFile, kExec, kNone };

constexpr std::array<std::string_view, 6> kKeyNames = {"name",     "major", "minor",
                                                       "revision", "file",  "exec"};

bool IsSeparator(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// The first key whose name starts the line decides, even when "=" does not follow it.
Key KeyOf(std::string_view line, std::string_view* value) {
  for (size_t k = 0; k < kKeyNames.size(); ++k) {
    const std::string_view name = kKeyNames[k];
    // The length is tested first, as the view has no terminator to stop the comparison at its end.
    if (line.size() < name.size() || strncasecmp(line.data(), name.data(), name.size()) != 0)
      continue;
    // A line "names=x" starts with "name" but goes on with 's', so it is ignored. `value` is left
    // untouched on this path.
    if (line.size() == name.size() || line[name.size()] != '=') return Key::kNone;
    *value = line.substr(name.size() + 1);
    return static_cast<Key>(k);
  }
  return Key::kNone;
}

// The decimal value of a text as C's atoi reads it, kept to 16 bits as the reply's numbers are.
uint16_t Number16(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  // Arithmetic wraps at 65536: "65537" gives 1 and "-1" gives 65535. Text without digits gives 0.
  uint16_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = static_cast<uint16_t>(value * 10 + (text[i] - '0'));
  return negative ? static_cast<uint16_t>(-value) : value;
}

// Repeated keys differ: the first name and exec win, even when empty, the last number wins, and
// every file is added in order, duplicates included.
void Take(UpdateOffer& offer, Key key, std::string_view value) {
  switch (key) {
    case Key::kName:
      if (!offer.hasName) offer.name = value;
      offer.hasName = true;
      break;
    case Key::kMajor: offer.major = Number16(value); break;
    case Key::kMinor: offer.minor = Number16(value); break;
    case Key::kRevision: offer.revision = Number16(value); break;
    case Key::kFile: offer.files.emplace_back(value); break;
    case Key::kExec:
      if (!offer.hasExec) offer.exec = value;
      offer.hasExec = true;
      break;
    case Key::kNone: break;
  }
}

// Where a request to an address goes, as the request itself reads the address: its scheme, host
// and port (the scheme's own when none is written). A user or password in front of the host is
// refused: it is how an address shows one host at its start and reaches another.
struct Server {
  std::string scheme;
  std::string host;
  INTERNET_PORT port = 0;
};

bool CrackServer(std::string_view url, Server* server) {
  char scheme[16] = {};
  char host[256] = {};
  char user[256] = {};
  char password[256] = {};
  URL_COMPONENTSA parts{};
  parts.dwStructSize = sizeof(parts);
  parts.lpszScheme = scheme;
  // Each length goes in as the size of its buffer, which tells the call to copy that part out.
  parts.dwSchemeLength = sizeof(scheme);
  parts.lpszHostName = host;
  parts.dwHostNameLength = sizeof(host);
  parts.lpszUserName = user;
  parts.dwUserNameLength = sizeof(user);
  parts.lpszPassword = password;
  parts.dwPasswordLength = sizeof(password);
  const std::string text(url);
  // A zero byte inside the view would make the C call judge a shorter address than the one given,
  // so such an address is refused.
  if (text.find('\0') != std::string::npos || !InternetCrackUrlA(text.c_str(), 0, 0, &parts))
    return false;
  if (parts.nScheme == INTERNET_SCHEME_UNKNOWN || *host == 0 || *user != 0 || *password != 0)
    return false;
  *server = {scheme, host, parts.nPort};
  return true;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  // Equal sizes are required first, so the comparison stays within both strings.
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Where the code's token ends, or npos when there is none.
size_t TokenEnd(std::string_view reply, size_t* start) {
  // For " 1\r\n" the token starts at 1 and ends at 2. `start` is written only when a token exists.
  size_t i = 0;
  while (i < reply.size() && IsSeparator(reply[i])) ++i;
  if (i == reply.size()) return std::string_view::npos;
  *start = i;
  while (i < reply.size() && !IsSeparator(reply[i])) ++i;
  return i;
}

}  // namespace

int32_t UpdateReplyCode(std::string_view reply) {
  size_t start = 0;
  const size_t end = TokenEnd(reply, &start);
  // A blank reply gives -1, while a token without digits, such as "abc", gives 0.
  if (end == std::string_view::npos) return -1;
  const std::string_view token = reply.substr(start, end - start);
  int32_t code = 0;
  size_t i = token.starts_with('-') || token.starts_with('+') ? 1 : 0;
  // Stopping at 100000 keeps the value far from overflow: "1234567" is read as 123456, and no code
  // exceeds 999999. Characters after the digits are ignored.
  for (; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])) && code < 100000;
       ++i)
    code = code * 10 + (token[i] - '0');
  return token.starts_with('-') ? -code : code;
}

UpdateOffer ReadUpdateOffer(std::string_view reply) {
  UpdateOffer offer;
  size_t start = 0;
  size_t at = TokenEnd(reply, &start);
  if (at == std::string_view::npos) return offer;
  // Only one separator is skipped. After "1\r\n" the next line therefore starts at the '\n' and is
  // empty, which KeyOf answers with kNone.
  if (at < reply.size()) ++at;  // the separator after the code
  while (at < reply.size()) {
    size_t end = reply.find('\n', at);
    // The last line counts even without a newline.
    if (end == std::string_view::npos) end = reply.size();
    std::string_view line = reply.substr(at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::string_view value;
    Take(offer, KeyOf(line, &value), value);
    at = end + 1;
  }
  return offer;
}

std::string UpdateReleaseTitle(const UpdateOffer& offer) {
  // Revision 1 gives 'a' and 2 gives 'b', so version 1, 5, 2 reads " ver.1.05b". Revision 0 leaves
  // a space at the end.
  const char letter = offer.revision == 0 ? ' ' : static_cast<char>(96 + offer.revision);
  char numbers[32];
  std::snprintf(numbers, sizeof(numbers), " ver.%d.%02d%c", offer.major, offer.minor, letter);
  return offer.name + numbers;
}

std::string_view UrlFileName(std::string_view url) {
  // An address ending in a slash gives an empty name, which IsUpdateFileName refuses.
  const size_t slash = url.rfind('/');
  return slash == std::string_view::npos ? url : url.substr(slash + 1);
}

// Ports are compared after parsing, so an https address without a port matches one that writes
// 443. Either address failing to parse counts as a different server.
bool IsOnSameServer(std::string_view url, std::string_view base) {
  Server file;
  Server server;
  return CrackServer(url, &file) && CrackServer(base, &server) &&
         EqualIgnoringCase(file.scheme, server.scheme) &&
         EqualIgnoringCase(file.host, server.host) && file.port == server.port;
}

bool IsUpdateFileName(std::string_view name) {
  // Refusing a leading dot rules out "." and "..".
  if (name.empty() || name.front() == '.') return false;
  for (const char c : name) {
    // Fixed ASCII ranges do not depend on the locale. Slashes, backslashes and colons fail the
    // test, so the name stays a single path component when it is appended to the folder.
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!plain && c != '.' && c != '_' && c != '-') return false;
  }
  return true;
}

}  // namespace online
