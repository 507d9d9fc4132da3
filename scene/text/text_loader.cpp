// The shared scene text reader: tokens, comments, classes, arguments and error lines.
#include "scene/text/text_loader.h"

#include <strings.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "core/log.h"
#include "core/whole_file.h"
#include "platform/text/cp932.h"

namespace {

// The log keeps at most this many bytes of a line before its line end.
constexpr size_t kLogLineLimit = 4091;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text cut to at most `limit` bytes without splitting a double-byte character.
void CutAtCharacter(std::string& text, size_t limit) {
  size_t end = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t step =
        IsDBCSLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    if (i + step > limit) break;
    i += step;
    end = i;
  }
  text.resize(end);
}

}  // namespace

CTextLoader::CTextLoader(const char* readerName) : readerName_(readerName) {}

CTextLoader::~CTextLoader() = default;

void CTextLoader::PrintMessage(const char* message) { LogPrintf("%s", message); }

const char* CTextLoader::GetDelimiters() const { return ", \t\r\n"; }

bool CTextLoader::IsComment(const char* token) const { return token[0] == '/' && token[1] == '/'; }

bool CTextLoader::IsKeyword(const char* token) const { return token[0] == '@'; }

bool CTextLoader::IsInteger(const char* token) const {
  return IsDigit(token[0]) || token[0] == '+' || token[0] == '-';
}

bool CTextLoader::IsNumber(const char* token) const { return IsInteger(token) || token[0] == '.'; }

bool CTextLoader::Load(const char* path) {
  if (path == nullptr) return false;
  uint32_t size = 0;
  const FileBlock data = ReadWholeFile(0, path, &size);
  if (!data || size == 0) return false;
  return LoadImage(path, data.get(), size);
}

bool CTextLoader::LoadImage(const char* path, const void* data, size_t size) {
  if (data == nullptr || size == 0) return false;
  bool result = false;
  try {
    filePath_ = path != nullptr ? path : "";
    ParseText(data, size);
    BeginParse();
    result = Parse(token_);
  } catch (const std::bad_alloc&) {
    result = false;  // a text too big for memory reads as no text
  }
  std::vector<char>().swap(working_);
  workingStart_ = nullptr;
  token_ = nullptr;
  scan_ = nullptr;
  return result;
}

void CTextLoader::ParseText(const void* data, size_t size) {
  working_.assign(size + 2, '\0');
  std::memcpy(working_.data(), data, size);
}

void CTextLoader::BeginParse() {
  pristine_ = working_;
  pushedBack_ = 0;
  workingStart_ = working_.data();
  token_ = NextToken(workingStart_, GetDelimiters());
  SkipComments();
}

char* CTextLoader::NextToken(char* text, const char* delimiters) {
  if (text != nullptr) scan_ = text;
  char* position = scan_;
  if (position == nullptr || *position == '\0') return nullptr;
  while (*position != '\0' && std::strchr(delimiters, *position) != nullptr) {
    position = const_cast<char*>(CharNextA(position));
  }
  if (*position == '\0') {
    scan_ = nullptr;
    return nullptr;
  }
  // Every scan below stops at a zero byte at the latest, and the working text ends in two of them:
  // the token's end is at most the first, the saved position at most the second.
  char* token = position;
  char* end = position;
  if (*position == '"') {
    // No escape; an opening quote without a closing one runs to the end of the text.
    token = end = position + 1;
    while (*end != '\0' && *end != '"') ++end;
  } else {
    // The delimiters are all below 0x40, so none is ever the trail byte of a character.
    while (*end != '\0' && std::strchr(delimiters, *end) == nullptr) ++end;
  }
  *end = '\0';
  scan_ = end + 1;
  return token;
}

const char* CTextLoader::ReadToken() {
  if (pushedBack_ != 0) {
    pushedBack_ = 0;
    return token_;
  }
  token_ = NextToken(nullptr, GetDelimiters());
  SkipComments();
  return token_;
}

void CTextLoader::SkipComments() {
  const size_t size = pristine_.size() - 2;
  while (token_ != nullptr && IsComment(token_)) {
    size_t i = static_cast<size_t>(token_ - workingStart_);
    while (i < size && pristine_[i] != '\r' && pristine_[i] != '\n') ++i;
    if (i >= size) {
      // The comment's line is the last: the text ends here, for every later read too.
      token_ = nullptr;
      scan_ = nullptr;
      return;
    }
    const size_t next = pristine_[i] == '\r' && pristine_[i + 1] == '\n' ? i + 2 : i + 1;
    token_ = NextToken(workingStart_ + next, GetDelimiters());
  }
}

