/*
 * Builds the messages of the exceptions when they are constructed, so what() only hands out stored
 * text.
 */
#include "battle/errors.h"

#include <cstdarg>
#include <cstdio>

#include "core/utilities.h"

namespace orvane {

std::domain_error make_domain_error(const char* format, ...) {
  char buffer[8192];
  va_list arguments;
  va_start(arguments, format);
  // A longer message is cut at 8191 characters and still ends with a null.
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  return std::domain_error(buffer);
}

}  // namespace orvane

namespace com {

hresult_error::hresult_error(HRESULT code, const std::string& prefix)
    : code_(code), text_(prefix + HresultText(code)) {}

}  // namespace com
