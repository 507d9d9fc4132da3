// The pictures the first frame loads, decoded ahead at the next start: the first frame notes the
// picture files it loads in a list kept in the private cache folder, and the next start reads
// and decodes them on a worker (platform/d3dx/decoded_ahead.h) while the device is made. A file
// that changed since is simply decoded again where it is loaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads the list kept at `listPath` and starts decoding its pictures; the packs are mounted. Notes
// the first frame's loads from here on.
void StartPicturesAhead(const std::string& listPath);

// A picture file loaded by its game path; noted while the first frame is made.
void NotePictureLoad(const char* path);

// The first frame is presented: the list is kept when it changed, and the pictures not taken go.
void EndPicturesAhead();

// Waits for the worker to end (at shutdown).
void StopPicturesAhead();

// The list's lines as kept: one game path a line, at most this many.
inline constexpr size_t kMostPicturesAhead = 16;
std::vector<std::string> ParsePictureList(const std::string& text);
