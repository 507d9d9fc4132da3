/*
 * Parses a JSON-like text into a value tree by recursive descent. One reader walks the source from
 * front to back, choosing by the next character whether an object, an array, a text, a keyword or
 * a number follows, and converts names and texts from UTF-8 to Shift-JIS on the way. Errors are
 * thrown from whatever depth they occur at, and parse_value_source turns them into false and a
 * message with the line the reader had reached.
 */
#include "tools/valuec/value_source.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/text/cp932.h"

namespace valuec {

namespace {

using orvane::j2b::value_t;

// Deeper nesting than any document of the game is refused rather than recursed into.
constexpr int kMaxDepth = 64;

// Good for one pass: the position only moves forward and nothing resets it. The source is held as
// a view and must outlive the reader.
class reader_t {
 public:
  explicit reader_t(std::string_view source) : source_(source) {}

  // The source must be exactly one value with nothing but blanks after it, so "{} 1" is refused.
  value_t document() {
    value_t value = read(0);
    skip_blanks();
    if (at_ < source_.size()) fail("text after the value");
    return value;
  }
  int line() const { return line_; }

 private:
  [[noreturn]] void fail(const std::string& what) const { throw std::runtime_error(what); }

  void skip_blanks() {
    while (at_ < source_.size()) {
      const char c = source_[at_];
      // The only place where lines are counted. That is enough because newlines are accepted only
      // between tokens; read_text refuses one inside a text.
      if (c == '\n') ++line_;
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return;
      ++at_;
    }
  }
  // Blanks are skipped even when the character does not match, so a caller may try one character
  // after another.
  bool take(char expected) {
    skip_blanks();
    if (at_ < source_.size() && source_[at_] == expected) {
      ++at_;
      return true;
    }
    return false;
  }
  void expect(char expected) {
    if (!take(expected)) fail(std::string("'") + expected + "' expected");
  }
  bool take_word(std::string_view word) {
    // Compares only the word's own length, so "nullx" passes here and is refused by the caller,
    // which finds the 'x' where it wants a separator or the end.
    if (source_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  value_t read(int depth) {
    // The outermost value has depth 0 and each object or array adds one, so depth 64 is still read
    // and 65 is refused.
    if (depth > kMaxDepth) fail("nested too deeply");
    skip_blanks();
    if (at_ >= source_.size()) fail("a value expected");
    // For null nothing is set, and the value is returned as constructed.
    value_t value;
    const char c = source_[at_];
    if (c == '{') return read_object(depth);
    if (c == '[') return read_array(depth);
    if (c == '"') {
      value.set_string(game_text(read_text()));
    } else if (take_word("null")) {
    } else if (take_word("true")) {
      value.set_bool(1);
    } else if (take_word("false")) {
      value.set_bool(0);
    } else {
      value.set_number(read_number());
    }
    return value;
  }

  value_t read_object(int depth) {
    expect('{');
    orvane::j2b::object_t members;
    if (!take('}')) {
      do {
        skip_blanks();
        if (at_ >= source_.size() || source_[at_] != '"') fail("a member name expected");
        const std::string key = game_text(read_text());
        expect(':');
        // emplace would quietly keep the first of two equal names, so its result is checked and
        // the repetition refused.
        if (!members.emplace(key, read(depth + 1)).second) fail("member \"" + key + "\" twice");
      } while (take(','));
      expect('}');
    }
    value_t value;
    value.take_object(members);
    return value;
  }

  value_t read_array(int depth) {
    expect('[');
    orvane::j2b::array_t elements;
    if (!take(']')) {
      do {
        // A comma must be followed by another element: in "[1,]" the ']' reaches read_number,
        // which fails with "a value expected".
        elements.push_back(read(depth + 1));
      } while (take(','));
      expect(']');
    }
    value_t value;
    value.take_array(elements);
    return value;
  }

  // A quoted text with the escapes \" \\ \/ \n \t.
  std::string read_text() {
    // Steps over the opening quote, which the caller has already seen at this position.
    ++at_;
    std::string text;
    while (at_ < source_.size() && source_[at_] != '"') {
      char c = source_[at_++];
      if (c == '\n') fail("a text ends at the end of its line");
      if (c == '\\') {
        // A backslash as the very last character leaves the loop and is reported below as a
        // missing closing quote.
        if (at_ >= source_.size()) break;
        const char e = source_[at_++];
        if (e == 'n')
          c = '\n';
        else if (e == 't')
          c = '\t';
        else if (e == '"' || e == '\\' || e == '/')
          c = e;
        else
          fail(std::string("unknown escape \\") + e);
      }
      text += c;
    }
    if (at_ >= source_.size()) fail("a text without its closing quote");
    ++at_;
    return text;
  }

  // Collects every character that can occur in a number and then requires strtod to use them all:
  // "1-2" is collected whole, but strtod stops at the '-', so it is refused. errno is cleared
  // first because strtod sets it only on a range error, as for "1e999".
  double read_number() {
    const size_t start = at_;
    while (at_ < source_.size() &&
           std::string_view("+-.0123456789eE").find(source_[at_]) != std::string_view::npos)
      ++at_;
    const std::string digits(source_.substr(start, at_ - start));
    char* end = nullptr;
    errno = 0;
    const double number = digits.empty() ? 0 : std::strtod(digits.c_str(), &end);
    if (digits.empty() || end != digits.c_str() + digits.size() || errno == ERANGE ||
        !std::isfinite(number))
      fail("a value expected");
    return number;
  }

  // Game texts are Shift-JIS; a character that has no Shift-JIS form is refused.
  std::string game_text(const std::string& utf8) const {
    const std::string converted = Utf8ToCp932(utf8);
    // Converting back and comparing exposes characters that were replaced or lost on the way.
    if (Cp932ToUtf8(converted) != utf8) fail("\"" + utf8 + "\" has no Shift-JIS form");
    return converted;
  }

  std::string_view source_;
  size_t at_ = 0;
  int line_ = 1;
};

}  // namespace

// `out` is assigned only when the whole source has been read. The reader is declared outside the
// try block so that its line is still available in the handler.
bool parse_value_source(std::string_view source, orvane::j2b::value_t& out, std::string& error) {
  reader_t reader(source);
  try {
    out = reader.document();
    return true;
  } catch (const std::runtime_error& failure) {
    error = "line " + std::to_string(reader.line()) + ": " + failure.what();
    return false;
  }
}

}  // namespace valuec
