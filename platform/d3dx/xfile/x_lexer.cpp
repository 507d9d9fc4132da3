// The tokens of a model file's body in text or binary form; every length and count is checked
// against the bytes that are left before anything is read.
#include "platform/d3dx/xfile/x_lexer.h"

#include <charconv>
#include <cstring>

#include "platform/d3dx/xfile/x_file.h"

namespace platform::xfile {
namespace {

// Token numbers of the binary form.
enum : uint16_t {
  // These values stand in the file as 16-bit numbers. 10 to 20 must stay unbroken and in this
  // order, because PunctuationKind turns them into a table index.
  kBinName = 1,
  kBinString = 2,
  kBinInteger = 3,
  kBinGuid = 5,
  kBinIntegerList = 6,
  kBinFloatList = 7,
  kBinOBrace = 10,
  kBinCBrace = 11,
  kBinOParen = 12,
  kBinCParen = 13,
  kBinOBracket = 14,
  kBinCBracket = 15,
  kBinOAngle = 16,
  kBinCAngle = 17,
  kBinDot = 18,
  kBinComma = 19,
  kBinSemicolon = 20,
  kBinTemplate = 31,
  kBinWord = 40,
  kBinDword = 41,
  kBinFloat = 42,
  kBinDouble = 43,
  kBinChar = 44,
  kBinUchar = 45,
  kBinSword = 46,
  kBinSdword = 47,
  kBinVoid = 48,
  kBinLpstr = 49,
  kBinUnicode = 50,
  kBinCstring = 51,
  kBinArray = 52,
};

// Null means the number is no keyword, which sends LexBinary on to the tokens that carry a
// payload. The spellings have to match those the parser compares with, since a keyword reaches it
// as an ordinary name.
const char* KeywordName(uint16_t token) {
  switch (token) {
    case kBinTemplate: return "template";
    case kBinWord: return "WORD";
    case kBinDword: return "DWORD";
    case kBinFloat: return "FLOAT";
    case kBinDouble: return "DOUBLE";
    case kBinChar: return "CHAR";
    case kBinUchar: return "UCHAR";
    case kBinSword: return "SWORD";
    case kBinSdword: return "SDWORD";
    case kBinVoid: return "VOID";
    case kBinLpstr: return "STRING";
    case kBinUnicode: return "UNICODE";
    case kBinCstring: return "CSTRING";
    case kBinArray: return "array";
    default: return nullptr;
  }
}

Token Punctuation(TokenKind kind) {
  Token t;
  t.kind = kind;
  return t;
}

// Leaves *kind alone when it returns false. The table runs parallel to the token numbers:
// kBinComma is 19, and 19 - 10 gives index 9, which holds kComma.
bool PunctuationKind(uint16_t token, TokenKind* kind) {
  if (token < kBinOBrace || token > kBinSemicolon) return false;
  static constexpr TokenKind kinds[] = {
      TokenKind::kOBrace,   TokenKind::kCBrace,   TokenKind::kOParen,   TokenKind::kCParen,
      TokenKind::kOBracket, TokenKind::kCBracket, TokenKind::kOAngle,   TokenKind::kCAngle,
      TokenKind::kDot,      TokenKind::kComma,    TokenKind::kSemicolon};
  *kind = kinds[token - kBinOBrace];
  return true;
}

// Bytes from 0x80 up count as letters, so names with non-ASCII characters pass through byte for
// byte.
bool IsNameStart(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}
// Digits, '-' and '.' may follow the first character, so "Box-1.2" is one name; at the start of a
// token they lead to a number or a dot instead.
bool IsNamePart(uint8_t c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

}  // namespace

// Keeps the pointer without copying the bytes, so the buffer must outlive the lexer.
XLexer::XLexer(const uint8_t* data, size_t size, bool binary, bool doubles)
    : data_(data), size_(size), binary_(binary), doubles_(doubles) {}

// The reference is to the single look-ahead slot. Next() moves the token out of it and a later
// Peek() overwrites it, so use or copy what is needed before going on.
const Token& XLexer::Peek() {
  if (!peeked_) {
    peek_ = Lex();
    peeked_ = true;
  }
  return peek_;
}

Token XLexer::Next() {
  if (peeked_) {
    peeked_ = false;
    return std::move(peek_);
  }
  return Lex();
}

// An error is final: once error_ is set, no more input is read and callers keep getting kError.
Token XLexer::Lex() {
  if (!error_.empty()) return Punctuation(TokenKind::kError);
  return binary_ ? LexBinary() : LexText();
}

Token XLexer::Fail(const char* why) {
  if (error_.empty()) error_ = why;
  return Punctuation(TokenKind::kError);
}

bool XLexer::ReadU16(uint16_t* v) {
  // Comparing with what is left, instead of adding to pos_, cannot overflow. A failed read leaves
  // pos_ where it was.
  if (Remaining() < 2) return false;
  *v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
  pos_ += 2;
  return true;
}

bool XLexer::ReadU32(uint32_t* v) {
  if (Remaining() < 4) return false;
  *v = static_cast<uint32_t>(data_[pos_]) | (static_cast<uint32_t>(data_[pos_ + 1]) << 8) |
       (static_cast<uint32_t>(data_[pos_ + 2]) << 16) |
       (static_cast<uint32_t>(data_[pos_ + 3]) << 24);
  pos_ += 4;
  return true;
}

bool XLexer::ReadBytes(size_t n, std::string* out) {
  // Tested before the copy, so a huge length from the file fails without allocating anything.
  if (Remaining() < n) return false;
  out->assign(reinterpret_cast<const char*>(data_ + pos_), n);
  pos_ += n;
  return true;
}

// ---- binary form ----

Token XLexer::LexListElement() {
  // LexBinary has already checked that the whole list fits in the remaining bytes, and nothing
  // else reads while listLeft_ is above zero.
  --listLeft_;
  Token t;
  if (!listIsFloat_) {
    uint32_t v = 0;
    if (!ReadU32(&v)) return Fail("integer list runs past the end of the file");
    t.kind = TokenKind::kInteger;
    t.integer = v;
    return t;
  }
  t.kind = TokenKind::kFloat;
  if (doubles_) {
    if (Remaining() < 8) return Fail("float list runs past the end of the file");
    uint64_t bits = 0;
    // Starts at the highest byte, so the little-endian value is assembled correctly whatever the
    // byte order of the host.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | data_[pos_ + i];
    pos_ += 8;
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    t.real = d;
    return t;
  }
  uint32_t bits = 0;
  if (!ReadU32(&bits)) return Fail("float list runs past the end of the file");
  float f = 0;
  std::memcpy(&f, &bits, sizeof f);
  t.real = f;
  return t;
}

Token XLexer::LexBinary() {
  // List elements lie back to back with no token numbers between them, so they must be used up
  // before the next two bytes can be taken as a token.
  if (listLeft_ > 0) return LexListElement();
  // The end is accepted at a token boundary alone; one stray byte left over fails in the read
  // below.
  if (Remaining() == 0) return Punctuation(TokenKind::kEnd);
  uint16_t id = 0;
  if (!ReadU16(&id)) return Fail("a token is cut off at the end of the file");
  Token t;
  if (PunctuationKind(id, &t.kind)) return t;
  if (const char* keyword = KeywordName(id)) {
    t.kind = TokenKind::kName;
    t.text = keyword;
    return t;
  }
  uint32_t n = 0;
  switch (id) {
    case kBinName:
      if (!ReadU32(&n) || !ReadBytes(n, &t.text))
        return Fail("a name runs past the end of the file");
      t.kind = TokenKind::kName;
      return t;
    case kBinString: {
      uint16_t end = 0;
      if (!ReadU32(&n) || !ReadBytes(n, &t.text) || !ReadU16(&end))
        return Fail("a string runs past the end of the file");
      // The separator after a string belongs to the string token and is consumed here, so the
      // parser never sees it.
      if (end != kBinSemicolon && end != kBinComma)
        return Fail("a string is not ended by a separator");
      t.kind = TokenKind::kString;
      return t;
    }
    case kBinInteger:
      if (!ReadU32(&n)) return Fail("an integer is cut off at the end of the file");
      t.kind = TokenKind::kInteger;
      // Widened without a sign: the bytes FF FF FF FF give 4294967295, not -1.
      t.integer = n;
      return t;
    case kBinGuid: {
      // This one check covers the 4 + 2 + 2 + 8 bytes read below, which is why the results of the
      // reads are not tested.
      if (Remaining() < 16) return Fail("a GUID is cut off at the end of the file");
      uint16_t d2 = 0, d3 = 0;
      ReadU32(&t.guid.Data1);
      ReadU16(&d2);
      ReadU16(&d3);
      t.guid.Data2 = d2;
      t.guid.Data3 = d3;
      std::memcpy(t.guid.Data4, data_ + pos_, 8);
      pos_ += 8;
      t.kind = TokenKind::kGuid;
      return t;
    }
    case kBinIntegerList:
    case kBinFloatList: {
      if (!ReadU32(&n)) return Fail("a list count is cut off at the end of the file");
      const size_t element = (id == kBinFloatList && doubles_) ? 8 : 4;
      // Dividing avoids the overflow that n * element could have. With 20 bytes left and 8-byte
      // floats, 20 / 8 is 2, so a count of 3 is refused.
      if (n > Remaining() / element) return Fail("a list is longer than the file");
      // The list header gives no token of its own. Its elements come out as plain integers or
      // floats, as if they had been written one by one in the text form.
      listLeft_ = n;
      listIsFloat_ = id == kBinFloatList;
      return LexBinary();
    }
    default: return Fail("unknown token in binary file");
  }
}

// ---- text form ----

void XLexer::SkipTextSpace() {
  while (pos_ < size_) {
    const uint8_t c = data_[pos_];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == 0x1a) {
      ++pos_;
      continue;
    }
    // A lone '/' is not a comment; it stays in place and LexText reports it as unexpected. The
    // skip below stops at the newline, which the next turn of the loop takes as space.
    const bool lineComment = c == '#' || (c == '/' && pos_ + 1 < size_ && data_[pos_ + 1] == '/');
    if (!lineComment) return;
    while (pos_ < size_ && data_[pos_] != '\n') ++pos_;
  }
}

Token XLexer::LexText() {
  SkipTextSpace();
  if (pos_ >= size_) return Punctuation(TokenKind::kEnd);
  const uint8_t c = data_[pos_];
  switch (c) {
    case '{': ++pos_; return Punctuation(TokenKind::kOBrace);
    case '}': ++pos_; return Punctuation(TokenKind::kCBrace);
    case '(': ++pos_; return Punctuation(TokenKind::kOParen);
    case ')': ++pos_; return Punctuation(TokenKind::kCParen);
    case '[': ++pos_; return Punctuation(TokenKind::kOBracket);
    case ']': ++pos_; return Punctuation(TokenKind::kCBracket);
    case ',': ++pos_; return Punctuation(TokenKind::kComma);
    case ';': ++pos_; return Punctuation(TokenKind::kSemicolon);
    // The whole GUID becomes one token here, so angle tokens come from the binary form alone.
    case '<': return LexTextGuid();
    case '"': return LexTextString();
    default: break;
  }
  // A '.' starts a number when a digit follows: ".5" is a float, while "..." gives three dots,
  // which the parser reads as an open restriction.
  if (c == '.' && !(pos_ + 1 < size_ && IsDigit(data_[pos_ + 1]))) {
    ++pos_;
    return Punctuation(TokenKind::kDot);
  }
  if (IsDigit(c) || c == '-' || c == '+' || c == '.') return LexTextNumber();
  if (IsNameStart(c)) return LexTextName();
  return Fail("unexpected character in text file");
}

Token XLexer::LexTextName() {
  const size_t start = pos_;
  while (pos_ < size_ && IsNamePart(data_[pos_])) ++pos_;
  Token t;
  t.kind = TokenKind::kName;
  t.text.assign(reinterpret_cast<const char*>(data_ + start), pos_ - start);
  return t;
}

Token XLexer::LexTextString() {
  // There are no escapes: the next quote ends the string, and line breaks before it are kept as
  // part of the text.
  ++pos_;
  const size_t start = pos_;
  while (pos_ < size_ && data_[pos_] != '"') ++pos_;
  if (pos_ >= size_) return Fail("a string is not closed");
  Token t;
  t.kind = TokenKind::kString;
  t.text.assign(reinterpret_cast<const char*>(data_ + start), pos_ - start);
  ++pos_;
  return t;
}

Token XLexer::LexTextGuid() {
  ++pos_;
  SkipTextSpace();
  const size_t start = pos_;
  // The scan stops after 41 characters, so an unclosed GUID does not run through the rest of the
  // file. Space is allowed on both sides, next to the angle brackets.
  while (pos_ < size_ && pos_ - start <= 40 && data_[pos_] != '>' && data_[pos_] != ' ' &&
         data_[pos_] != '\t' && data_[pos_] != '\r' && data_[pos_] != '\n')
    ++pos_;
  Token t;
  const std::string_view text(reinterpret_cast<const char*>(data_ + start), pos_ - start);
  if (!ParseGuid(text, &t.guid)) return Fail("malformed GUID");
  SkipTextSpace();
  if (pos_ >= size_ || data_[pos_] != '>') return Fail("a GUID is not closed by '>'");
  ++pos_;
  t.kind = TokenKind::kGuid;
  return t;
}

Token XLexer::LexTextNumber() {
  const size_t start = pos_;
  if (data_[pos_] == '-' || data_[pos_] == '+') ++pos_;
  bool isFloat = false;
  // Counts digits on both sides of the point, so "5." and ".5" pass while "-" and "-." fail.
  size_t digits = 0;
  while (pos_ < size_ && IsDigit(data_[pos_])) ++pos_, ++digits;
  if (pos_ < size_ && data_[pos_] == '.') {
    isFloat = true;
    ++pos_;
    while (pos_ < size_ && IsDigit(data_[pos_])) ++pos_, ++digits;
  }
  if (digits == 0) return Fail("malformed number");
  if (pos_ < size_ && (data_[pos_] == 'e' || data_[pos_] == 'E')) {
    isFloat = true;
    ++pos_;
    if (pos_ < size_ && (data_[pos_] == '-' || data_[pos_] == '+')) ++pos_;
    // An exponent needs at least one digit; "1e" is refused rather than split into a number and a
    // name.
    if (pos_ >= size_ || !IsDigit(data_[pos_])) return Fail("malformed exponent");
    while (pos_ < size_ && IsDigit(data_[pos_])) ++pos_;
  }
  const char* first = reinterpret_cast<const char*>(data_ + start);
  // std::from_chars accepts a leading '-' but not a '+'.
  if (*first == '+') ++first;
  const char* last = reinterpret_cast<const char*>(data_ + pos_);
  Token t;
  if (isFloat) {
    t.kind = TokenKind::kFloat;
    const auto r = std::from_chars(first, last, t.real);
    // A value out of range is not an error here: from_chars leaves t.real untouched, so "1e999"
    // yields the initial 0.0.
    if (r.ec == std::errc::invalid_argument || r.ptr != last) return Fail("malformed number");
    return t;
  }
  t.kind = TokenKind::kInteger;
  const auto r = std::from_chars(first, last, t.integer);
  // Integers, unlike floats, must fit: 9223372036854775807 passes and one more fails.
  if (r.ec != std::errc() || r.ptr != last) return Fail("integer out of range");
  return t;
}

}  // namespace platform::xfile
