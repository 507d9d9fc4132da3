// What a slot cell shows: its texts cut to the room they have, the date of its save and the run
// colours the cells draw with.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/d3d9/d3d9.h"

// Run colours and outlines (0: none): number, label, thumbnail text, date, tag text.
inline constexpr std::array<D3DCOLOR, 5> kRunColours = {0xFFFFFFFF, 0xFF00B480, 0xFFFFFFFF,
                                                        0xFF82500A, 0xFFFFFF80};
inline constexpr std::array<D3DCOLOR, 5> kRunOutlines = {0x80000000, 0, 0x80000000, 0, 0x80000000};

// The width of a text in pixels.
using text_width_t = std::function<int32_t(std::string_view)>;

// Drops the last character (a double-byte one whole) while the text is wider than `width`. A lead
// byte at the very end counts as a character of its own, so nothing is read past the text.
std::string cut_to_width(std::string text, float width, const text_width_t& measure);

// "%04d/%02d/%02d %02d:%02d:%02d" of a file time in local time; empty when it has no date.
std::string slot_date_text(uint64_t file_time);
