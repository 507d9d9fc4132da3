// The path table: a numeric key and printf-style arguments name every file the program touches.
#pragma once

#include <cstdarg>
#include <cstddef>

inline constexpr size_t kPathBufferSize = 520;

// Activates the table; start-up passes "BrenlowWorks\corvalis_plus" and "BrenlowWorks\corvalis".
void SetDataRoots(const char* productRoot, const char* earlierRoot);

// Builds the key's path into a kPathBufferSize buffer; null for an unknown key, an inactive
// table or a path that does not fit.
char* BuildPathTo(int key, char* buffer, ...);
char* BuildPathToV(int key, char* buffer, va_list args);

// BuildPathTo into one static buffer that the next call overwrites (main thread only).
char* BuildPath(int key, ...);
