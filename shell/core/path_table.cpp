// The path table: each key names a location, a name format, a default extension and a fallback key
// tried when the file does not exist; BuildPathTo turns a key and its arguments into a full path.
#include "shell/core/path_table.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "shell/core/log.h"
#include "shell/core/whole_file.h"

namespace {

enum Location { kProgramFolder = 0, kProductFolder = 1, kTempFolder = 2, kEarlierFolder = 3 };

struct PathRow {
  int key;
  int loose;  // kept from the table; path building treats both values alike
  int location;
  const char* format;
  const char* extension;  // null: none
  int fallback;           // -1: none
};

constexpr PathRow kPathTable[] = {
    {0, 1, kProgramFolder, "%s", nullptr, -1},
    {1, 1, kProgramFolder, "game%02d", ".pak", -1},
    {2, 1, kProgramFolder, "music\\bgm%02da", ".wav", -1},
    {3, 1, kProgramFolder, "movie\\%s", ".avi", -1},
    {4, 1, kProgramFolder, "doc\\%s", "", -1},
    {5, 1, kProductFolder, "%s", nullptr, -1},
    {6, 1, kProductFolder, "save\\save%03d", ".dat", -1},
    {7, 1, kEarlierFolder, "save\\save%03d", ".dat", -1},
    {8, 1, kTempFolder, "%s\\%s", ".tmp", -1},
    {9, 1, kProductFolder, "edit\\%s", "", -1},
    {10, 0, kProgramFolder, "data\\%s", ".dat", -1},
    {11, 0, kProgramFolder, "sprite\\%s", ".spr", -1},
    {12, 0, kProgramFolder, "script\\%s", ".scb", -1},
    {13, 0, kProgramFolder, "script\\%s", ".lua", -1},
    {14, 0, kProgramFolder, "sound\\%s", ".ogg", 15},
    {15, 0, kProgramFolder, "sound\\%s", ".wav", -1},
    {16, 0, kProgramFolder, "voice\\%s", ".ogg", 17},
    {17, 0, kProgramFolder, "voice\\%s", ".wav", -1},
    {18, 0, kProgramFolder, "shader\\%s", ".fxo", 19},
    {19, 0, kProgramFolder, "shader\\%s", ".fx", -1},
    {20, 0, kProgramFolder, "bmp\\%s", ".png", 21},
    {21, 0, kProgramFolder, "bmp\\%s", ".jpg", -1},
    {22, 0, kProgramFolder, "bmp\\effect\\%s", ".png", -1},
    {23, 0, kProgramFolder, "mesh\\%s", ".x", -1},
    {24, 0, kProgramFolder, "mesh\\map\\%s", ".x", -1},
    {25, 0, kProgramFolder, "mesh\\map\\%sway", ".x", -1},
    {26, 0, kProgramFolder, "mesh\\map\\%splane", ".x", -1},
    {27, 0, kProgramFolder, "mesh\\obj\\%s", ".x", -1},
    {28, 0, kProgramFolder, "mesh\\enemy\\%s", ".x", -1},
    {29, 0, kProgramFolder, "mesh\\effect\\%s", ".x", -1},
    {30, 0, kProgramFolder, "mesh\\bmd\\%s", ".bmd", -1},
    {-1, 0, 0, nullptr, nullptr, -1},
};

bool g_active = false;
std::string g_productRoot;  // "\root\"
std::string g_earlierRoot;

const PathRow* FindRow(int key) {
  for (const PathRow* row = kPathTable; row->key != -1; ++row) {
    if (row->key == key) return row;
  }
  return nullptr;
}

// The program file's path never changes during a run, so it is asked for once.
const std::string& ProgramPath() {
  static const std::string path = platform::GetModuleFileName();
  return path;
}

// The path the name replaces the last component of; empty when the location has no folder.
std::string LocationStart(int location) {
  switch (location) {
    case kProgramFolder:
      return ProgramPath();
    case kProductFolder:
      return platform::GetDocumentsFolder() + g_productRoot + "*";
    case kTempFolder: {
      // An empty temporary folder means no safe one exists; a bare "*" would make the name relative.
      std::string temp = platform::GetTempFolder();
      return temp.empty() ? std::string() : temp + "*";
    }
    case kEarlierFolder:
      return platform::GetDocumentsFolder() + g_earlierRoot + "*";
  }
  return {};
}

// The offset just past the last backslash, stepping by character: a trail byte may be a backslash.
size_t LastComponentOffset(const char* path) {
  size_t offset = 0;
  for (const char* p = path; *p != '\0'; p = CharNextA(p)) {
    if (*p == '\\') offset = static_cast<size_t>(p - path) + 1;
  }
  return offset;
}

void LogNotFound(const char* buffer) {
  if (buffer == nullptr) {
    LogPrintf("Warning: File not found. \"(NULL)\"");
    return;
  }
  LogPrintf("Warning: File not found. \"%.*s\"", static_cast<int>(strnlen(buffer, kPathBufferSize)), buffer);
}

}  // namespace

void SetDataRoots(const char* productRoot, const char* earlierRoot) {
  g_productRoot = std::string("\\") + productRoot + "\\";
  g_earlierRoot = std::string("\\") + earlierRoot + "\\";
  g_active = true;
}

char* BuildPathToV(int key, char* buffer, va_list args) {
  const PathRow* row = g_active ? FindRow(key) : nullptr;
  if (row == nullptr || buffer == nullptr) {
    LogNotFound(buffer);
    return nullptr;
  }

  const std::string start = LocationStart(row->location);
  const size_t nameOffset = LastComponentOffset(start.c_str());
  if (start.empty()) {
    LogPrintf("Warning: No folder for path key %d.", key);
    return nullptr;
  }
  if (nameOffset >= kPathBufferSize) {
    LogPrintf("Warning: Path too long. (key %d)", key);
    return nullptr;
  }

  // The name is formatted straight into the rest of the buffer; whatever does not fit is refused
  // rather than cut, since a cut path names some other file.
  char path[kPathBufferSize];
  memcpy(path, start.data(), nameOffset);
  va_list copy;
  va_copy(copy, args);
  const int written = vsnprintf(path + nameOffset, kPathBufferSize - nameOffset, row->format, copy);
  va_end(copy);
  size_t length = nameOffset + static_cast<size_t>(written < 0 ? 0 : written);
  if (written < 0 || length >= kPathBufferSize) {
    LogPrintf("Warning: Path too long. (key %d)", key);
    return nullptr;
  }

  const char* lastComponent = path + LastComponentOffset(path);
  if (row->extension != nullptr && strchr(lastComponent, '.') == nullptr) {
    const size_t extensionLength = strlen(row->extension);
    if (length + extensionLength >= kPathBufferSize) {
      LogPrintf("Warning: Path too long. (key %d)", key);
      return nullptr;
    }
    memcpy(path + length, row->extension, extensionLength + 1);
    length += extensionLength;
  }

  memcpy(buffer, path, length + 1);
  if (row->fallback != -1 && !FileExists(nullptr, buffer, nullptr)) return BuildPathToV(row->fallback, buffer, args);
  return buffer;
}

char* BuildPathTo(int key, char* buffer, ...) {
  va_list args;
  va_start(args, buffer);
  char* result = BuildPathToV(key, buffer, args);
  va_end(args);
  return result;
}

char* BuildPath(int key, ...) {
  static char buffer[kPathBufferSize];
  va_list args;
  va_start(args, key);
  char* result = BuildPathToV(key, buffer, args);
  va_end(args);
  return result;
}
