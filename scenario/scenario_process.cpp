// The scenario process (Part 5.101).
#include "scenario/scenario_process.h"

CScriptProcess::CScriptProcess() : CProcess("Script") {}

int32_t CScriptProcess::Update(double) { return 1; }

int32_t CScriptProcess::Draw() { return 1; }

LRESULT CScriptProcess::WndProc(HWND, UINT, WPARAM, LPARAM) { return 1; }
