// Copying and deleting save files, with the system error codes the slot operations test.
#pragma once

#include <cstdint>
#include <string>

// Copies the source over the target, which first gets normal attributes; the copy keeps the
// source's last-write time and replaces the target only when complete. 0, 3 for an empty name, else
// the system error code (2: the source is missing).
uint32_t CopyFileRetry(const std::string& target, const std::string& source);

// Deletes the file after giving it normal attributes; a missing file counts as deleted. 0, 3 for
// an empty name, else the system error code.
uint32_t DeleteFileRetry(const std::string& path);

// Copies the source over the target, or deletes the target when the source is missing; true when
// the target now mirrors the source.
bool CopyOrClear(const std::string& source, const std::string& target);
