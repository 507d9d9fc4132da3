// Fuzzes what a save's body gives the scenario for the replay: the "SCR " block, then the replay
// block behind it. Every read stays inside the bytes given, a refused block changes nothing, and
// an accepted one hands out exactly the answers its bytes hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/log.h"
#include "scenario/message_state.h"
#include "scenario/replay.h"
#include "script/script_vars.h"

namespace {

// The replay block at `block` of at most `size` bytes, checked against what it may change.
void ReadReplayBlockChecked(const uint8_t* block, size_t size) {
  TheMessageState.pageCounter = -7;
  TheReplayState.recordedAnswers.assign(1, RecordedAnswer{5, 6});
  const uint8_t* end = ReadReplayBlock(block, size);
  if (end == nullptr) {
    if (TheMessageState.pageCounter != -7 || TheReplayState.recordedAnswers.size() != 1)
      std::abort();
    return;
  }
  const size_t used = static_cast<size_t>(end - block);
  if (used > size || used != 12 + 8 * TheReplayState.recordedAnswers.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  ClearScriptVars();
  const uint8_t* next = LoadScriptData(data, size);
  if (next == nullptr) {
    ReadReplayBlockChecked(data, size);
    return 0;
  }
  if (next < data + 12 || next > data + size) std::abort();
  ReadReplayBlockChecked(next, size - static_cast<size_t>(next - data));
  return 0;
}
