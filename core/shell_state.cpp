// The shell's running state.
#include "core/shell_state.h"

HWND MainWindow = nullptr;
int32_t LoopPaused = 0;
int32_t GdiModeActive = 0;
int32_t QuitFlag = 0;
int32_t ScenarioReady = 0;
int32_t DebugMode = 0;
uint8_t EffectsClearedSwitch = 0;
const SystemReport* TheSystemReport = nullptr;
