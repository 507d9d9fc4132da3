// Another program file's version resource: found in the resources of a PE file and turned into the
// version block's list of named values, every offset and length checked against the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// A version block's names and values start on a multiple of 4 bytes.
inline size_t VersionAligned(size_t offset) { return (offset + 3) & ~size_t{3}; }

// The first version resource (type 16) of a PE file, as a span of the file's bytes; empty when the
// file is no PE file, has no resources or none of that type, or a header or directory does not
// fit.
std::span<const uint8_t> FindVersionResource(std::span<const uint8_t> file);

// The resource's tree ("VS_VERSION_INFO" with its fixed record, "StringFileInfo" and
// "VarFileInfo") as the block's values: "\" the fixed record, "\VarFileInfo\Translation", and
// "\StringFileInfo\041103a4\FileDescription" and the other texts in the game's code page with their
// zero. False when the root node does not fit; children that do not fit are left out.
bool FlattenVersionInfo(std::span<const uint8_t> resource, std::vector<uint8_t>& block);

// Appends one value to a block: u16 name length, the name, zeros up to a multiple of 4, u32 value
// length, the value, zeros up to a multiple of 4.
void AppendVersionValue(std::vector<uint8_t>& block, std::string_view name, const void* value,
                        uint32_t size);
