// What a virtual display shows as a whole, kept as a PNG file for people to look at.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Writes the root window's pixels as a PNG file; false without an X display or on a write error.
bool SaveRootWindowPicture(const std::string& pngPath);

// The root window's pixels as the server holds them, for comparing two looks; empty without an X
// display.
std::vector<uint8_t> RootWindowPixels();

// Waits until the display shows something other than `before` and then holds still over two looks
// a tenth of a second apart (a menu opened and drawn): the pixels it then shows, or nothing when
// that does not come within `limit`. For a thread other than the one drawing.
std::vector<uint8_t> RootWindowPixelsWhenChanged(const std::vector<uint8_t>& before,
                                                 std::chrono::milliseconds limit);
