// The guild hall's mode over the sample pack on the headless device, under a stand-in "Script":
// building the studio of a new guild and its garden, the process on the stack, the frame step, the
// camera sets, snapshots and the menu button (none while a visited room is shown), failures that
// leave no live scene, the GLD_ functions from Lua, the menu button: its bar, its see-through
// corners, drawn under a screen too, and its balloon; the pot and the book drawn on their own
// cells, the target icon's see-through pixels and the arrow over each marking only that one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/canvas.h"
#include "core/process.h"
#include "core/settings.h"
#include "guild/ambient_effects.h"
#include "guild/guild_environment.h"
#include "guild/guild_process.h"
#include "guild/housing_geometry.h"
#include "guild/housing_maps.h"
#include "guild/housing_walking.h"
#include "guild/install_guild.h"
#include "guild/model_object.h"
#include "guild/object_list.h"
#include "guild/scene_block.h"
#include "platform/win32/debug_output.h"
#include "script/script_api.h"
#include "script/script_vars.h"
#include "services/save_menus.h"
#include "tests/guild/drawn_box.h"
#include "tests/guild/guild_scene_fixture.h"
#include "tests/script/script_test_support.h"

namespace guild_test {
namespace {

using namespace pellix;

int g_snapshots = 0;

class GuildModeTest : public GuildScene {
 protected:
  void SetUp() override {
    GuildScene::SetUp();
    if (IsSkipped()) return;
    TheGuild() = {};
    SetScriptVar("PlusMode", 0);
    LetterboxRect = {0, 0, kWidth, kHeight};
    CanvasScale = kWidth / 1024.0;
    script_ = new CProcess("Script");
    savedPush_ = SaveMenusServices().PushGameData;
    SaveMenusServices().PushGameData = [](const char*, const char*, bool) {
      ++g_snapshots;
      return 0;
    };
    g_snapshots = 0;
    SetDebugOutputSink([this](std::string_view text) { log_ += text; });
  }
  void TearDown() override {
    SetDebugOutputSink({});
    if (GuildProcessSlot() != nullptr) GuildProcessSlot()->Release();
    if (script_ != nullptr) script_->Release();
    if (savedPush_ != nullptr) SaveMenusServices().PushGameData = savedPush_;
    TheGuild() = {};
    GuildScene::TearDown();
  }
  CGuild* Create(int32_t player = 10, int32_t map = kStudioTag) {
    if (!CreateGuildProcess()) return nullptr;
    CGuild* scene = GuildProcessSlot()->scene.get();
    return scene->Build(player, map, 1, true) ? scene : nullptr;
  }
  bool Logged(const char* line) const { return log_.find(line) != std::string::npos; }
  // The studio begun, and the centre of its pot; null when either fails.
  CGuild* BeginStudio(D3DXVECTOR3* pot) {
    CGuild* scene = Create();
    if (scene == nullptr || !BeginGuild() || !UnitCentre(*scene->housingMap, kPotUnit, pot))
      return nullptr;
    return scene;
  }
  // The player put at `at` facing `yaw`, and the hall run a dozen frames after.
  static void StandHero(CGuild& scene, const D3DXVECTOR3& at, float yaw) {
    const std::shared_ptr<CObject> hero = scene.player.lock();
    hero->SetPosV(at);
    hero->SetYaw(yaw);
    for (int frame = 0; frame < 12; ++frame) GuildProcessSlot()->Update(1.0 / 30);
  }

