// What a virtual display shows as a whole, kept as a PNG file for people to look at.
#pragma once

#include <string>

// Writes the root window's pixels as a PNG file; false without an X display or on a write error.
bool SaveRootWindowPicture(const std::string& pngPath);
