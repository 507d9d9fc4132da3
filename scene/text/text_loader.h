// `CTextLoader`: the reader both scene description texts share (material extensions beside models,
// field environments): whole-file load, tokens, line comments, token classes, one push-back, and
// error lines with the file and line. The derived readers supply only `Parse`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CTextLoader {
 public:
  // The reader's class name goes into its error lines.
  explicit CTextLoader(const char* readerName);
  CTextLoader(const CTextLoader&) = delete;
  CTextLoader& operator=(const CTextLoader&) = delete;

  // One line to the log; the message is data, never a format.
  virtual void PrintMessage(const char* message);
  // ", \t\r\n"
  virtual const char* GetDelimiters() const;
  // The token's first two characters are both '/'.
  virtual bool IsComment(const char* token) const;
  // The token starts with '@'.
  virtual bool IsKeyword(const char* token) const;
  // The token starts with a digit, '+' or '-' (only the first character counts).
  virtual bool IsInteger(const char* token) const;
  // IsInteger, or the token starts with '.'.
  virtual bool IsNumber(const char* token) const;

 protected:
  // The reader's parse loop from the first token (null: the text has none); false after an error
  // has been reported.
  virtual bool Parse(const char* token) = 0;

 public:
  virtual ~CTextLoader() = 0;
  // Reads the file whole (packs first, then disk) and parses it; false when it is missing or empty
  // (nothing logged) or when the parse reported an error.
  virtual bool Load(const char* path);

  // Parses a file image the caller already holds as Load parses what it read, `path` naming it.
  bool LoadImage(const char* path, const void* data, size_t size);

  const std::string& ReaderName() const { return readerName_; }
  // "*" until a file is loaded.
  const std::string& FilePath() const { return filePath_; }

 protected:
  // The next token, or null at the end of the text; a pushed-back token comes once more.
  const char* ReadToken();
  // The following ReadToken returns the current token again.
  void PushBack() { pushedBack_ = 1; }
  // Logs the message (its one "%s" filled with the token, or "null" without one) behind the reader,
  // file and line of the current token; always false, so that a handler can return it.
  bool ReportError(const char* message, const char* token);

  // Required arguments: false after reporting `message` with the offending token (or "null").
  bool ReadInteger(const char* message, int32_t* value);
  bool ReadNumber(const char* message, float* value);
  bool ReadName(const char* message, std::string* value);

  // Optional arguments: absent at the end of the text or at a keyword, which is pushed back; a
  // token of another class is reported with `message`.
  enum class Optional { kAbsent, kRead, kFailed };
  Optional ReadOptionalInteger(const char* message, int32_t* value);
  Optional ReadOptionalNumber(const char* message, float* value);

  // The value of the token's leading decimal prefix (sign, digits), held within 32 bits.
  static int32_t IntegerValue(const char* token);
  // The value of the token's leading decimal floating-point prefix; false when it is not a finite
  // float ("+inf", "-nan", "1e99"), so that no stored value is ever infinite or NaN.
  static bool NumberValue(const char* token, float* value);

 private:
  // The strtok-like scanner over the working text, its position kept by this reader.
  char* NextToken(char* text, const char* delimiters);
  // While the current token is a comment, the tokens go on from the next line.
  void SkipComments();
  void ParseText(const void* data, size_t size);
  void BeginParse();
  // The line of the current token: 1 + the line breaks before it (all of them without a token).
  int LineOfCurrentToken() const;

  std::string readerName_;
  std::string filePath_ = "*";
  // An untouched copy of the text with two zero bytes after it, for counting lines.
  std::vector<char> pristine_;
  // The copy the tokenizer cuts up with zero bytes, also with two zero bytes after it.
  std::vector<char> working_;
  char* workingStart_ = nullptr;
  const char* token_ = nullptr;
  int32_t pushedBack_ = 0;
  char* scan_ = nullptr;
};
