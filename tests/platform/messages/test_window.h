// A window class per test that records every message its procedure sees.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/messages.h"
#include "platform/win32/window.h"

struct SeenMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// The messages seen by RecordingProc; tests clear it when they start.
inline std::vector<SeenMessage>& Seen() {
  static std::vector<SeenMessage> seen;
  return seen;
}

inline LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Seen().push_back({hwnd, message, wParam, lParam});
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Registers the class (once per name) and makes a window of it.
inline HWND MakeWindow(const std::string& className, WNDPROC proc = RecordingProc,
                       const char* title = "") {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = proc;
  windowClass.lpszClassName = className.c_str();
  RegisterClassExA(&windowClass);
  return CreateWindowExA(0, className.c_str(), title, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                         nullptr);
}

// Takes everything still queued so that the next test starts empty.
inline void EmptyQueue() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}
