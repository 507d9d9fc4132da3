// The title screen's process "Title": it moves the items' motions and the effect layer, serves
// picks and the replay menu, answers the pointer, keys and pad through window messages, and hands
// its last picture on as the layer "BG" when a script takes over or the title ends. Also the
// bodies of the title script commands.
#pragma once

#include <cstdint>

#include "core/process.h"

class CTitleProcess : public CProcess {
 public:
  // "Title" on top of the process stack.
  CTitleProcess();
  // Closes the balloon and the replay menu and deletes the title menu with its items.
  ~CTitleProcess() override;

  int32_t Update(double step) override;
  int32_t Draw() override;
  // 0 when the message was used.
  LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
};

// The running title process; null when there is none.
extern CTitleProcess* TheTitleProcess;

// The title screen: the items layer by layer with the effect layer at item layer 8, then the
// hovered and pressed items, then the hover balloon.
void DrawTitleScreen();

// Script commands (a command that needs a title menu does nothing without one).
void CreateTitleMenu();  // `InitTitle`
void BeginAddTitleItem();
void DropTitleItemsBefore();  // `EndAddTitleItem`, with LayoutTitleItems
void LayoutTitleItems();
void ExecTitle();  // `_ExecTitle`
void ExitTitle();
void InitMouse();
void ActiveMouse();
void CaptureTitleScreen();  // `CaptureTitle`, with the capture as the layer "title"

struct scenario_services;
// The title menu's, the process's and the replay menu's entries of the service table.
void InstallTitleMenuServices(scenario_services& services);
