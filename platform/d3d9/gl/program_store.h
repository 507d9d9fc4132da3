// Linked programs kept on disk as the driver's own binaries, so that a later start gives the driver
// back what it compiled before instead of compiling the same sources again. Each file holds the
// whole text its program was made from (the driver's name and version and both sources), which a
// load compares in full; a binary the driver refuses is compiled anew and kept again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The folder the binaries are kept in (made when missing); empty keeps none. GL-free.
void SetProgramBinaryFolder(std::string folder);
bool ProgramBinariesKept();

// The text a program is kept under: the current context's driver name and version, then the two
// sources.
std::string ProgramBinaryKey(const std::string& vertexSource, const std::string& fragmentSource);

// Gives the new program object the binary kept under the key; true when the driver took it and the
// program is linked, false (the program left unlinked) otherwise.
bool LoadProgramBinary(const std::string& key, uint32_t program);

// Keeps the linked program's binary under the key; a write that fails keeps nothing.
void StoreProgramBinary(const std::string& key, uint32_t program);

// A kept file's driver binary: its format and its bytes, which lie inside the file.
struct KeptProgramBinary {
  uint32_t format = 0;
  std::span<const unsigned char> binary;
};

// Checks a kept file before anything of it reaches the driver: the magic, every size against the
// file's length (header, key and binary account for it exactly, within the bounds no program comes
// near), and the key, which must be `key` in full. GL-free.
bool ParseProgramBinaryFile(std::span<const unsigned char> file, std::string_view key,
                            KeptProgramBinary* out);

// The file a binary is kept in under the key. GL-free.
std::vector<unsigned char> ProgramBinaryFile(std::string_view key, uint32_t format,
                                             std::span<const unsigned char> binary);
