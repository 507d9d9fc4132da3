// Interim answers of the shell's facts: the default screen with the canvas filling it, offline.
#include "script/shell_facts.h"

namespace {

script_shell_facts MakeInterim() {
  script_shell_facts t{};
  t.ScreenWidth = [] { return int32_t{1024}; };
  t.ScreenHeight = [] { return int32_t{576}; };
  t.LetterboxRect = [](int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
    *left = 0;
    *top = 0;
    *right = 1024;
    *bottom = 576;
  };
  t.IsOnline = [] { return false; };
  t.GetServerValue = [](const char*) -> const char* { return nullptr; };
  return t;
}

}  // namespace

script_shell_facts& ScriptShellFacts() {
  static script_shell_facts table = MakeInterim();
  return table;
}
