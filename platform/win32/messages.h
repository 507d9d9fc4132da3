// The main thread's message queue: PostMessage from any thread, SendMessage re-entering the window
// procedure, GetMessage/PeekMessage with timers and the quit request, dispatch and translation.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win32/types.h"

// Queues a message for the window (null: for the thread itself); false for a window that does not
// exist. Safe from any thread; wakes a blocked GetMessage.
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window procedure at once on the window's own thread; from another thread the call is
// queued, run by the window thread's next GetMessage or PeekMessage, and waited for. 0 for a window
// that does not exist.
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Blocks until a message for the window (null: any; (HWND)-1: window-less ones) in the range
// (0, 0: all) is there. Posted messages first, then the quit request, then due timers. 0 on
// WM_QUIT, -1 for a window that does not exist, else 1.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
// As GetMessageA without waiting; PM_REMOVE takes the message out. TRUE when one was found.
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Hands the message to its window's procedure, or a WM_TIMER to its timer procedure.
LRESULT DispatchMessageA(const MSG* msg);
// Characters arrive as WM_CHAR from the text-input feed, so nothing is generated here; TRUE for
// the key messages a translation would have looked at.
BOOL TranslateMessage(const MSG* msg);
// GetMessage answers WM_QUIT with the code once the posted messages before it are taken.
void PostQuitMessage(int exitCode);
// High word: the kinds (QS_*) waiting now; low word: the kinds that arrived since the last
// GetQueueStatus, GetMessage or PeekMessage. Both limited to flags.
DWORD GetQueueStatus(UINT flags);

inline BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessageA(hwnd, message, wParam, lParam);
}
inline LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageA(hwnd, message, wParam, lParam);
}
inline BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  return GetMessageA(msg, hwnd, filterMin, filterMax);
}
inline BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  return PeekMessageA(msg, hwnd, filterMin, filterMax, removeFlags);
}
inline LRESULT DispatchMessage(const MSG* msg) { return DispatchMessageA(msg); }

// An outside source of messages (the SDL feed) plugs in here. drain runs at the start of every
// GetMessage, PeekMessage and GetQueueStatus and posts what it finds; wait blocks up to the given
// milliseconds (0xFFFFFFFF: without limit) until the source has something or wake is called; wake
// may be called from any thread. Without a source a blocked GetMessage waits on the queue alone.
struct MessageSource {
  std::function<void()> drain;
  std::function<void(uint32_t)> wait;
  std::function<void()> wake;
};
void SetMessageSource(MessageSource source);
// Ends a blocked GetMessage's wait so that it looks again (a timer was set, for one).
void WakeMessageQueue();
