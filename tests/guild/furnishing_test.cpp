// The furnishing script functions from a Lua state made after the guild's script functions were
// installed, over the sample's studio: placing with its fly-in, in sight beyond the player, the
// rental and its return, removal and tiles under the tile lock, the item menus, changing the
// player, the item effects handed to recorders and the refusals of bad input.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "guild/effect_spawners.h"
#include "guild/guild_environment.h"
#include "guild/housing_geometry.h"
#include "guild/housing_queries.h"
#include "guild/install_guild.h"
#include "guild/schedule.h"
#include "script/script_api.h"
#include "tests/guild/drawn_box.h"
#include "tests/guild/guild_control_fixture.h"
#include "tests/script/script_test_support.h"

namespace guild_test {
namespace {

using namespace pellix;

class FurnishingTest : public GuildControl {
 protected:
  void SetUp() override {
    GuildControl::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    saved_ = InstalledGameScriptApi();
    InstallGuildScriptApi();
    lua_ = std::make_unique<LuaFixtureState>();
    PutPlayer(3, 3, 0);
  }
  void TearDown() override {
    lua_.reset();
    if (!IsSkipped()) InstalledGameScriptApi() = saved_;
    GuildControl::TearDown();
  }
  double Number(const std::string& expression) { return lua_->Number(expression); }
  std::string Text(const std::string& expression) { return lua_->Text(expression); }
  void Run(const std::string& chunk) { ASSERT_TRUE(lua_->Run(chunk)) << chunk; }
  const ITEMSTOCK& Stock(int32_t item) {
    return user_->stock(orvane::item_id::from_bits(static_cast<uint32_t>(item)));
  }

