// What the balloons and the window rows measure of a marked-up Shift-JIS text: the text without its
// colour spans (a hexadecimal colour between square brackets), stepped character by character so
// that a trail byte that looks like a bracket or a separator is never taken for one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The rows of a balloon body: rows end at '/' or a line feed (so a body ending in '/' has an
// empty last row); a span runs from '[' to the next ']' or the row's end and is left out whole.
std::vector<std::string> BalloonRows(std::string_view body);

// The text with every span from '[' up to and including the next ']' left out (to the end when
// none follows).
std::string WithoutColourSpans(std::string_view text);

// The longest start of the text of at most `limit` bytes that ends on a character boundary.
size_t CharacterPrefix(std::string_view text, size_t limit);

// The text cut at '/' and line feeds, without the empty pieces.
std::vector<std::string> DrawnBalloonRows(std::string_view body);
