// `pellix::CGameMain`: the scene of a game mode that a process owns and forwards its frame, its
// drawing and its window messages to.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/types.h"

namespace pellix {

class CGameMain {
 public:
  explicit CGameMain(const char* name) : name_(name) {}
  virtual ~CGameMain() = default;
  CGameMain(const CGameMain&) = delete;
  CGameMain& operator=(const CGameMain&) = delete;

  virtual void Begin() {}
  virtual void Update(double step) = 0;
  virtual void Draw() = 0;
  virtual int32_t Message(HWND /*window*/, UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return 1;
  }
  // Called before each update, draw and message.
  virtual void PreHook() {}
  // Called when the window is activated.
  virtual void OnActivate() {}
  // Called by the owning process's release hook.
  virtual void End() {}

  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

}  // namespace pellix
