// The dialog layer's log hook, headless switch and test hooks.
#include "platform/win32/dialog_hooks.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "platform/win32/debug_output.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_gtk.h"

namespace {

// One set for the whole process, with no lock here; an empty function means that hook is not
// installed.
struct Hooks {
  std::function<void(const char*)> log;
  std::function<void(HWND, int)> shown;
  std::function<int(const char*, const char*, UINT)> messageBox;
  bool forcedHeadless = false;
};

// Created on the first call and never deleted, so hooks can still be reached while static objects
// are being destroyed at exit.
Hooks& TheHooks() {
  static Hooks* hooks = new Hooks;
  return *hooks;
}

}  // namespace

void SetDialogLogHook(std::function<void(const char*)> hook) { TheHooks().log = std::move(hook); }

void DialogLog(const char* format, ...) {
  // Longer text is cut to 1023 bytes plus the terminating zero.
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // An installed hook replaces the debugger output and gets the line without a newline.
  if (TheHooks().log) {
    TheHooks().log(line);
    return;
  }
  OutputDebugStringA(line);
  OutputDebugStringA("\n");
}

// The forced switch is tested first, so forcing headless mode keeps this call from starting the
// toolkit.
bool DialogsHeadless() { return TheHooks().forcedHeadless || !StartGtk(); }

void ForceHeadlessDialogs(bool headless) { TheHooks().forcedHeadless = headless; }

void SetDialogShownHook(std::function<void(HWND, int)> hook) { TheHooks().shown = std::move(hook); }

void RunDialogShownHook(HWND dialog, int templateId) {
  // A copy: the hook may replace itself.
  const auto hook = TheHooks().shown;
  if (hook) hook(dialog, templateId);
}

BOOL PressDlgButton(HWND dialog, int id) {
  const HWND button = GetDlgItem(dialog, id);
  if (!button || !IsWindowEnabled(button)) return FALSE;
  UserClick(button);
  return TRUE;
}

void SetMessageBoxHook(std::function<int(const char*, const char*, UINT)> hook) {
  TheHooks().messageBox = std::move(hook);
}

int RunMessageBoxHook(const char* text, const char* caption, UINT type) {
  // Copied so that the hook may replace itself while it runs. Without a hook the result is 0,
  // which lets the box show.
  const auto hook = TheHooks().messageBox;
  return hook ? hook(text, caption, type) : 0;
}
