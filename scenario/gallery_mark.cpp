// The gallery mark of the scenario.
#include "scenario/gallery_mark.h"

#include "scenario/title_flags.h"
#include "script/script_stack.h"

void SetMemory(const char* name) {
  if (name == nullptr || name[0] == '\0') name = GetCurrentScriptName();
  if (name != nullptr) SetMeFlag(name, true);
}
