// `pellix::CGameProc<Scene>`: the process that owns a game mode's scene and forwards the frame to
// it; the guild hall's one process "Guild", held in the process-wide guild process slot, with its
// creation and its start.
#pragma once

#include <memory>

#include "core/process.h"
#include "guild/guild_scene.h"
#include "platform/win32/messages.h"

namespace pellix {

template <class Scene>
class CGameProc : public CProcess {
 public:
  // Pushed on the stack with its scene, and kept in `slot`, which its destruction clears.
  CGameProc(const char* name, CGameProc** slot)
      : CProcess(name), scene(std::make_shared<Scene>()), slot_(slot) {
    *slot_ = this;
  }
  ~CGameProc() override {
    if (*slot_ == this) *slot_ = nullptr;
  }

  int32_t Update(double step) override {
    if (!Lives()) return 1;
    scene->PreHook();
    scene->Update(step);
    return 1;
  }
  int32_t Draw() override {
    if (!Lives()) return 1;
    scene->PreHook();
    scene->Draw();
    return 1;
  }
  LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (!Lives()) return 1;
    scene->PreHook();
    if (msg == WM_ACTIVATE && LOWORD(wParam) != 0) scene->OnActivate();
    return scene->Message(hwnd, msg, wParam, lParam);
  }
  void OnRelease() override {
    if (scene != nullptr) scene->End();
  }

  // The scene exists and was built.
  bool Lives() const { return scene != nullptr && scene->built; }

  std::shared_ptr<Scene> scene;

 private:
  CGameProc** slot_;
};

using GuildProcess = CGameProc<CGuild>;

// The process the guild's script functions address; null while there is none.
GuildProcess*& GuildProcessSlot();
// The slot's scene once it was built; null otherwise.
CGuild* LiveGuildScene();

// Releases the slot's process, pushes a new "Guild" with its scene under a raised "Script"; false,
// with the process released, when the scene could not be made.
bool CreateGuildProcess();
// Begins the built scene, switches its process on and raises "Guild"; false without one.
bool BeginGuild();

}  // namespace pellix
