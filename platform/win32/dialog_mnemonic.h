// Captions with Windows access-key marks, turned into the toolkit's: "&x" underlines x, "&&" is a
// literal "&", and the toolkit's own mark "_" is kept literal.
#pragma once

#include <string>

// The caption is UTF-8 (the marks are looked for only after conversion from CP932, where "_" can
// be the second byte of a character).
std::string ToolkitMnemonic(const std::string& captionUtf8);