  // The sample's furnishing and guild modules, with the scenario's choices and notices recorded
  // in place of windows ("rows", "chosen", "notices"), a free count of each piece from the table
  // "free", and no pieces to place in the menu.
  void LoadSampleModules() {
    for (const char* module : {"/furnish.scb", "/guild.scb"}) {
      std::ifstream in(std::string(CORVALIS_SAMPLE_SCRIPTS) + module, std::ios::binary);
      Run(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    Run("rows, notices, free = {}, {}, {} "
        "function _param(text, code) rows[#rows + 1] = {text = text, code = code} end "
        "function _select(id, cancel, initial) chosen = initial end "
        "function _Message(text) notices[#notices + 1] = text end "
        "function _SetMenuPos() end function trace() end "
        "function taken_battle_quest() return nil end "
        "function _GLD_CreateItemMenu() return 0 end "
        "function get_item_(item) return {count = free[item] or 0} end "
        "function get_item_name_(item) return 'piece ' .. item end");
  }

  GameScriptApi saved_{};
  std::unique_ptr<LuaFixtureState> lua_;
};

// A table flies in from the player over 0.5 s in an arc (no higher than the hall's 5 in cells of 5
// makes on the studio's cells), lands with two sounds and is rented to the guild; a rug on the
// floor slides in without the arc and its sounds.
TEST_F(FurnishingTest, PlacingFliesTheItemInAndRentsIt) {
  struct Case {
    int32_t item;
    bool arc;
  };
  for (const Case& c : {Case{kTable, true}, Case{kRug, false}}) {
    SCOPED_TRACE(c.item);
    PutPlayer(3, 3, 0);
    RecordedSounds().clear();
    ASSERT_TRUE(lua_->Eval("GLD_IsHousingItem(" + std::to_string(c.item) + ")")[0].boolean);
    const auto tag =
        static_cast<int32_t>(Number("GLD_SetHousingItem(" + std::to_string(c.item) + ")"));
    ASSERT_NE(tag, 0);
    EXPECT_EQ(Stock(c.item).rentals[orvane::usual::BTLRENTAL_FIXTURE], 1);
    EXPECT_EQ(Stock(c.item).count, 2);
    EXPECT_GE(scene_->actionDelay, 0.6);
    const std::shared_ptr<CObject> object = FindObjectById(tag);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetScale(), D3DXVECTOR3(0, 0, 0));
    Frames(0.4);
    EXPECT_TRUE(RecordedSounds().empty());
    if (c.arc) {
      EXPECT_GT(object->GetOffset().y, 0.5f);
      EXPECT_LE(object->GetOffset().y, 5.0f);
    }
    Frames(0.3);
    const std::vector<std::string> landed = {"sg001", "sg001b"};
    EXPECT_EQ(RecordedSounds(), c.arc ? landed : std::vector<std::string>());
    EXPECT_EQ(FindScheduleOf(*object), nullptr);
    EXPECT_EQ(object->GetScale(), D3DXVECTOR3(1, 1, 1));
    const D3DXVECTOR3 placed = ObjectPosition(*scene_->housingMap, *FindObjData(tag));
    EXPECT_NEAR(object->GetPos().x, placed.x, 1e-4f);
    EXPECT_NEAR(object->GetPos().z, placed.z, 1e-4f);
    Run("GLD_RemovalItem(" + std::to_string(tag) + ", 0)");
    Frames(0.5);
  }
}

// A wall shelf chosen facing the north wall goes on the wall cell ahead, hung on that cell's edge
// toward the room at its height, turned to the room, and flies there as furniture does
// (artefacts/guild_wall_shelf.png).
TEST_F(FurnishingTest, AWallShelfHangsOnTheWallThePlayerFaces) {
  PutPlayer(3, 1, 0);
  const auto tag =
      static_cast<int32_t>(Number("GLD_SetHousingItem(" + std::to_string(kShelf) + ")"));
  ASSERT_NE(tag, 0);
  const ObjData& placed = *FindObjData(tag);
  EXPECT_EQ((Cell{placed.col, placed.row}), (Cell{3, 0}));
  EXPECT_EQ(placed.direction, 4);
  Frames(0.7);
  GuildFieldEnvironment().camera.distance = 12;
  Frame();
  SavePicture("guild_wall_shelf.png");
  const MapDefinition& map = *scene_->housingMap;
  const D3DXVECTOR3 at = FindObjectById(tag)->GetPos();
  EXPECT_NEAR(at.z, CellCenter(map, {3, 0}).z - map.grid / 2, 1e-4f) << "on the cell's edge";
  EXPECT_NEAR(at.y, map.basePos.y + FixtureOf(kShelf)->height, 1e-4f);
}

// A piece the player has none of free (never bought, or every one already placed) is placed all
// the same, renting nothing (the script decides what may be placed), and taken away gives nothing.
TEST_F(FurnishingTest, APieceNotOwnedIsPlacedWithoutARental) {
  const orvane::item_id table = orvane::item_id::from_bits(kTable);
  user_->add_item_count(table, -Stock(kTable).count);
  const auto tag =
      static_cast<int32_t>(Number("GLD_SetHousingItem(" + std::to_string(kTable) + ")"));
  ASSERT_NE(tag, 0);
  EXPECT_NE(FindObjData(tag), nullptr);
  EXPECT_EQ(Stock(kTable).count, 0);
  EXPECT_EQ(Stock(kTable).rentals[orvane::usual::BTLRENTAL_FIXTURE], 0);
  Frames(0.7);
  Run("GLD_RemovalItem(" + std::to_string(tag) + ", 0)");
  EXPECT_EQ(FindObjData(tag), nullptr);
  EXPECT_EQ(Stock(kTable).count, 0);
  EXPECT_EQ(Stock(kTable).total, 0);
}

// A cup placed in front of a player who faces away from the camera is seen over the player's head,
// not hidden behind the figure.
TEST_F(FurnishingTest, APiecePlacedBeyondThePlayerShowsOverItsHead) {
  PutPlayer(3, 3, 0);  // facing north, away from the camera
  const auto tag = static_cast<int32_t>(Number("GLD_SetHousingItem(" + std::to_string(kCup) + ")"));
  ASSERT_NE(tag, 0);
  Frames(0.7);
  const std::shared_ptr<CObject> cup = FindObjectById(tag);
  ASSERT_NE(cup, nullptr);
  SavePicture("guild_cup_beyond_player.png");
  const D3DXVECTOR3 head = Player().GetPos() + D3DXVECTOR3(0, Player().GetBounds().y, 0);
  EXPECT_LT(ScreenOf(cup->GetPos()).y, ScreenOf(head).y) << "the cup's foot over the player's head";
  const POINT middle = ScreenOf(cup->GetPos() + D3DXVECTOR3(0, 0.25f, 0));
  const D3DCOLOR seen = Pixels().at(static_cast<size_t>(middle.y) * kWidth + middle.x);
  EXPECT_FALSE((seen & 0xFF) > ((seen >> 16) & 0xFF) + 60) << "the player's blue over the cup";
}

// The table, placed along or across the player's view, is drawn over the two cells it takes,
// standing on the floor, and a cup put on it stands on its top, not in it or over it
// (artefacts/guild_table_<facing>.png).
TEST_F(FurnishingTest, TheTableFillsItsCellsAndACupStandsOnItsTop) {
  for (const int32_t facing : {0, 2}) {
    SCOPED_TRACE(facing);
    PutPlayer(3, 3, facing);
    const auto table =
        static_cast<int32_t>(Number("GLD_SetHousingItem(" + std::to_string(kTable) + ")"));
    ASSERT_NE(table, 0);
    Frames(0.7);
    PutPlayer(3, 3, facing);
    const auto cup =
        static_cast<int32_t>(Number("GLD_SetHousingItem(" + std::to_string(kCup) + ")"));
    ASSERT_EQ(FindObjData(cup)->parentTag, table);
    Frames(0.7);
    SavePicture("guild_table_" + std::to_string(facing) + ".png");
    const auto tableModel = std::dynamic_pointer_cast<CModelObj>(FindObjectById(table));
    const auto cupModel = std::dynamic_pointer_cast<CModelObj>(FindObjectById(cup));
    ASSERT_TRUE(tableModel != nullptr && cupModel != nullptr);
    D3DXVECTOR3 low, high, cupLow, cupHigh;
    ASSERT_TRUE(DrawnBox(*tableModel, &low, &high));
    ASSERT_TRUE(DrawnBox(*cupModel, &cupLow, &cupHigh));
    const MapDefinition& map = *scene_->housingMap;
    EXPECT_NEAR(low.y, map.basePos.y, 0.02f) << "on the floor";
    EXPECT_NEAR(high.y, map.basePos.y + FixtureOf(kTable)->height, 0.02f);
    EXPECT_NEAR(cupLow.y, high.y, 0.02f) << "the cup on the top";
    // Within the footprint's cells and covering most of each side.
    const Footprint f = ObjectFootprint(*FindObjData(table));
    const D3DXVECTOR3 centre = FootprintCentre(map, f);
    const float sizeX = f.cols * map.grid, sizeZ = f.rows * map.grid;
    EXPECT_NEAR((low.x + high.x) / 2, centre.x, 0.02f);
    EXPECT_NEAR((low.z + high.z) / 2, centre.z, 0.02f);
    EXPECT_GT(high.x - low.x, 0.75f * sizeX);
    EXPECT_LE(high.x - low.x, sizeX);
    EXPECT_GT(high.z - low.z, 0.75f * sizeZ);
    EXPECT_LE(high.z - low.z, sizeZ);
    Run("GLD_RemovalItem(" + std::to_string(table) + ", 0)");
    Frames(0.5);
  }
}

// Removal takes the table with the cup on it, gives both back and shrinks them into the player.
TEST_F(FurnishingTest, RemovalReturnsTheRentalsAndShrinksTheObjectsAway) {
  const auto table = static_cast<int32_t>(Number("GLD_SetHousingItem(31)"));
  Frames(0.7);
  PutPlayer(3, 3, 0);
  const auto cup = static_cast<int32_t>(Number("GLD_SetHousingItem(32)"));
  ASSERT_EQ(FindObjData(cup)->parentTag, table);
  Frames(0.7);
  ASSERT_EQ(Number("GLD_GetRemovalItemCount()"), 2);
  PutPlayer(3, 3, 0);
  EXPECT_EQ(Number("GLD_GetRemovalItem()"), cup) << "the nearest object ahead, on top";
  RecordedSounds().clear();
  EXPECT_EQ(Number("select('#', GLD_RemovalItem(" + std::to_string(table) + ", 0))"), 0);
  EXPECT_EQ(Number("GLD_GetRemovalItemCount()"), 0);
  EXPECT_EQ(Stock(kTable).rentals[orvane::usual::BTLRENTAL_FIXTURE], 0);
  EXPECT_EQ(Stock(kCup).count, 3);
  EXPECT_EQ(RecordedSounds(), std::vector<std::string>({"sg002"}));
  Frames(0.3);
  ASSERT_NE(FindObjectById(table), nullptr);
  EXPECT_LT(FindObjectById(table)->GetScale().x, 0.5f);
  Frames(0.2);
  EXPECT_EQ(FindObjectById(table), nullptr);
}

// A tile is kept from removal by the tile lock; taking up the tiles ignores the lock.
TEST_F(FurnishingTest, TilesStayUnderTheLockUntilTakenUp) {
  ASSERT_TRUE(lua_->Eval("GLD_SetHousingTile(36)")[0].boolean);
  const std::vector<int32_t> tiles = GetTiles();
  ASSERT_GT(tiles.size(), 15u);  // the studio's open floor
  Run("GLD_TileLock(true); GLD_RemovalItem(" + std::to_string(tiles.front()) + ", 0)");
  Run("GLD_RemovalItem(0, 0)");
  EXPECT_EQ(GetTiles(), tiles);
  RecordedSounds().clear();
  EXPECT_EQ(Number("select('#', GLD_RemovalTile())"), 0);
  EXPECT_TRUE(GetTiles().empty());
  EXPECT_EQ(RecordedSounds(), std::vector<std::string>({"sg002"}));
}

// The sample's guild module answering the right button: its choice offers to put away the piece in
// front of the player, naming it; the question that follows marks the piece with "put away"
// chosen at first, keeps it on "no" and gives it back to the stock on "put away". With nothing in
// front the row is not offered.
TEST_F(FurnishingTest, TheSamplesMenuPutsAwayThePieceInFront) {
  LoadSampleModules();
  constexpr int32_t kPutAwayRow = 1003, kKeep = 0, kPutAway = 1;
  // A pass of the module's loop with a script variable set: the rows it offers are recorded.
  const auto pass = [&](const std::string& variable, int32_t value) {
    Run("rows, chosen = {}, nil SetVar('" + variable + "', " + std::to_string(value) +
        ") _guild_loop_('top')");
  };
  // The text of the menu's row that puts a piece away, then chosen; empty when none is offered.
  const auto offersPutAway = [&] {
    pass("GldResult", GLDRSL_MENU);
    const std::string text = Text(
        "(function() for _, row in ipairs(rows) do if row.code == " + std::to_string(kPutAwayRow) +
        " then return row.text end end return '' end)()");
    pass("Code", text.empty() ? 0 : kPutAwayRow);
    return text;
  };
  EXPECT_EQ(offersPutAway(), "") << "nothing in front of the player";

  const auto table = static_cast<int32_t>(Number("GLD_SetHousingItem(31)"));
  ASSERT_NE(table, 0);
  Frames(0.7);
  PutPlayer(3, 3, 0);
  ASSERT_EQ(Number("GLD_GetRemovalItem()"), table);
  for (const int32_t answer : {kKeep, kPutAway}) {
    SCOPED_TRACE(answer);
    ASSERT_EQ(offersPutAway().rfind("piece 31", 0), 0u) << "the piece named";
    ASSERT_EQ(Number("#rows"), 2) << "the question";
    EXPECT_EQ(Number("rows[chosen + 1].code"), kPutAway) << "chosen at first";
    EXPECT_TRUE(scene_->removalGrid) << "the piece is marked while the question stands";
    pass("Code", answer);
    EXPECT_FALSE(scene_->removalGrid);
    Frames(0.5);
  }
  EXPECT_EQ(FindObjData(table), nullptr);
  EXPECT_EQ(FindObjectById(table), nullptr);
  EXPECT_EQ(Stock(kTable).count, 3);
  EXPECT_EQ(Stock(kTable).rentals[orvane::usual::BTLRENTAL_FIXTURE], 0);
}

// The sample's two questions over a piece, whether it goes where it is marked and whether it is put
// away, both list keeping things as they are first and the piece's move second, chosen at first.
TEST_F(FurnishingTest, TheSamplesQuestionsOfferTheMoveSecondChosenAtFirst) {
  LoadSampleModules();
  for (const char* ask : {"ask_where_piece_goes(32)", "ask_put_away()"}) {
    SCOPED_TRACE(ask);
    Run(std::string("rows, chosen = {}, nil ") + ask);
    ASSERT_EQ(Number("#rows"), 2);
    EXPECT_EQ(Number("rows[1].code"), 0) << "keep";
    EXPECT_EQ(Number("rows[2].code"), 1) << "the move";
    EXPECT_EQ(Number("chosen"), 1);
  }
}

// The sample's menu offers setting out on the battle quest taken on as its last row, below the
// piece in front to put away, the pieces, the selector and the shop: the choice opens with the
// pointer on its first row, where a quick click decides it.
TEST_F(FurnishingTest, TheSamplesMenuOffersTheQuestLast) {
  LoadSampleModules();
  constexpr int32_t kQuestRow = 1002, kPutAwayRow = 1003;
  Run("function taken_battle_quest() return 7, 'the nests' end");
  ASSERT_NE(Number("GLD_SetHousingItem(31)"), 0);
  Frames(0.7);
  Run("SetVar('GldResult', " + std::to_string(GLDRSL_MENU) + ") _guild_loop_('top')");
  ASSERT_GE(Number("#rows"), 4);
  EXPECT_EQ(Number("rows[1].code"), kPutAwayRow);
  EXPECT_EQ(Number("rows[#rows].code"), kQuestRow);
}

// The sample's fixture selector decided on a piece whose every one is placed (listed in grey): a
// notice says so and nothing is placed; a piece left free is placed.
TEST_F(FurnishingTest, TheSamplesSelectorPlacesOnlyAPieceLeftFree) {
  LoadSampleModules();
  Run("function get_menu_state_() return {results = {[0] = 31, [1] = 0}} end");
  EXPECT_TRUE(lua_->Eval("place_furnishing()")[0].boolean) << "the notice holds the script";
  EXPECT_EQ(Number("#notices"), 1);
  EXPECT_TRUE(GetMapObjects(0).empty());
  Run("free[31] = 1");
  EXPECT_FALSE(lua_->Eval("place_furnishing()")[0].boolean);
  EXPECT_EQ(Number("#notices"), 1);
  EXPECT_EQ(GetMapObjects(0).size(), 1u);
}

// While another player's room is shown the player walks and looks around it, but nothing is
// placed, removed or tiled, and the stock is as it was when the own guild comes back.
TEST_F(FurnishingTest, AVisitedRoomIsWalkedThroughButNotFurnished) {
  const auto table = static_cast<int32_t>(Number("GLD_SetHousingItem(31)"));
  ASSERT_NE(table, 0);
  Frames(0.7);
  ASSERT_TRUE(lua_->Eval("GLD_SetHousingTile(36)")[0].boolean);
  const std::vector<int32_t> tiles = GetTiles();
  ASSERT_TRUE(lua_->Eval("GLD_BackupGuild()")[0].boolean);  // the own guild waits, as in a visit
  const size_t objects = GuildObjects().size();
  PutPlayer(3, 3, 0);
  EXPECT_EQ(Number("GLD_SetHousingItem(32)"), 0);
  EXPECT_FALSE(lua_->Eval("GLD_SetHousingTile(36)")[0].boolean);
  Run("GLD_RemovalTile(); GLD_RemovalItem(" + std::to_string(table) +
      ", 0); GLD_RemovalItem(0, 0)");
  Frames(0.5);
  EXPECT_NE(FindObjData(table), nullptr);
  EXPECT_EQ(GuildObjects().size(), objects);
  EXPECT_EQ(GetTiles(), tiles);
  EXPECT_EQ(Stock(kTable).count, 2);
  EXPECT_EQ(Stock(kCup).count, 3);

  const D3DXVECTOR3 from = Player().GetPos();
  Key(SDL_SCANCODE_DOWN, true);  // away from the table, short of the door
  Frames(0.1);
  EXPECT_NE(scene_->walk, D3DXVECTOR3(0, 0, 0));
  ReleaseAll();
  EXPECT_NE(Player().GetPos(), from) << "the player walks in the visited room";

  ASSERT_TRUE(lua_->Eval("GLD_RestoreGuild()")[0].boolean);
  EXPECT_EQ(CountFixture(0, kTable), 1);
  EXPECT_EQ(Stock(kTable).count, 2);
  EXPECT_EQ(Stock(kTable).rentals[orvane::usual::BTLRENTAL_FIXTURE], 1);
}

// The furniture menu lists kind-4 items whose model is there (every piece the sample gives: the
// chair bought, the table won, the cup, shelf and rug given), the rare menu the rare cup alone,
// which has a place as the cup has; an index outside the list gives 0 and nil.
TEST_F(FurnishingTest, TheItemMenusListWhatTheHallCanShow) {
  EXPECT_EQ(Number("GLD_GetItemMenuListId(0)"), 0) << "empty before the first menu";
  const int32_t pieces[] = {kChair, kTable, kCup, kShelf, kRug};
  ASSERT_EQ(Number("_GLD_CreateItemMenu(false)"), static_cast<double>(std::size(pieces)));
  for (size_t i = 0; i < std::size(pieces); ++i)
    EXPECT_EQ(Number("GLD_GetItemMenuListId(" + std::to_string(i) + ")"), pieces[i]) << i;
  EXPECT_EQ(Text("GLD_GetItemMenuListName(2)"), "\x93\xA9\x8A\xED\x82\xCC\x83J\x83\x62\x83v");
  for (const char* index : {"5", "-1", "100000"}) {
    EXPECT_EQ(Number(std::string("GLD_GetItemMenuListId(") + index + ")"), 0) << index;
    EXPECT_EQ(Text(std::string("tostring(GLD_GetItemMenuListName(") + index + "))"), "nil");
  }
  EXPECT_EQ(Number("_GLD_CreateItemMenu(true)"), 1);
  EXPECT_EQ(Number("GLD_GetItemMenuListId(0)"), kCup | 0x10000) << "the rare cup";
  PutPlayer(3, 3, 0);
  EXPECT_TRUE(lua_->Eval("GLD_IsHousingItem(" + std::to_string(kCup | 0x10000) + ")")[0].boolean)
      << "the rare cup has a place as the cup has";
  EXPECT_EQ(Number("_GLD_CreateTileMenu()"), 1);
  EXPECT_EQ(Number("GLD_GetItemMenuListId(0)"), 50);
  EXPECT_EQ(Number("_GLD_CreateHouseMenu()"), 0);
}

TEST_F(FurnishingTest, ChangingThePlayerKeepsItsPlace) {
  const D3DXVECTOR3 at = Player().GetPos();
  EXPECT_FALSE(lua_->Eval("_GLD_ChangePlayer(10)")[0].boolean);
  EXPECT_FALSE(lua_->Eval("_GLD_ChangePlayer(12345)")[0].boolean);
  ASSERT_TRUE(lua_->Eval("_GLD_ChangePlayer(20)")[0].boolean);
  EXPECT_EQ(Player().row.id, 20u);
  EXPECT_EQ(Player().tag, TAG_Player);
  EXPECT_EQ(Player().GetPos(), at);
  EXPECT_EQ(FindObjectById(TAG_Player).get(), &Player());
}

TEST_F(FurnishingTest, BadInputChangesNothing) {
  const size_t objects = GuildObjects().size();
  EXPECT_EQ(Number("GLD_SetHousingItem(12345)"), 0);
  EXPECT_FALSE(lua_->Eval("GLD_IsHousingItem(12345)")[0].boolean);
  Run("GLD_RemovalItem(9999, 0)");
  EXPECT_EQ(Number("GLD_GetRemovalItem()"), 0) << "nothing ahead";
  EXPECT_EQ(GuildObjects().size(), objects);
  EXPECT_TRUE(RecordedSounds().empty());
  // Without a scene nothing is placed and nothing counted.
  GuildProcessSlot()->Release();
  EXPECT_EQ(Number("GLD_SetHousingItem(31)"), 0);
  EXPECT_EQ(Number("GLD_GetRemovalItemCount()"), 0);
  Run("GLD_SetHousingItemID(31); GLD_SetVisibleHousingItemGrid(true)");
}

struct EffectCall {
  std::string name;
  D3DXVECTOR3 position{0, 0, 0}, target{0, 0, 0};
  bool icon = false;
  double a = 0, b = 0;
};
std::vector<EffectCall>& Calls() {
  static std::vector<EffectCall> calls;
  return calls;
}

// The effect rows hand their numbers to the spawners, the icon from the item's key.
TEST_F(FurnishingTest, TheEffectRowsHandTheirArgumentsAndTheIcon) {
  GuildEffectSpawners& table = TheGuildEffectSpawners();
  const GuildEffectSpawners saved = table;
  Calls().clear();
  table.SpawnItemThrow = [](const D3DXVECTOR3& p, D3DTexture* t, const D3DXVECTOR3& to, float size,
                            double life) {
    Calls().push_back({"throw", p, to, t != nullptr, size, life});
  };
  table.SpawnItemPop = [](const D3DXVECTOR3& p, D3DTexture* t, float height, double size) {
    Calls().push_back({"pop", p, {}, t != nullptr, height, size});
  };
  table.ReleaseItemPop = [] { Calls().push_back({"release"}); };
  table.CreateSplash = [](const D3DXVECTOR3& p, float scale) {
    Calls().push_back({"splash", p, {}, false, scale});
  };
  table.CreateSucceed = [](const D3DXVECTOR3& p) { Calls().push_back({"succeed", p}); };
  table.CreateFailed = [](const D3DXVECTOR3& p) { Calls().push_back({"failed", p}); };
  Run("EFT_ItemThrow(31, 1, 2, 3, 4, 5, 6, 0.5, 1.5); EFT_ItemThrow(12345, 0, 0, 0, 0, 0, 0, 1, "
      "1)");
  Run("EFT_ItemPop(32, 1, 2, 3, 0.75, 0.25); EFT_ReleaseItemPop(); EFT_Splash(7, 8, 9, 2)");
  Run("EFT_Succeed(1, 1, 1); EFT_Failed(2, 2, 2)");
  table = saved;
  ASSERT_EQ(Calls().size(), 7u);
  EXPECT_EQ(Calls()[0].position, D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(Calls()[0].target, D3DXVECTOR3(4, 5, 6));
  EXPECT_TRUE(Calls()[0].icon);
  EXPECT_DOUBLE_EQ(Calls()[0].a, 0.5);
  EXPECT_DOUBLE_EQ(Calls()[0].b, 1.5);
  EXPECT_FALSE(Calls()[1].icon) << "an item without an icon row gives none";
  EXPECT_EQ(Calls()[2].name, "pop");
  EXPECT_TRUE(Calls()[2].icon);
  EXPECT_DOUBLE_EQ(Calls()[2].a, 0.75);
  EXPECT_DOUBLE_EQ(Calls()[2].b, 0.25);
  EXPECT_EQ(Calls()[3].name, "release");
  EXPECT_EQ(Calls()[4].position, D3DXVECTOR3(7, 8, 9));
  EXPECT_DOUBLE_EQ(Calls()[4].a, 2);
  EXPECT_EQ(Calls()[5].name, "succeed");
  EXPECT_EQ(Calls()[6].position, D3DXVECTOR3(2, 2, 2));
}

}  // namespace
}  // namespace guild_test