  CProcess* script_ = nullptr;
  int32_t (*savedPush_)(const char*, const char*, bool) = nullptr;
  std::string log_;
};

TEST(GuildFrameStep, FastForwardMultipliesThenCaps) {
  struct Case {
    double step;
    bool fast;
    double processed;
  };
  for (const Case& c : {Case{0.3, false, 0.125}, Case{0.05, true, 0.125}, Case{0.02, true, 0.08},
                        Case{0.02, false, 0.02}}) {
    EXPECT_DOUBLE_EQ(GuildFrameStep(c.step, c.fast), c.processed) << c.step << " " << c.fast;
  }
}

TEST_F(GuildModeTest, ANewGuildGetsItsDefaultMapsAndTheStudioScene) {
  CGuild* scene = Create();
  ASSERT_NE(scene, nullptr) << log_;
  ASSERT_EQ(TheGuild().maps.size(), 2u);
  EXPECT_EQ(FindMap(kStudioTag)->record.mapId, 210);
  EXPECT_EQ(FindMap(kGardenTag)->record.mapId, 200);
  EXPECT_EQ(TheGuild().currentMapTag, kStudioTag);
  // "Script" was raised over the new process; the objects stand in the studio.
  EXPECT_TRUE(IsTopProcess("Script"));
  EXPECT_EQ(FindProcess("Guild"), GuildProcessSlot());
  ASSERT_NE(FindObjectById(TAG_Player), nullptr);
  ASSERT_NE(FindObjectById(TAG_Pot), nullptr);
  EXPECT_EQ(FindObjectById(TAG_Pot)->row.id, 0xFFFFu);
  EXPECT_NE(FindObjectById(TAG_Book), nullptr);
  EXPECT_NE(FindObjectById(TAG_Camera), nullptr);
  EXPECT_EQ(scene->buttons.size(), 1u);
  EXPECT_EQ(scene->barTimer, 3.25);
  EXPECT_EQ(g_snapshots, 1);
  EXPECT_EQ(TheGuild().flags & kTileLockFlag, kTileLockFlag);

  ASSERT_TRUE(BeginGuild());
  EXPECT_TRUE(IsTopProcess("Guild"));
  const double clock = scene->clock;
  GuildProcessSlot()->Update(0.3);
  EXPECT_DOUBLE_EQ(scene->clock - clock, 0.125);
  // On top, the scene keeps the player's spot and the studio's camera set.
  EXPECT_NE(TheGuild().savedFacing, FLT_MAX);
  EXPECT_GT(TheGuild().cameraSets[0][5], 0.0f);
  // The studio's floor fills the middle of the picture.
  GuildProcessSlot()->Draw();
  SavePicture("guild_studio.png");
  const D3DCOLOR floor = Pixels()[kWidth * (kHeight * 3 / 4) + kWidth / 2];
  EXPECT_GT(std::max({(floor >> 16) & 0xFF, (floor >> 8) & 0xFF, floor & 0xFF}), 24u);
}

// The door out of the studio is seen to lead out: the garden's ground is a lawn, the studio's planks.
TEST_F(GuildModeTest, TheGardenIsALawnAndTheStudioHasPlanks) {
  struct Case {
    int32_t map;
    bool green;
  };
  for (const Case& c : {Case{kStudioTag, false}, Case{kGardenTag, true}}) {
    if (GuildProcessSlot() != nullptr) GuildProcessSlot()->Release();
    ASSERT_NE(Create(10, c.map), nullptr) << log_;
    GuildProcessSlot()->Draw();
    const D3DCOLOR ground = Pixels()[kWidth * (kHeight * 3 / 4) + kWidth / 4];
    EXPECT_EQ(((ground >> 8) & 0xFF) > ((ground >> 16) & 0xFF), c.green)
        << c.map << " " << std::hex << ground;
  }
}

TEST_F(GuildModeTest, AVisitedRoomHasNoMenuButtonAndNoSnapshot) {
  ASSERT_NE(Create(), nullptr);
  GuildProcessSlot()->Release();
  g_snapshots = 0;
  TheGuild().backup = {1, 2, 3};
  CGuild* scene = Create();
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->buttons.empty());
  GuildProcessSlot()->Update(0.1);
  EXPECT_EQ(g_snapshots, 0);
}

// A set of distance 0 is unset and leaves the map's camera alone; a set with a distance is taken.
TEST_F(GuildModeTest, TheMapsCameraSetAppliesOnlyWithADistance) {
  TheGuild().cameraSets[0] = {0, 0, 0, 0.5f, 0.4f, 0.0f};
  ASSERT_NE(Create(), nullptr);
  const float unsetDistance = GuildFieldEnvironment().camera.distance;
  EXPECT_NE(GuildFieldEnvironment().camera.yaw, 0.5f);
  GuildProcessSlot()->Release();
  TheGuild().cameraSets[0] = {0, 0, 0, 0.5f, 0.4f, 50.0f};
  ASSERT_NE(Create(), nullptr);
  EXPECT_NE(unsetDistance, 50.0f);
  EXPECT_FLOAT_EQ(GuildFieldEnvironment().camera.distance, 50.0f);
  EXPECT_FLOAT_EQ(GuildFieldEnvironment().camera.yaw, 0.5f);
}

TEST_F(GuildModeTest, AFailedBuildLogsItsLineAndLeavesNoLiveScene) {
  ASSERT_NE(Create(), nullptr);
  MapData unknown;
  unknown.record.mapTag = 5;
  unknown.record.mapId = 999;
  TheGuild().maps.push_back(unknown);
  struct Case {
    int32_t player, map;
    const char* line;
  };
  for (const Case& c :
       {Case{10, 7, "error: is not map-data. 7"}, Case{10, 5, "MapID is not present. 999"},
        Case{999, kStudioTag, "error: is not 3d-data. 0 1"}}) {
    log_.clear();
    EXPECT_EQ(Create(c.player, c.map), nullptr) << c.line;
    EXPECT_TRUE(Logged(c.line)) << log_;
    // The process stays, but nothing addresses its scene.
    EXPECT_NE(GuildProcessSlot(), nullptr);
    EXPECT_EQ(LiveGuildScene(), nullptr);
    EXPECT_FALSE(BeginGuild());
  }
}

class GuildScriptTest : public GuildModeTest {
 protected:
  void SetUp() override {
    GuildModeTest::SetUp();
    if (IsSkipped()) return;
    saved_ = InstalledGameScriptApi();
    InstallGuildScriptApi();
    lua_ = std::make_unique<LuaFixtureState>();
  }
  void TearDown() override {
    lua_.reset();
    if (!IsSkipped()) InstalledGameScriptApi() = saved_;
    GuildModeTest::TearDown();
  }
  bool True(const std::string& expression) { return lua_->Eval(expression)[0].boolean; }

