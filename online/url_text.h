// The texts a request is built from: name=value queries and the Base64 form that can stand in one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace online {

// Name and value pairs as name=value joined by "&", each passed through UrlEncode; empty for none.
std::string BuildFormQuery(std::span<const std::pair<std::string_view, std::string_view>> entries);

// Base64 fit for a query: "+" and "/" written as %2b and %2f, CR LF after every 76 characters (an
// escape counts as one and is never split), "=" padding to a multiple of 4 characters.
std::string Base64Encode(std::span<const uint8_t> bytes);

}  // namespace online
