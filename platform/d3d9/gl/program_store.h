// Linked programs kept on disk as the driver's own binaries, so that a later start gives the driver
// back what it compiled before instead of compiling the same sources again. Each file holds the
// whole text its program was made from (the driver's name and version and both sources), which a
// load compares in full; a binary the driver refuses is compiled anew and kept again.
#pragma once

#include <cstdint>
#include <string>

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
