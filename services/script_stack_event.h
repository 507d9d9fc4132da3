// What the script stack tells the owner of its manager about its frames, and the one question it
// asks: whether the module below may go on after a return.
#pragma once

#include <cstdint>

enum class ScriptStackEvent : int32_t {
  kExecDone = 0,     // an exec (the top module replaced) is complete
  kCallDone = 1,     // a call (a module pushed above the caller) is complete
  kJumpDone = 2,     // a jump (the top module entered again at a label) is complete
  kMayResume = 3,    // after a return: may the module below go on? An answer of 0 ends the run
  kFramePushed = 4,  // a frame was pushed and its jump function has run
  kFramePopped = 5,  // a frame was popped
};
