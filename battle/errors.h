// The exceptions of the battle and field code: missing files, formatted failures and failed COM or
// D3DX calls. Script functions catch them and log their text.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

#include "platform/win32/error_text.h"

namespace orvane {

// A file that is missing or empty.
class load_error : public std::domain_error {
 public:
  using std::domain_error::domain_error;
};

// A std::domain_error whose message is formatted printf-style into an 8192-byte buffer.
std::domain_error make_domain_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace orvane

namespace com {

// A failed COM or D3DX call: the caller's prefix followed by the system's text of the code.
class hresult_error : public std::exception {
 public:
  hresult_error(HRESULT code, const std::string& prefix);
  HRESULT code() const noexcept { return code_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  HRESULT code_;
  std::string text_;
};

}  // namespace com