  GameScriptApi saved_{};
  std::unique_ptr<LuaFixtureState> lua_;
};

TEST_F(GuildScriptTest, TheModeFunctionsSteerTheLiveScene) {
  // Without a scene the functions that need one do nothing.
  EXPECT_FALSE(True("GLD_Begin()"));
  EXPECT_FALSE(True("GLD_IsWait(0)"));
  ASSERT_TRUE(True("GLD_Create(10, TAG_Studio, 1, false)")) << log_;
  CGuild* scene = LiveGuildScene();
  ASSERT_NE(scene, nullptr);

  ASSERT_TRUE(lua_->Run("GLD_SetKeyWait(false)"));
  EXPECT_TRUE(scene->holdUntilIdle);
  ASSERT_TRUE(lua_->Run("GLD_SetWait(0.5)"));
  EXPECT_TRUE(True("GLD_IsWait(0)"));
  scene->scriptWait = 0;
  EXPECT_FALSE(True("GLD_IsWait(TAG_Player)"));
  EXPECT_EQ(lua_->Number("GLD_GetSmokeScale(3)"), 0);

  // A moved look-at point is no change of the camera; a turned heading is.
  ASSERT_TRUE(lua_->Run("GLD_InitCamera()"));
  GuildFieldEnvironment().camera.x += 3;
  EXPECT_FALSE(True("GLD_IsAlterCamera()"));
  GuildFieldEnvironment().camera.yaw += 0.25f;
  EXPECT_TRUE(True("GLD_IsAlterCamera()"));

  TheGuild().cameraSets[1][5] = 9;
  ASSERT_TRUE(lua_->Run("GLD_ResetCamera(); GLD_LastMapTag(false)"));
  EXPECT_EQ(TheGuild().cameraSets[1][5], 0.0f);
  EXPECT_EQ(TheGuild().lastMapTag, kStudioTag);

  ASSERT_TRUE(lua_->Run("GLD_SetEnable(false)"));
  EXPECT_FALSE(GuildProcessSlot()->active);
  ASSERT_TRUE(True("GLD_Begin()"));
  EXPECT_TRUE(GuildProcessSlot()->shown);
  EXPECT_TRUE(IsTopProcess("Guild"));
  ASSERT_TRUE(lua_->Run("GLD_Release()"));
  EXPECT_EQ(GuildProcessSlot(), nullptr);
  EXPECT_EQ(FindProcess("Guild"), nullptr);
}

TEST(GuildMenuBar, TheTimerFollowsTheCursorAndTheSetting) {
  struct Case {
    double timer;
    bool onBar, autoHide;
    double after;
  };
  for (const Case& c :
       {Case{0.1, true, true, 3.4}, Case{1.0, true, true, 3.25}, Case{3.4, true, true, 3.4},
        Case{0.1, false, true, 0.1}, Case{0.1, false, false, 3.25}, Case{3.4, true, false, 3.25}}) {
    EXPECT_DOUBLE_EQ(SlideBarTimer(c.timer, c.onBar, c.autoHide), c.after) << c.timer;
  }
  EXPECT_FLOAT_EQ(HiddenShare(3.5), 1.0f);
  EXPECT_FLOAT_EQ(HiddenShare(3.25), 0.0f);
  EXPECT_FLOAT_EQ(HiddenShare(1.0), 0.0f);
  EXPECT_FLOAT_EQ(HiddenShare(0.1), 0.6f);
}

// A screen pushed over the hall, with the scenario raised above both, leaves the button drawn as
// before: the screen's own pictures keep clear of its corner.
TEST_F(GuildModeTest, TheButtonIsDrawnWhileAScreenStandsOverTheHall) {
  ASSERT_NE(Create(), nullptr);
  const std::optional<RECT> rect = GuildProcessSlot()->scene->buttons[0]->FrameRect();
  ASSERT_TRUE(rect.has_value());
  const size_t centre = kWidth * static_cast<size_t>((rect->top + rect->bottom) / 2) +
                        static_cast<size_t>((rect->left + rect->right) / 2);
  GuildProcessSlot()->Draw();
  const D3DCOLOR shown = Pixels()[centre];
  CProcess* shop = new CProcess("shop_menu");
  RaiseProcess("Script");
  GuildProcessSlot()->Draw();
  EXPECT_EQ(Pixels()[centre], shown);
  shop->Release();
  GuildProcessSlot()->Draw();
  EXPECT_EQ(Pixels()[centre], shown);
}

// The button's picture is a round button on see-through corners: the room shows there.
TEST_F(GuildModeTest, TheRoomShowsThroughTheButtonsCorners) {
  ASSERT_NE(Create(), nullptr);
  ASSERT_TRUE(BeginGuild());
  GuildProcessSlot()->Update(0.01);
  GuildProcessSlot()->Draw();
  SavePicture("guild_menu_button.png");
  const std::optional<RECT> rect = GuildProcessSlot()->scene->buttons[0]->FrameRect();
  ASSERT_TRUE(rect.has_value());
  const D3DCOLOR corner = Pixels()[kWidth * static_cast<size_t>(rect->top + 1) + rect->left + 1];
  EXPECT_GT(std::max({(corner >> 16) & 0xFF, (corner >> 8) & 0xFF, corner & 0xFF}), 24u)
      << std::hex << corner;
}

// What the player clicks is the unit's cell: the pot and the book are drawn standing on their own
// cells, whatever lift the hall gives the book.
TEST_F(GuildModeTest, ThePotAndTheBookStandOnTheirOwnCells) {
  CGuild* scene = Create();
  ASSERT_NE(scene, nullptr) << log_;
  GuildProcessSlot()->Draw();
  for (const int32_t tag : {TAG_Pot, TAG_Book}) {
    const auto object = std::dynamic_pointer_cast<CModelObj>(FindObjectById(tag));
    ASSERT_NE(object, nullptr) << tag;
    D3DXVECTOR3 low, high;
    ASSERT_TRUE(DrawnBox(*object, &low, &high)) << tag;
    D3DXVECTOR3 unit{};
    ASSERT_TRUE(UnitCentre(*scene->housingMap, tag == TAG_Pot ? kPotUnit : kBookUnit, &unit));
    const D3DXVECTOR3 middle = (low + high) * 0.5f;
    EXPECT_NEAR(middle.x, unit.x, 0.5f) << tag;
    EXPECT_NEAR(middle.z, unit.z, 0.5f) << tag;
    EXPECT_NEAR(std::min(low.y, high.y), 0.0f, 0.05f) << tag << ": on the floor";
  }
}

// The icon over the pot is an arrow on clear pixels: the room shows round it, not a black square.
TEST_F(GuildModeTest, TheRoomShowsRoundTheTargetIcon) {
  D3DXVECTOR3 pot{};
  CGuild* scene = BeginStudio(&pot);
  ASSERT_NE(scene, nullptr) << log_;
  // On the cell west of the pot's south-west one, facing east toward it.
  const float grid = scene->housingMap->grid;
  StandHero(*scene, pot + D3DXVECTOR3(-1.5f * grid, 0, -0.5f * grid), 1.5707964f);
  ASSERT_EQ(scene->targetId, -kPotUnit);
  GuildProcessSlot()->Draw();
  SavePicture("guild_target_icon.png");
  pot.y += 6 + static_cast<float>(std::fabs(std::sin(4 * scene->targetIconTime)));
  float screen[4] = {};
  ASSERT_TRUE(D3D_ProjectToScreen(&pot.x, screen));
  // The icon's lower left corner, beside the arrow's tip on the anchor.
  const int x = static_cast<int>(screen[0]) - 30, y = static_cast<int>(screen[1]) - 2;
  ASSERT_TRUE(x >= 0 && y >= 0 && x < static_cast<int>(kWidth) && y < static_cast<int>(kHeight));
  const D3DCOLOR corner = Pixels()[kWidth * static_cast<size_t>(y) + static_cast<size_t>(x)];
  EXPECT_GT(std::max({(corner >> 16) & 0xFF, (corner >> 8) & 0xFF, corner & 0xFF}), 24u)
      << std::hex << corner;
}

// The target icon is drawn after the room, over its figures and pieces: a player standing right
// behind the pot, as near as the squares of its cells let him, where his figure crosses the pot's
// arrow, hides none of it. The icon keeps its 64 pixels on any back buffer, so on this small one
// it is three times as large against the room as on the game's 1024-pixel window; seen as there
// with the camera zoomed out as far as the room lets it (that distance, 320 / 1024 times as far
// here), the arrow leaves most of the player's figure in sight.
TEST_F(GuildModeTest, ThePotsArrowIsDrawnOverAPlayerBehindThePot) {
  D3DXVECTOR3 pot{};
  CGuild* scene = BeginStudio(&pot);
  ASSERT_NE(scene, nullptr) << log_;
  const std::optional<Footprint> potCells = UnitFootprint(*scene->housingMap, kPotUnit);
  ASSERT_TRUE(potCells);
  // North of the pot's middle on the north side of its cells' squares, facing south toward it.
  const float grid = scene->housingMap->grid;
  StandHero(*scene, pot + D3DXVECTOR3(0, 0, potCells->rows * grid / 2 + 1), 3.1415927f);
  ASSERT_EQ(scene->targetId, -kPotUnit);
  ASSERT_GE(scene->targetIconTime, 0.15) << "the arrow at its full height";
  const std::shared_ptr<CObject> hero = scene->player.lock();
  const std::shared_ptr<D3DTexture> icon = scene->targetIcon;
  const auto frame = [&](bool figure, bool arrow) {
    hero->SetFlag(CObject::kShown, figure);
    scene->targetIcon = arrow ? icon : nullptr;
    GuildProcessSlot()->Draw();
    return Pixels();
  };
  struct Count {
    size_t arrow = 0, figure = 0, figureUnderArrow = 0, arrowCovered = 0;
  };
  const auto count = [&](const char* picture) {
    const std::vector<D3DCOLOR> room = frame(false, false);
    const std::vector<D3DCOLOR> withFigure = frame(true, false);
    const std::vector<D3DCOLOR> arrowAlone = frame(false, true);
    const std::vector<D3DCOLOR> both = frame(true, true);
    SavePicture(picture);
    Count n;
    for (size_t i = 0; i < room.size(); ++i) {
      const bool figure = withFigure[i] != room[i];
      n.figure += figure ? 1 : 0;
      if (arrowAlone[i] == room[i]) continue;
      ++n.arrow;
      n.figureUnderArrow += figure ? 1 : 0;
      n.arrowCovered += both[i] != arrowAlone[i] ? 1 : 0;
    }
    return n;
  };
  const Count large = count("guild_player_behind_pot.png");
  ASSERT_GT(large.arrow, 200u);
  ASSERT_GT(large.figureUnderArrow, 20u) << "the figure crosses the arrow";
  EXPECT_EQ(large.arrowCovered, 0u) << "of the arrow's " << large.arrow << " pixels";

  scene->debug = true;  // the camera off the room's limits
  SFieldEnv& environment = GuildFieldEnvironment();
  environment.camera.distance = environment.cameraMax.distance * kWidth / 1024;
  GuildProcessSlot()->Update(1.0 / 30);
  const Count asOnTheWindow = count("guild_player_behind_pot_zoomed_out.png");
  ASSERT_GT(asOnTheWindow.figure, 100u);
  EXPECT_LT(asOnTheWindow.figureUnderArrow * 5, asOnTheWindow.figure)
      << asOnTheWindow.figureUnderArrow << " of the figure's " << asOnTheWindow.figure
      << " pixels under the arrow";
}

// The screen rectangle of the drawn box of a model object, seen by the last drawn frame's camera.
RECT ScreenBox(const CModelObj& object) {
  D3DXVECTOR3 low, high;
  RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  if (!DrawnBox(object, &low, &high)) return box;
  for (int corner = 0; corner < 8; ++corner) {
    D3DXVECTOR3 at{(corner & 1) != 0 ? high.x : low.x, (corner & 2) != 0 ? high.y : low.y,
                   (corner & 4) != 0 ? high.z : low.z};
    float screen[4] = {};
    if (!D3D_ProjectToScreen(&at.x, screen)) continue;
    box.left = std::min(box.left, static_cast<LONG>(screen[0]));
    box.right = std::max(box.right, static_cast<LONG>(screen[0]));
    box.top = std::min(box.top, static_cast<LONG>(screen[1]));
    box.bottom = std::max(box.bottom, static_cast<LONG>(screen[1]));
  }
  return box;
}

// A player standing by the pot or the book sees its arrow right above it, on the screen, and over
// nothing else: the arrow over the pot (6 up in cells of 5) is not taken for the book's, nor the
// reverse, and its foot stands less than a cell over the piece's top.
TEST_F(GuildModeTest, TheArrowOverThePotOrTheBookStandsRightAboveOnlyThatOne) {
  struct Case {
    int32_t tag, unit, otherTag;
    float lift;
  };
  for (const Case& c :
       {Case{TAG_Pot, kPotUnit, TAG_Book, 6}, Case{TAG_Book, kBookUnit, TAG_Pot, 3}}) {
    SCOPED_TRACE(c.tag);
    CGuild* scene = Create();
    ASSERT_NE(scene, nullptr) << log_;
    ASSERT_TRUE(BeginGuild());
    D3DXVECTOR3 unit{};
    ASSERT_TRUE(UnitCentre(*scene->housingMap, c.unit, &unit));
    // Beside its last row on the side of the room's middle, facing it.
    const std::optional<Footprint> cells = UnitFootprint(*scene->housingMap, c.unit);
    ASSERT_TRUE(cells);
    const bool fromWest = cells->col > 3;
    const Cell beside{fromWest ? cells->col - 1 : cells->col + cells->cols,
                      cells->row + cells->rows - 1};
    StandHero(*scene, CellCenter(*scene->housingMap, beside), fromWest ? 1.5707964f : -1.5707964f);
    ASSERT_EQ(scene->targetId, -c.unit);
    GuildProcessSlot()->Draw();
    SavePicture(c.tag == TAG_Pot ? "guild_pot_arrow.png" : "guild_book_arrow.png");
    D3DXVECTOR3 anchor = unit;
    anchor.y += c.lift;
    float screen[4] = {};
    ASSERT_TRUE(D3D_ProjectToScreen(&anchor.x, screen));
    const auto x = static_cast<LONG>(screen[0]), y = static_cast<LONG>(screen[1]);
    // The icon is 64 pixels square on the back buffer: as large as on the 1024-pixel canvas.
    const LONG half = static_cast<LONG>(32 * CanvasScale), height = 2 * half;
    const RECT arrow{x - half, y - height, x + half, y};
    EXPECT_GE(arrow.top, 0) << "the arrow shows whole";
    const auto own = std::dynamic_pointer_cast<CModelObj>(FindObjectById(c.tag));
    const auto other = std::dynamic_pointer_cast<CModelObj>(FindObjectById(c.otherTag));
    ASSERT_TRUE(own != nullptr && other != nullptr);
    const RECT ownBox = ScreenBox(*own), otherBox = ScreenBox(*other);
    D3DXVECTOR3 low, high;
    ASSERT_TRUE(DrawnBox(*own, &low, &high));
    const float top = std::max(low.y, high.y);
    EXPECT_GE(anchor.y, top) << "the arrow's foot over the piece";
    EXPECT_LT(anchor.y, top + scene->housingMap->grid) << "and right above it";
    EXPECT_TRUE(ownBox.left <= x && x <= ownBox.right) << "above its own piece";
    const bool overOther = arrow.left < otherBox.right && otherBox.left < arrow.right &&
                           arrow.top < otherBox.bottom && otherBox.top < arrow.bottom;
    EXPECT_FALSE(overOther) << "arrow " << arrow.left << "," << arrow.top << " " << arrow.right
                            << "," << arrow.bottom << "; the other piece " << otherBox.left << ","
                            << otherBox.top << " " << otherBox.right << "," << otherBox.bottom;
    GuildProcessSlot()->Release();
  }
}

TEST_F(GuildModeTest, TheBalloonShowsOnlyAfterTheSettingsDelay) {
  const MainSettings saved = Settings;
  Settings.BalloonEnable = 1;
  Settings.BalloonTime = 500;
  CGuild* scene = Create();
  ASSERT_NE(scene, nullptr);
  GuildMenuButton& button = *scene->buttons[0];
  button.ShowFrame(1);
  button.Advance(0.1);
  ASSERT_NE(button.balloon, nullptr);
  EXPECT_DOUBLE_EQ(button.balloonDelay, 0.5);
  button.Advance(0.3);
  EXPECT_GT(button.balloonDelay, 0.0);
  button.Advance(0.3);
  EXPECT_EQ(button.balloonDelay, 0.0);
  button.ShowFrame(0);
  button.Advance(0.1);
  EXPECT_EQ(button.balloon, nullptr);
  Settings = saved;
}

// A saved spot that lies off the walkable cells (a save whose spot is in a wall, or off the grid)
// puts the player on the centre of the walkable cell nearest it, not inside the wall.
TEST_F(GuildModeTest, ASavedSpotOffTheWalkableCellsGoesToTheNearestCellsCentre) {
  MapDefinition studio;
  ASSERT_TRUE(LoadMapDefinition(studio, "studio"));
  struct Case {
    Cell saved;
    Cell stands;
  };
  for (const Case& c : {Case{{0, 2}, {1, 2}}, Case{{-3, 3}, {1, 3}}}) {  // the west wall, beyond it
    TheGuild().savedSpot = CellCenter(studio, c.saved);
    TheGuild().savedFacing = 1;
    CGuild* scene = Create();
    ASSERT_NE(scene, nullptr) << log_;
    const D3DXVECTOR3 at = scene->player.lock()->GetPos();
    const D3DXVECTOR3 centre = CellCenter(studio, c.stands);
    EXPECT_NEAR(at.x, centre.x, 1e-4f) << c.saved.col;
    EXPECT_NEAR(at.z, centre.z, 1e-4f) << c.saved.col;
    GuildProcessSlot()->Release();
  }
}

// The garden saved where the player stood after walking in through its door, a cell further in,
// and against its west fence, then loaded back: the player stands where he stood, and the view is
// the one he had there.
TEST_F(GuildModeTest, AGardenLoadedBackShowsTheViewThePlayerWalkedTo) {
  struct Case {
    const char* spot;
    int32_t cellsIn;
    float west, south;  // walked toward the west fence, then along it
  };
  for (const Case& c : {Case{"entrance", 0, 0, 0}, Case{"a cell in", 1, 0, 0},
                        Case{"against the fence", 1, 1000, 0.6f}}) {
    SCOPED_TRACE(c.spot);
    ASSERT_NE(Create(10, kStudioTag), nullptr);
    TheGuild().lastMapTag = kStudioTag;  // through the studio's door
    CGuild* garden = Create(10, kGardenTag);
    ASSERT_NE(garden, nullptr) << log_;
    RaiseProcess("Guild");
    const std::shared_ptr<CObject> me = garden->player.lock();
    ASSERT_NE(me, nullptr);
    const MapDefinition& map = *garden->housingMap;
    const Cell entrance = CellOfPoint(map, me->GetPos());
    me->SetPosV(CellCenter(map, {entrance.col, entrance.row + c.cellsIn}));
    MoveCharacter(D3DXVECTOR3(-c.west, 0, 0), map, *me);
    MoveCharacter(D3DXVECTOR3(0, 0, -c.south), map, *me);
    for (int i = 0; i < 10; ++i) GuildProcessSlot()->Update(1.0 / 30);
    const D3DXVECTOR3 stood = me->GetPos();
    const GuildCameraSet walked = OrbitCamera();
    GuildProcessSlot()->Draw();
    const std::vector<D3DCOLOR> walkedPixels = Pixels();
    SavePicture(std::string("garden_walked_to_") + c.spot);
    std::vector<uint8_t> block;
    SaveGuildScene(block);

    GuildProcessSlot()->Release();
    GuildFieldEnvironment() = SFieldEnv();
    TheGuild().cameraSets = {};
    ASSERT_EQ(LoadGuildScene(block.data(), block.data() + block.size()),
              block.data() + block.size());
    garden = Create(10, kGardenTag);
    ASSERT_NE(garden, nullptr) << log_;
    RaiseProcess("Guild");
    for (int i = 0; i < 10; ++i) GuildProcessSlot()->Update(1.0 / 30);
    const D3DXVECTOR3 loadedAt = garden->player.lock()->GetPos();
    EXPECT_NEAR(loadedAt.x, stood.x, 1e-4f);
    EXPECT_NEAR(loadedAt.z, stood.z, 1e-4f);
    const GuildCameraSet loaded = OrbitCamera();
    for (size_t i = 0; i < walked.size(); ++i)
      EXPECT_NEAR(loaded[i], walked[i], 1e-4f) << "camera value " << i;
    GuildProcessSlot()->Draw();
    SavePicture(std::string("garden_loaded_back_") + c.spot);
    EXPECT_TRUE(Pixels() == walkedPixels) << "the loaded view is not the walked one";
    GuildProcessSlot()->Release();
  }
}

}  // namespace
}  // namespace guild_test
