// A seam for tests of code that must survive a failing disk: every write, sync and rename of an
// atomic whole-file write asks the hook first, and fails as the disk would when it says so.
#pragma once

#include <functional>

namespace platform {

enum class FileStep { Write, Sync, Rename };

// The hook answers true to make the step fail (as a full disk or an I/O error would); an empty
// hook lets every step run. Tests only.
void SetFileFaultHook(std::function<bool(FileStep)> hook);

// Whether the step is to fail now.
bool FileStepFails(FileStep step);

}  // namespace platform
