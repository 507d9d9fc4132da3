// Loading a slot: the file is read and its body decoded in full first; only then is the game reset
// and restored and the script restarted at the saved label, fast-forwarded to the saved page.
#pragma once

#include <cstdint>

// With takeover, the slot comes from the earlier game's folder and resumes at its take-over label.
// 0 loaded, 1 the file is missing, damaged or holds no body, 3 a block does not decode, the saved
// script is refused, missing or lacks its entry functions under the saved name, or it failed in its
// own jump, 4 the command names no slot, 5 asked from inside a running script (which the reset would
// pull away under its own call). A failure found before the reset leaves the game as it was; one
// after it (a jump that fails, a replay that cannot reach the saved page) brings back the game the
// load was asked from as a save made at that moment would, or the title where nothing could be
// saved. With interactive a failure is told in a box.
int32_t LoadGameData(bool takeover, int32_t loadCommand, bool interactive);
