// The list of what exists before `WinMain`, in the order the program makes it: the application
// shell, the media layer, the script host, the other subsystems, then the game tables.
#include "app/static_values.h"

#include "battle/field/bound_store.h"
#include "core/cache_registry.h"
#include "core/color_hsv.h"
#include "core/log.h"
#include "core/memory_pool.h"
#include "core/pack.h"
#include "core/process.h"
#include "core/random.h"
#include "core/settings.h"
#include "efEffect/effect_lights.h"
#include "gamedata/player/user.h"
#include "guild/guild_state.h"
#include "guild/object_list.h"
#include "guild/schedule_list.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_effect.h"
#include "media/device/d3d_surface.h"
#include "media/device/d3d_texture.h"
#include "media/device/image_cache.h"
#include "media/device/virtual_screen.h"
#include "media/fonts/d3d_font.h"
#include "media/fonts/fonts.h"
#include "media/graphic/blend_presets.h"
#include "media/graphic/scene_defaults.h"
#include "media/graphic/texture_family.h"
#include "media/input/command_bindings.h"
#include "media/input/input.h"
#include "media/mesh/d3d_object.h"
#include "media/mesh/d3d_object_mesh_container.h"
#include "media/planes/d3d_plane.h"
#include "media/sound/sound.h"
#include "menu2/base_container.h"
#include "menu2/ui_window_list.h"
#include "modes/system.h"
#include "online/http_request.h"
#include "online/room_upload.h"
#include "online/room_workers.h"
#include "online/socket_library.h"
#include "platform/sysinfo/sysinfo.h"
#include "saveload/slot_table.h"
#include "scenario/pictures.h"
#include "scenario/voice_groups.h"
#include "script/script_vars.h"
#include "shell/cursor/cursor.h"

