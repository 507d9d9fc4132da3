// The guild process slot, and making and starting the guild's process.
#include "guild/guild_process.h"

#include <new>

namespace pellix {

// Holds the guild's process in one static pointer that the other functions read and write by
// reference. CreateGuildProcess fills it, and BeginGuild then starts the scene if it was built.
// LiveGuildScene gives null until that point.
GuildProcess*& GuildProcessSlot() {
  static GuildProcess* slot = nullptr;
  return slot;
}

CGuild* LiveGuildScene() {
  GuildProcess* process = GuildProcessSlot();
  return process != nullptr && process->Lives() ? process->scene.get() : nullptr;
}

bool CreateGuildProcess() {
  GuildProcess*& slot = GuildProcessSlot();
  if (slot != nullptr) {
    GuildProcess* old = slot;
    // Emptied before the release, so code run by the teardown finds no guild process.
    slot = nullptr;
    old->Release();
  }
  GuildProcess* process = new (std::nothrow) GuildProcess("Guild", &slot);
  if (process == nullptr) return false;
  RaiseProcess("Script");
  if (process->scene != nullptr) return true;
  process->Release();
  slot = nullptr;
  return false;
}

bool BeginGuild() {
  GuildProcess* process = GuildProcessSlot();
  if (process == nullptr || !process->Lives()) return false;
  process->scene->Begin();
  process->active = true;
  process->shown = true;
  RaiseProcessToTop(process);
  return true;
}

}  // namespace pellix
