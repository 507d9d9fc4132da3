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

// Key=value lines from `i` on. A line ending right after "=" has an empty value; text without "="
// ends the parse, and so does the reply's end after the last value.
void ReadPairs(char* reply, size_t i, size_t length, LoginReply& out) {
  while (out.count < kMaxLoginReplyPairs) {
    i = Find(reply, i, length, [](char c) { return !IsLineEnd(c); });
    const size_t equals = Find(reply, i, length, [](char c) { return c == '='; });
    if (equals >= length) return;
    reply[equals] = '\0';
    LoginReplyPair& pair = out.pairs[out.count++];
    pair.key = reply + i;
    const size_t valueStart = equals + 1;
    if (valueStart < length && IsLineEnd(reply[valueStart])) {
      pair.value = reply + equals;  // the zero just written: an empty text
      i = valueStart;
      continue;
    }
    const size_t valueEnd = Find(reply, valueStart, length, IsLineEnd);
    pair.value = reply + valueStart;
    if (valueEnd >= length) return;  // the value runs to the reply's own terminator
    reply[valueEnd] = '\0';
    i = valueEnd + 1;
  }
}

}  // namespace

int32_t SplitLoginReply(char* reply, size_t length, LoginReply& out) {
  out = LoginReply{};
  if (!reply) return out.code;
  length = strnlen(reply, length);
  reply[length] = '\0';  // the terminator's place: no text runs past the given length
  size_t i = Find(reply, 0, length, [](char c) { return c != ' '; });
  if (i >= length) return out.code;
  const size_t tokenEnd = Find(reply, i, length, [](char c) { return c == ' ' || IsLineEnd(c); });
  out.code = ReadCode(reply + i, tokenEnd - i);
  i = tokenEnd;
  // A first line without a space after the code has no message.
  if (i < length && reply[i] == ' ') {
    reply[i++] = '\0';
    i = Find(reply, i, length, [](char c) { return !IsLineEnd(c); });
    const size_t messageEnd = Find(reply, i, length, IsLineEnd);
    out.message = reply + i;
    if (messageEnd >= length) return out.code;
    reply[messageEnd] = '\0';
    i = messageEnd + 1;
  }
  ReadPairs(reply, i, length, out);
  return out.code;
}
