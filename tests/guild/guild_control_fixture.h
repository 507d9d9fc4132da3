// The guild hall built over the sample's studio on the headless device with "Guild" on top of a
// stand-in "Script": a player whose stock holds the sample's furniture, the input object on the
// SDL feed with helpers that press keys and buttons and move the pointer, frames that poll, update
// and draw, and the guild's sounds recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/process.h"
#include "gamedata/player/user.h"
#include "guild/guild_process.h"
#include "guild/guild_sounds.h"
#include "guild/housing_geometry.h"
#include "guild/housing_maps.h"
#include "guild/object_list.h"
#include "guild/schedule_list.h"
#include "media/input/input.h"
#include "platform/dinput/input_feed.h"
#include "script/script_vars.h"
#include "services/save_menus.h"
#include "tests/guild/guild_scene_fixture.h"
#include "tests/media/input/sdl_input_events.h"

namespace guild_test {

inline std::vector<std::string>& RecordedSounds() {
  static std::vector<std::string> sounds;
  return sounds;
}

class GuildControl : public GuildScene {
 protected:
  static constexpr int32_t kChair = 30, kTable = 31, kCup = 32, kShelf = 33, kRug = 34, kTile = 36,
                           kMusicBox = 38;

  void SetUp() override {
    GuildScene::SetUp();
    if (IsSkipped()) return;
    pellix::TheGuild() = {};
    SetScriptVar("PlusMode", 0);
    SetScriptVar("GldResult", 0);
    LetterboxRect = {0, 0, static_cast<LONG>(kWidth), static_cast<LONG>(kHeight)};
    CanvasScale = kWidth / 1024.0;
    script_ = new CProcess("Script");
    savedPush_ = SaveMenusServices().PushGameData;
    SaveMenusServices().PushGameData = [](const char*, const char*, bool) { return 0; };
    savedSound_ = pellix::GuildSoundHook();
    pellix::GuildSoundHook() = [](const char* name) { RecordedSounds().emplace_back(name); };
    RecordedSounds().clear();
    orvane::usual::clear_users();
    user_ = orvane::usual::current_user();
    for (int32_t item : {kTable, kCup, kShelf, kRug, kTile, kMusicBox})
      user_->add_item_count(orvane::item_id::from_bits(static_cast<uint32_t>(item)), 3);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ResetInputFeed();
    SetInputWindow(reinterpret_cast<HWND>(0x5678));
    ASSERT_EQ(DIApplication::Create(nullptr), S_OK);
    ASSERT_EQ(TheDIApplication->SetMouseDevice(), S_OK);
    ASSERT_EQ(TheDIApplication->SetKeyboardDevice(), S_OK);
    Enter();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      DIApplication::Destroy();
      ResetInputFeed();
      if (pellix::GuildProcessSlot() != nullptr) pellix::GuildProcessSlot()->Release();
      if (script_ != nullptr) script_->Release();
      SaveMenusServices().PushGameData = savedPush_;
      pellix::GuildSoundHook() = savedSound_;
      user_.reset();
      orvane::usual::clear_users();
      pellix::TheGuild() = {};
    }
    GuildScene::TearDown();
  }

  // (Re)builds the studio's scene with what is placed on it and puts "Guild" on top.
  void Enter() {
    ASSERT_TRUE(pellix::CreateGuildProcess());
    scene_ = pellix::GuildProcessSlot()->scene.get();
    ASSERT_TRUE(scene_->Build(10, pellix::kStudioTag, 1, false));
    ASSERT_TRUE(pellix::BeginGuild());
    GuildFieldEnvironment().camera.yaw = 0;  // up is north on the screen
    Frame();
  }
  int32_t Place(int32_t item, int32_t col, int32_t row, int32_t direction = 0) {
    const int32_t tag = pellix::CreateObjData(*scene_->housingMap, item, col, row, direction);
    if (tag != 0)
      user_->move_to_rental(orvane::item_id::from_bits(static_cast<uint32_t>(item)),
                            orvane::usual::BTLRENTAL_FIXTURE, 1);
    return tag;
  }
  pellix::CObject& Player() { return *scene_->player.lock(); }
  void PutPlayer(int32_t col, int32_t row, int32_t direction) {
    pellix::RemoveSchedule(Player());
    Player().SetPosV(pellix::CellCenter(*scene_->housingMap, {col, row}));
    Player().SetDirID(direction);
  }
  pellix::Cell PlayerCell() { return pellix::CellOfPoint(*scene_->housingMap, Player().GetPos()); }
  // Hands the hall back after a result, as the script does, and lets go of every input.
  void Resume() {
    ReleaseAll();
    ASSERT_TRUE(pellix::BeginGuild());
    Frame();
  }

  static void Key(SDL_Scancode key, bool down) { input_events::Key(key, down); }
  // At the pointer's place, as a click carries it.
  void Button(uint8_t button, bool down) const {
    input_events::MouseButton(button, down, pointer_.x, pointer_.y);
  }
  static void Wheel(float notches) { input_events::Wheel(notches); }
  void MoveTo(int x, int y) {
    pointer_ = {x, y};
    input_events::MoveTo(x, y);
  }
  void ReleaseAll() {
    for (SDL_Scancode key :
         {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT,
          SDL_SCANCODE_RETURN, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LCTRL, SDL_SCANCODE_Q,
          SDL_SCANCODE_KP_7, SDL_SCANCODE_SPACE, SDL_SCANCODE_PAGEDOWN})
      Key(key, false);
    for (uint8_t button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT}) Button(button, false);
    Frame();
  }
  // The screen point of a world point (the last frame's camera).
  POINT ScreenOf(const D3DXVECTOR3& world) {
    float screen[4] = {};
    D3D_ProjectToScreen(&world.x, screen);
    return {static_cast<LONG>(screen[0]), static_cast<LONG>(screen[1])};
  }
  // Polls, updates the guild process while it lives and draws it.
  void Frame(double step = 1.0 / 30) {
    clock_ += step;
    TheDIApplication->inputClock = clock_;
    TheDIApplication->Poll();
    if (pellix::GuildProcessSlot() == nullptr) return;
    pellix::GuildProcessSlot()->Update(step);
    pellix::GuildProcessSlot()->Draw();
  }
  void Frames(double seconds, double step = 1.0 / 30) {
    for (double t = 0; t < seconds - 1e-9; t += step) Frame(step);
  }

  pellix::CGuild* scene_ = nullptr;
  CProcess* script_ = nullptr;
  std::shared_ptr<orvane::usual::user_t> user_;
  int32_t (*savedPush_)(const char*, const char*, bool) = nullptr;
  pellix::GuildSoundFn savedSound_ = nullptr;
  double clock_ = 0;
  POINT pointer_{0, 0};
};

}  // namespace guild_test
