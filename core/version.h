// Version blocks: the program's own with its fixed version record, product name, about text,
// version word and start-up banner, and another program file's fixed record.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The fixed version record of a version block (52 bytes).
struct VS_FIXEDFILEINFO {
  uint32_t dwSignature;
  uint32_t dwStrucVersion;
  uint32_t dwFileVersionMS;
  uint32_t dwFileVersionLS;
  uint32_t dwProductVersionMS;
  uint32_t dwProductVersionLS;
  uint32_t dwFileFlagsMask;
  uint32_t dwFileFlags;
  uint32_t dwFileOS;
  uint32_t dwFileType;
  uint32_t dwFileSubtype;
  uint32_t dwFileDateMS;
  uint32_t dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

// Reads a file's version block into the array; false (array empty) when the file has none. The
// program's own block is made from the build's constants; another file's comes from its version
// resource (core/version_resource.h).
bool LoadVersionBlock(std::vector<uint8_t>& block, const char* path);
// LoadVersionBlock, then points info at the block's fixed record (null when the block has none).
bool LoadFixedFileInfo(std::vector<uint8_t>& block, const char* path,
                       const VS_FIXEDFILEINFO** info);
// Copies a file's fixed version record; false when it has none.
bool ReadFileVersion(const char* path, VS_FIXEDFILEINFO* out);

// A value of a version block, read within the block, by its path ("\" for the fixed record, "\VarFileInfo\Translation",
// "\StringFileInfo\041103a4\FileDescription"); names compare ignoring case.
bool QueryVersionValue(std::span<const uint8_t> block, const char* subBlock, const void** value,
                       uint32_t* size);

// The program's fixed version record, read once; null when missing.
const VS_FIXEDFILEINFO* GetProgramFileInfo();

struct ProductVersion {
  int major = 0;
  int minor = 0;
  int letter_number = 0;
  char letter = ' ';  // 'a' for 1, 'b' for 2 ...; blank for 0
};
// The version numbers of a fixed record; 0.00 with a blank letter for none.
ProductVersion ProductVersionOf(const VS_FIXEDFILEINFO* info);
// (major, at most 255) x 256 + min(minor x 10 + letter number, 255); 256 for none.
int VersionWordOf(const VS_FIXEDFILEINFO* info);

const char* GetProductName();  // the "FileDescription" text; empty when missing
const char* GetAboutText();    // product, version and copyright lines; empty when missing
int GetVersionWord();

// The start-up banner: "Product: %s %d.%02d%c" and "Path: %s".
void LogProductBanner();

// The program's icon resource: the main window's class, the launcher and its settings page show it.
inline constexpr int kProgramIcon = 197;
