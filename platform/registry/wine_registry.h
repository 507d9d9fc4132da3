// The registry files of a Wine prefix ("system.reg"): a bounded reader that finds one string value
// of one key in their text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A prefix's machine registry is a few megabytes; a file beyond this is not read.
inline constexpr size_t kMaxWineRegistryBytes = 64u << 20;

// The plain string value `name` of the key `keyPath` ("Software\Microsoft\...", relative to the
// file's root), both compared ignoring ASCII case, decoded from the file's escapes into UTF-8.
// Nothing when the key or the value is missing or the value is of another type. Every line is
// read within the text; an escape or a quote cut short ends that line's value.
std::optional<std::string> FindWineRegistryString(std::string_view text, std::string_view keyPath,
                                                  std::string_view name);

}  // namespace platform
