// The tokens of a model file's body, read from either its text or its binary form, so that one
// parser serves both. Keywords of the binary form come out as the names the text form spells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/d3d9/d3d9_types.h"

namespace platform::xfile {

enum class TokenKind : uint8_t {
  kEnd,
  kError,
  kName,
  kString,
  kInteger,
  kFloat,
  kGuid,
  kOBrace,
  kCBrace,
  kOParen,
  kCParen,
  kOBracket,
  kCBracket,
  kOAngle,
  kCAngle,
  kDot,
  kComma,
  kSemicolon,
};

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::string text;     // a name or a string's bytes
  int64_t integer = 0;  // an integer, read as written (a binary integer is unsigned 32-bit)
  double real = 0.0;    // a float
  GUID guid{};
};

class XLexer {
 public:
  // doubles: the binary form's float lists hold 8-byte floats.
  XLexer(const uint8_t* data, size_t size, bool binary, bool doubles);

  const Token& Peek();
  Token Next();
  // Bytes not read yet: a bound for any count the file gives.
  size_t Remaining() const { return size_ - pos_; }
  const std::string& Error() const { return error_; }

 private:
  Token Lex();
  Token LexText();
  Token LexBinary();
  Token LexListElement();
  Token LexTextNumber();
  Token LexTextName();
  Token LexTextString();
  Token LexTextGuid();
  void SkipTextSpace();
  Token Fail(const char* why);
  bool ReadU16(uint16_t* v);
  bool ReadU32(uint32_t* v);
  bool ReadBytes(size_t n, std::string* out);

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool binary_;
  bool doubles_;
  // Elements of a binary integer or float list still to hand out.
  uint32_t listLeft_ = 0;
  bool listIsFloat_ = false;
  bool peeked_ = false;
  Token peek_;
  std::string error_;
};

}  // namespace platform::xfile