int CTextLoader::LineOfCurrentToken() const {
  const size_t size = pristine_.size() >= 2 ? pristine_.size() - 2 : 0;
  const size_t end = token_ != nullptr ? static_cast<size_t>(token_ - workingStart_) : size;
  long long line = 1;
  for (size_t i = 0; i < end; ++i) {
    if (pristine_[i] == '\r') {
      ++line;
      if (i + 1 < end && pristine_[i + 1] == '\n') ++i;
    } else if (pristine_[i] == '\n') {
      ++line;
    }
  }
  return line > INT_MAX ? INT_MAX : static_cast<int>(line);
}

bool CTextLoader::ReportError(const char* message, const char* token) {
  char prefix[8192];
  std::snprintf(prefix, sizeof prefix, "%s: error: file(%s): line(%d): ", readerName_.c_str(),
                filePath_.c_str(), LineOfCurrentToken());
  std::string line = prefix;
  const std::string_view text = message;
  const size_t mark = text.find("%s");
  if (mark == std::string_view::npos) {
    line += text;
  } else {
    // The token is data: it fills the one "%s" and is never read as a format.
    line += text.substr(0, mark);
    line += token != nullptr ? std::string_view(token, strnlen(token, kLogLineLimit + 1)) : "null";
    line += text.substr(mark + 2);
  }
  CutAtCharacter(line, kLogLineLimit);
  PrintMessage(line.c_str());
  return false;
}

bool CTextLoader::ReadInteger(const char* message, int32_t* value) {
  const char* token = ReadToken();
  if (token == nullptr || !IsInteger(token)) return ReportError(message, token);
  *value = IntegerValue(token);
  return true;
}

bool CTextLoader::ReadNumber(const char* message, float* value) {
  const char* token = ReadToken();
  if (token == nullptr || !IsNumber(token) || !NumberValue(token, value)) {
    return ReportError(message, token);
  }
  return true;
}

bool CTextLoader::ReadName(const char* message, std::string* value) {
  const char* token = ReadToken();
  if (token == nullptr || IsKeyword(token)) return ReportError(message, token);
  *value = token;
  return true;
}

CTextLoader::Optional CTextLoader::ReadOptionalInteger(const char* message, int32_t* value) {
  const char* token = ReadToken();
  if (token == nullptr) return Optional::kAbsent;
  if (IsKeyword(token)) {
    PushBack();
    return Optional::kAbsent;
  }
  if (!IsInteger(token)) {
    ReportError(message, token);
    return Optional::kFailed;
  }
  *value = IntegerValue(token);
  return Optional::kRead;
}

CTextLoader::Optional CTextLoader::ReadOptionalNumber(const char* message, float* value) {
  const char* token = ReadToken();
  if (token == nullptr) return Optional::kAbsent;
  if (IsKeyword(token)) {
    PushBack();
    return Optional::kAbsent;
  }
  if (!IsNumber(token) || !NumberValue(token, value)) {
    ReportError(message, token);
    return Optional::kFailed;
  }
  return Optional::kRead;
}

int32_t CTextLoader::IntegerValue(const char* token) {
  const char* p = token;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  // Digits beyond the 32-bit range hold the value at its limit.
  long long value = 0;
  for (; IsDigit(*p); ++p) {
    value = value * 10 + (*p - '0');
    if (value > 1LL + INT_MAX) value = 1LL + INT_MAX;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int32_t>(value);
}

bool CTextLoader::NumberValue(const char* token, float* value) {
  const char* p = token;
  std::string prefix;
  if (*p == '+' || *p == '-') prefix += *p++;
  size_t digits = 0;
  for (; IsDigit(*p); ++p, ++digits) prefix += *p;
  if (*p == '.') {
    prefix += *p++;
    for (; IsDigit(*p); ++p, ++digits) prefix += *p;
  }
  if (digits == 0) {
    // The words of infinity and NaN read as those values, which no field may hold.
    if (strncasecmp(p, "inf", 3) == 0 || strncasecmp(p, "nan", 3) == 0) return false;
    *value = 0.0f;
    return true;
  }
  if (*p == 'e' || *p == 'E') {
    const char* exponent = p + 1;
    if (*exponent == '+' || *exponent == '-') ++exponent;
    if (IsDigit(*exponent)) {
      for (; p < exponent; ++p) prefix += *p;
      for (; IsDigit(*p); ++p) prefix += *p;
    }
  }
  const double number = std::strtod(prefix.c_str(), nullptr);
  if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) return false;
  *value = static_cast<float>(number);
  return true;
}
