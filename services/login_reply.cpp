// The login reply: a code, a message line and key=value lines, split in place inside the
// caller's buffer without reading past the bytes it holds.
#include <climits>
#include <cstring>

#include "services/online.h"

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The token as a decimal number: an optional sign, then digits up to the first other character;
// 0 without digits, held within 32 bits.
int32_t ReadCode(const char* token, size_t length) {
  size_t i = 0;
  bool negative = false;
  if (i < length && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
  long long value = 0;
  for (; i < length && token[i] >= '0' && token[i] <= '9'; ++i) {
    value = value * 10 + (token[i] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int32_t>(value);
}

size_t Find(const char* text, size_t from, size_t length, bool (*match)(char)) {
  while (from < length && !match(text[from])) ++from;
  return from;
}

// Key=value lines from `i` on, each cut at its line end. A line ending right after "=" has an empty
// value; a line without "=" is no pair and is passed over.
void ReadPairs(char* reply, size_t i, size_t length, LoginReply& out) {
  while (i < length && out.count < kMaxLoginReplyPairs) {
    const size_t lineEnd = Find(reply, i, length, IsLineEnd);
    const size_t equals = Find(reply, i, lineEnd, [](char c) { return c == '='; });
    reply[lineEnd] = '\0';
    if (equals < lineEnd) {
      reply[equals] = '\0';
      out.pairs[out.count++] = LoginReplyPair{reply + i, reply + equals + 1};
    }
    i = lineEnd + 1;
  }
}

}  // namespace

int32_t SplitLoginReply(char* reply, size_t length, LoginReply& out) {
  out = LoginReply{};
  if (!reply) return out.code;
  length = strnlen(reply, length);
  reply[length] = '\0';  // the terminator's place: no text runs past the given length
  const size_t i = Find(reply, 0, length, [](char c) { return c != ' '; });
  if (i >= length) return out.code;
  // The first line: the code, then after a space the message up to the line's end. A line that
  // ends after the code has an empty message; the lines after it hold the pairs.
  const size_t lineEnd = Find(reply, i, length, IsLineEnd);
  const size_t tokenEnd = Find(reply, i, lineEnd, [](char c) { return c == ' '; });
  out.code = ReadCode(reply + i, tokenEnd - i);
  if (tokenEnd < lineEnd) out.message = reply + tokenEnd + 1;
  reply[tokenEnd] = '\0';
  reply[lineEnd] = '\0';
  ReadPairs(reply, lineEnd + 1, length, out);
  return out.code;
}
