// Splitting a reply into its code, message and pairs; every step stops at the reply's own end.
#include "online/server_reply.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

namespace online {

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

size_t SkipLineEnds(std::string_view text, size_t i) {
  while (i < text.size() && IsLineEnd(text[i])) ++i;
  return i;
}

size_t LineEnd(std::string_view text, size_t i) {
  while (i < text.size() && !IsLineEnd(text[i])) ++i;
  return i;
}

// False when the reply holds no code.
bool Parse(std::string_view reply, Pairs& pairs) {
  // A zero byte ends the text, as it would in the reply buffer.
  reply = reply.substr(0, reply.find('\0'));
  size_t i = reply.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  size_t codeEnd = reply.find(' ', i);
  if (codeEnd == std::string_view::npos) codeEnd = reply.size();
  // The code is the text up to the next space; a code line without a space ends at its line end.
  const size_t codeLineEnd = LineEnd(reply, i);
  const bool hasMessage = codeEnd < codeLineEnd;
  if (!hasMessage) codeEnd = codeLineEnd;
  if (codeEnd == i) return false;
  pairs.emplace_back("result", std::string(reply.substr(i, codeEnd - i)));
  i = codeEnd;
  if (hasMessage) {
    i = SkipLineEnds(reply, i + 1);
    const size_t end = LineEnd(reply, i);
    pairs.emplace_back("message", std::string(reply.substr(i, end - i)));
    i = end;
  }
  while (true) {
    i = SkipLineEnds(reply, i);
    const size_t equals = reply.find('=', i);
    if (equals == std::string_view::npos) return true;
    const std::string key(reply.substr(i, equals - i));
    const size_t valueStart = equals + 1;
    if (valueStart < reply.size() && IsLineEnd(reply[valueStart])) {
      pairs.emplace_back(key, std::string());
      i = valueStart;
      continue;
    }
    // A value that runs to the reply's end is kept, and ends the parse.
    const size_t valueEnd = LineEnd(reply, valueStart);
    pairs.emplace_back(key, std::string(reply.substr(valueStart, valueEnd - valueStart)));
    if (valueEnd >= reply.size()) return true;
    i = valueEnd;
  }
}

}  // namespace

namespace {

// The reply's pairs in a map of the caller's kind; a reply without a code gives the parse error.
template <typename Map>
Map ParseInto(std::string_view reply) {
  Pairs pairs;
  if (!Parse(reply, pairs)) return {{"result", "0"}, {"msg", "parse error."}};
  Map parsed;
  for (auto& [key, value] : pairs) parsed.emplace(std::move(key), std::move(value));
  return parsed;
}

}  // namespace

ServerReply ParseServerReply(std::string_view reply) { return ParseInto<ServerReply>(reply); }

RoomReply ParseRoomReply(std::string_view reply) { return ParseInto<RoomReply>(reply); }

const std::string* FirstValue(const RoomReply& reply, const std::string& key) {
  auto found = reply.lower_bound(key);
  if (found == reply.end() || found->first != key) return nullptr;
  return &found->second;
}

int32_t DecimalOf(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{INT32_MAX} + 1);
  }
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace online
