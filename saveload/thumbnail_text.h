// The plain text of a page as a thumbnail shows it: ruby reduced to its base, colour marks and
// line breaks removed.
#pragma once

#include <string>
#include <string_view>

std::string ThumbnailPlainText(std::string_view text);
