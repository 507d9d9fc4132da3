// The process stack: every mode of the game (scenario, title, menus, battles, dialogs) is a
// `CProcess` on one global stack; the top one is updated, drawn and offered window messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win32/types.h"

// A process is pushed by its construction and leaves the stack by its destruction. It is
// reference-counted: the creator holds the first reference, whoever keeps the pointer beyond the
// current call takes another, and the last `Release` destroys it (so it must live on the heap).
class CProcess {
 public:
  // `PushProcess`: name, reference count 1, active, shown, and on top of the stack.
  explicit CProcess(const char* name);
  virtual ~CProcess();

  CProcess(const CProcess&) = delete;
  CProcess& operator=(const CProcess&) = delete;

  // `step` is seconds since the last frame (0 for repeated calls within one frame). Only the
  // result of "SystemMenu" is read: non-zero also updates the process below it.
  virtual int32_t Update(double step);
  // The result is not read.
  virtual int32_t Draw();
  // 0 when the process consumed the message, non-zero to let it pass on.
  virtual LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // Called by ReleaseAllProcesses before each reference it drops.
  virtual void OnRelease();

  void AddRef() { ++refCount_; }
  // Drops one reference; the last one destroys the process.
  void Release();

  const std::string& name() const { return name_; }
  int32_t refCount() const { return refCount_; }

  bool active = true;  // while false the frame loop does not call Update
  bool shown = true;   // while false the frame loop does not call Draw

 private:
  friend void ReleaseAllProcesses();

  const std::string name_;
  int32_t refCount_ = 1;
};

// Holds one reference of a process for a scope: a close inside the scope destroys the process only
// when the scope ends.
class ProcessReference {
 public:
  explicit ProcessReference(CProcess& process) : process_(process) { process_.AddRef(); }
  ~ProcessReference() { process_.Release(); }
  ProcessReference(const ProcessReference&) = delete;
  ProcessReference& operator=(const ProcessReference&) = delete;

 private:
  CProcess& process_;
};

// Removes the first entry from the bottom equal to `process`; false when it is not on the stack.
bool RemoveProcess(CProcess* process);
// Null name: the top process. Otherwise the process nearest the top with exactly that name
// (byte comparison, no case folding). Null when none.
CProcess* FindProcess(const char* name);
// Moves the process FindProcess gives to the top; null when there is none.
CProcess* RaiseProcess(const char* name);
// Moves this process to the top; false when it is not on the stack.
bool RaiseProcessToTop(CProcess* process);
// True when the stack is not empty and the top process has exactly this name.
bool IsTopProcess(const char* name);
// The entry `index` places below the top (0 = top); null past the bottom.
CProcess* GetProcessFromTop(size_t index);
size_t GetProcessCount();
// Releases the top process until the stack is empty, calling OnRelease before each release.
void ReleaseAllProcesses();
