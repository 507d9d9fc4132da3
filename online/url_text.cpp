// Query texts and the Base64 form that can stand in a query (escaped, broken into lines).
#include "online/url_text.h"

#include "services/online.h"

namespace online {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The Base64 characters of the bytes, unpadded: six bits at a time, the last group filled with zeros.
std::string Base64Characters(std::span<const uint8_t> bytes) {
  std::string out;
  uint32_t bits = 0;
  int held = 0;
  for (uint8_t byte : bytes) {
    bits = (bits << 8) | byte;
    held += 8;
    while (held >= 6) {
      held -= 6;
      out += kAlphabet[(bits >> held) & 0x3F];
    }
  }
  if (held > 0) out += kAlphabet[(bits << (6 - held)) & 0x3F];
  return out;
}

}  // namespace

std::string BuildFormQuery(std::span<const std::pair<std::string_view, std::string_view>> entries) {
  std::string query;
  for (const auto& [name, value] : entries) {
    if (!query.empty()) query += '&';
    query += UrlEncodeText(name);
    query += '=';
    query += UrlEncodeText(value);
  }
  return query;
}

std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string characters = Base64Characters(bytes);
  while (characters.size() % 4 != 0) characters += '=';
  std::string out;
  for (size_t i = 0; i < characters.size(); ++i) {
    if (i > 0 && i % 76 == 0) out += "\r\n";
    const char c = characters[i];
    if (c == '+')
      out += "%2b";
    else if (c == '/')
      out += "%2f";
    else
      out += c;
  }
  return out;
}

}  // namespace online