namespace {

// --- Application shell ---

void MakeWindowColour() {
  Settings.WndColorHSV = {0, 0, 255, 150};
  Settings.WndColor = HsvToArgb(Settings.WndColorHSV);
}

void MakePresentParameters() { PresentSettings = DefaultPresentSettings(); }

void MakeCursor() {
  StartCursorImage = kDefaultCursorImage;
  CursorTable();
}

void MakeAdvCacheStand() { Settings.AdvCacheStand = AdvCacheStandFor(GetPhysicalMemoryBytes()); }

// --- Media layer ---

void MakeCommandBindings() { orvane::input::rebuild_default_bindings(true, true); }

void MakeFontList() {
  FontLock();
  FontList();
}

void MakeResourceLists() {
  GraphicsLock();
  EffectList();
  SurfaceList();
  PlaneList();
  TextureList();
}

void MakeMeshLists() {
  MeshLock();
  MeshContainerList();
  ObjectList();
}

void MakeSounds() { SoundLock(); }

// --- Other subsystems ---

void MakeOlderWindows() {
  UiWindow_List();
  menu2::GetMenuLock();
}

void MakeGuildHall() {
  pellix::TheGuild();
  pellix::GuildObjects();
  pellix::ScheduleList();
}

void MakeOnline() {
  online::WorkerLock();
  online::TheRoomListCache();
  online::RegisteredRequestCount();
  socket_library::RegisteredCount();
  online::PublishComment();
  online::PendingUpload();
}

constexpr StaticValueRow kRows[] = {
    {"shell", "cache registry", StartCacheRegistry},
    {"shell", "block memory pool", [] { IsMemoryPoolBucketEnabled(0); }},
    {"shell", "log stream lock and log stream", [] { orvane::GetLogStream(); }},
    // The data roots are set by start-up; until then the path table is inactive.
    {"shell", "data-root strings", nullptr},
    {"shell", "pack volume set", [] { ThePack(); }},
    {"shell", "window colour", MakeWindowColour},
    {"shell", "present parameters", MakePresentParameters},
    // The account is read from its own store each time it is needed; nothing is kept.
    {"shell", "account bytes", nullptr},
    {"shell", "process stack", [] { GetProcessCount(); }},
    {"shell", "cursor", MakeCursor},
    // Two vectors defined with the launcher's display rules, empty until the launcher fills them.
    {"shell", "display mode lists", nullptr},
    // No counterpart: the launcher's news page is fetched as text, with no control hosted.
    {"shell", "ActiveX module", nullptr},
    {"shell", "random generator", [] { SeedRandom(); }},
    {"shell", "AdvCacheStand", MakeAdvCacheStand},

    {"media", "identity matrix", [] { orvane::graphic::identity_matrix(); }},
    {"media", "virtual screen", [] { orvane::graphic::screen(); }},
    {"media", "command bindings", MakeCommandBindings},
    {"media", "texture cache", [] { orvane::graphic::texture_cache(); }},
    // The light, material, camera and perspective are made together, in that order.
    {"media", "default light", [] { orvane::graphic::scene_defaults(); }},
    {"media", "default material", nullptr},
    {"media", "default camera", nullptr},
    {"media", "default perspective", nullptr},
    {"media", "blend records", [] { orvane::graphic::blend_presets(); }},
    {"media", "font list", MakeFontList},
    {"media", "GDI+ state", [] { GdiplusLock(); }},
    {"media", "image cache", [] { TheImageCache(); }},
    {"media", "resource lists", MakeResourceLists},
    {"media", "mesh lists", MakeMeshLists},
    {"media", "input", [] { InputLock(); }},
    // A map defined with the movie players, empty until a movie opens.
    {"media", "movie players", nullptr},
    {"media", "sounds", MakeSounds},

    {"script", "script variable map", [] { ScriptVariables(); }},
    // Constants: the variable and the function answer the same quiet NaN.
    {"script", "quiet NaN constants", nullptr},

    {"subsystems", "voice table", [] { VoiceGroupWords(); }},
    // The battle passes its name to the game-mode base as a constant text.
    {"subsystems", "game-mode names", nullptr},
    // A constant table (modes/dialog_names.h) that the dialogs read.
    {"subsystems", "dialog names", nullptr},
    // The table objects are defined in one file in this list's order (the last section).
    {"subsystems", "game tables", nullptr},
    {"subsystems", "player list", [] { orvane::usual::users(); }},
    // Constants where they are used.
    {"subsystems", "float unset markers", nullptr},
    {"subsystems", "battle and field", [] { orvane::field::bound_store(); }},
    {"subsystems", "older 2D windows and menu2", MakeOlderWindows},
    {"subsystems", "save data", [] { SlotTable(); }},
    {"subsystems", "scenario", [] { Pictures(); }},
    {"subsystems", "guild hall", MakeGuildHall},
    {"subsystems", "scene renderer and effects", [] { EffectLightList(); }},
    {"subsystems", "online", MakeOnline},
    {"subsystems", "game-mode framework", [] { orvane::system::live_systems(); }},

    // gamedata/game_tables.cpp defines them in this order with these loaders.
    {"tables", "item records", nullptr},
    {"tables", "item icon records", nullptr},
    {"tables", "recipe records", nullptr},
    {"tables", "fixture records", nullptr},
    {"tables", "race records", nullptr},
    {"tables", "weapon records", nullptr},
    {"tables", "decoration records", nullptr},
    {"tables", "extended item records", nullptr},
    {"tables", "player records", nullptr},
    {"tables", "action records", nullptr},
    {"tables", "secondary action records", nullptr},
    {"tables", "availability records", nullptr},
    {"tables", "image records", nullptr},
    {"tables", "quest records", nullptr},
    {"tables", "quest item records", nullptr},
    {"tables", "drop records", nullptr},
    {"tables", "oracle records", nullptr},
    {"tables", "title records", nullptr},
    {"tables", "separator records", nullptr},
    {"tables", "enemy records", nullptr},
};

}  // namespace

std::span<const StaticValueRow> StaticValueRows() { return kRows; }

void MakeStaticValues() {
  for (const StaticValueRow& row : kRows) {
    if (row.make != nullptr) row.make();
  }
}
