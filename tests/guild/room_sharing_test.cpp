// Sharing the guild room against the loopback room server: a visit and the own guild brought back
// byte for byte, a second visit, rooms that cannot be had or read leaving everything as it was, a
// save during a visit, the room pages of the choice window, the upload refused during a visit, and
// the script functions from Lua.
#include "guild/room_sharing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gamedata/script_api/game_natives.h"
#include "guild/install_guild.h"
#include "guild/layout_block.h"
#include "online/install_online.h"
#include "online/room_upload.h"
#include "platform/text/sjis_text.h"
#include "script/script_api.h"
#include "services/guild_hall.h"
#include "tests/guild/housing_fixture.h"
#include "tests/online/room_server.h"
#include "tests/script/script_test_support.h"

namespace housing_test {
namespace {

using namespace pellix;

struct Item {
  std::string text;
  int32_t code;
  std::string tip;
};

std::vector<Item>& Items() {
  static std::vector<Item> items;
  return items;
}

std::vector<uint8_t> Blob() {
  std::vector<uint8_t> blob;
  BackupGuild(blob);
  return blob;
}

class RoomSharingTest : public HousingTest {
 protected:
  void SetUp() override {
    HousingTest::SetUp();
    savedOnline_ = OnlineServices();
    savedGuild_ = GuildHallServices();
    InstallOnlineServices();
    InstallGuildServices();
    server_.Arrange();
    Items().clear();
    savedSink_ = RoomChoiceItems();
    RoomChoiceItems() = [](const char* text, int32_t code, const char* tip) {
      Items().push_back({text, code, tip});
    };
    // Another player's studio with a table, stored as room files on the server.
    MakeStudio();
    Place(studio_, kTable, 2, 2);
    visited_ = Blob();
    Place(studio_, kCup, 2, 2);
    secondVisited_ = Blob();
    TheGuild() = {};
    // The player's own: a rug in the studio.
    MakeStudio();
    Place(studio_, kRug, 1, 1);
    own_ = Blob();
    AddRoom("room_a", visited_);
    AddRoom("room_b", secondVisited_);
  }
  void TearDown() override {
    RoomChoiceItems() = savedSink_;
    OnlineServices() = savedOnline_;
    GuildHallServices() = savedGuild_;
    server_.Release();
    HousingTest::TearDown();
  }
  void AddRoom(const std::string& file, const std::vector<uint8_t>& bytes) {
    std::lock_guard hold(server_.mutex);
    room_test::Room room;
    room.id = static_cast<int>(server_.rooms.size()) + 1;
    room.nickname = "nick" + std::to_string(room.id);
    room.title = "title";
    room.player = 10;
    room.visitor = 100 - room.id;  // the list's order: by visitors, the first room first
    room.room = file;
    server_.rooms.push_back(room);
    server_.files[file] = bytes;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Item& item : Items()) texts.push_back(item.text);
    return texts;
  }

  room_test::RoomServer server_;
  online_services savedOnline_{};
  guild_hall_services savedGuild_{};
  RoomChoiceSink savedSink_ = nullptr;
  std::vector<uint8_t> visited_, secondVisited_, own_;
};

TEST_F(RoomSharingTest, AVisitShowsTheRoomAndRestoringBringsTheOwnGuildBackByteForByte) {
  EXPECT_TRUE(DownloadGuild("sort=visitor"));
  EXPECT_EQ(server_.Visits("room_a"), 1);
  EXPECT_TRUE(IsBackupGuild());
  EXPECT_EQ(Blob(), visited_);
  EXPECT_EQ(TheGuild().backup, own_);

  // A second visit shows the next room and keeps the own guild in the backup.
  {
    std::lock_guard hold(server_.mutex);
    server_.rooms[1].visitor = 1000;
  }
  EXPECT_TRUE(DownloadGuild("sort=visitor"));
  EXPECT_EQ(Blob(), secondVisited_);
  EXPECT_EQ(TheGuild().backup, own_);
  EXPECT_FALSE(BackupOwnGuild()) << "the backup is never overwritten during a visit";
  EXPECT_FALSE(UploadGuild("")) << "a visited room is not uploaded as one's own";

  // A save during the visit holds the own guild.
  std::vector<uint8_t> save;
  ASSERT_TRUE(SaveGuildLayout(save));
  LayoutBlock block;
  ASSERT_NE(ReadLayoutBlock(save.data(), save.data() + save.size(), block), nullptr);
  std::vector<uint8_t> saved;
  AppendMaps(saved, block.maps);
  EXPECT_EQ(saved, own_);

  EXPECT_TRUE(RestoreOwnGuild());
  EXPECT_EQ(Blob(), own_);
  EXPECT_FALSE(IsBackupGuild());
  EXPECT_FALSE(RestoreOwnGuild()) << "nothing is left to restore";
}

// Rooms that cannot be had or read leave the shown guild and the backup as they were.
TEST_F(RoomSharingTest, RoomsThatCannotBeHadOrReadChangeNothing) {
  struct Case {
    const char* name;
    std::string description;  // the "query.php" reply for room_a; empty: the served file's
    std::vector<uint8_t> file;
  } cases[] = {
      {"a broken room", "", {1, 0, 0, 0, 9, 9, 9}},
      {"a reply cut short", "100 OK\nsize=500\npath=files/room_a\n", {}},
      {"a room of 2 MiB", "", std::vector<uint8_t>(2 * 1024 * 1024, 0)},
      {"a path to another host", "100 OK\nsize=4\npath=//127.0.0.2/files/room_a\n", {}},
      {"a path out of the folder", "100 OK\nsize=4\npath=files/../../x\n", {}},
  };
  for (bool visiting : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (visiting ? " during a visit" : ""));
      {
        std::lock_guard hold(server_.mutex);
        server_.files["room_a"] = c.file.empty() ? visited_ : c.file;
        server_.descriptions.clear();
        if (!c.description.empty()) server_.descriptions["room_a"] = c.description;
      }
      const std::vector<uint8_t> shown = Blob(), backup = TheGuild().backup;
      EXPECT_FALSE(DownloadGuild("sort=visitor"));
      EXPECT_EQ(Blob(), shown);
      EXPECT_EQ(TheGuild().backup, backup);
    }
    {
      std::lock_guard hold(server_.mutex);
      server_.files["room_a"] = visited_;
      server_.descriptions.clear();
    }
    if (!visiting) {
      ASSERT_TRUE(DownloadGuild("sort=visitor"));
    }
  }
}

TEST_F(RoomSharingTest, APageOfRoomsFillsTheChoiceWindow) {
  for (int i = 0; i < 6; ++i) AddRoom("more" + std::to_string(i), visited_);  // 8 rooms
  const std::string dim = SjisText("+@[a0a0a0]前へ"), back = SjisText("+[00a0a0]前へ");
  const std::string next = SjisText("+[00a0a0]次へ"), end = SjisText("+@[a0a0a0]次へ");
  const std::string blank = "+@*[a0a0a0] ";

  // Page 5 of 2 shows the last page: three rooms and two blank rows.
  EXPECT_EQ(DownloadIdMenu("sort=visitor", 5, 5, SjisText("部屋")), 2);
  std::vector<std::string> texts = Texts();
  ASSERT_EQ(texts.size(), 8u);
  EXPECT_EQ(texts[0], std::string(SjisText("部屋　2/2")));
  EXPECT_EQ(texts[1], back);
  EXPECT_EQ(Items()[1].code, -1);
  EXPECT_EQ(texts[2], end);
  EXPECT_EQ(Items()[2].code, -2);
  EXPECT_EQ(texts[3], "+nick6");
  EXPECT_EQ(Items()[3].code, 6);
  EXPECT_EQ(Items()[3].tip, std::string(SjisText("オーナー名：nick6/プレイヤー：")) +
                                orvane::script_unit_name(10) +
                                SjisText("/　 称号 　：title/ コメント ："));
  EXPECT_EQ(std::vector<std::string>(texts.end() - 2, texts.end()),
            (std::vector<std::string>{blank, blank}));

  Items().clear();
  EXPECT_EQ(DownloadIdMenu("sort=visitor", 1, 5, "T"), 1);
  texts = Texts();
  ASSERT_EQ(texts.size(), 8u);
  EXPECT_EQ(texts[0], std::string(SjisText("T　1/2")));
  EXPECT_EQ(texts[1], dim);
  EXPECT_EQ(texts[2], next);

  Items().clear();
  const int queries = server_.QueryCount();
  EXPECT_EQ(DownloadIdMenu("sort=visitor", 1, 0, "T"), 0) << "a count below 1 is refused";
  EXPECT_EQ(DownloadIdMenu("sort=visitor", 1, 100000, "T"), 0) << "as is one no window shows";
  EXPECT_EQ(server_.QueryCount(), queries);
  EXPECT_TRUE(Items().empty());
}

// Without a total in the reply, a page beyond the rooms goes back to the first at once.
TEST_F(RoomSharingTest, AFarPageWithoutATotalGoesToTheFirstInOneStep) {
  {
    std::lock_guard hold(server_.mutex);
    server_.reported_total = 0;
  }
  EXPECT_EQ(DownloadIdMenu("sort=visitor", 100000, 5, "T"), 1);
  EXPECT_EQ(server_.QueryCount(), 2);
  EXPECT_EQ(Texts().at(0), std::string(SjisText("T　1/1")));
}

TEST_F(RoomSharingTest, NoRoomOnAnyPageOffersNothing) {
  {
    std::lock_guard hold(server_.mutex);
    server_.rooms.clear();
  }
  EXPECT_EQ(DownloadIdMenu("sort=visitor", 3, 5, "T"), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"T", SjisText("+なし")}));
  EXPECT_FALSE(DownloadGuild("sort=visitor"));
  EXPECT_EQ(RandomDownloadId("sort=visitor"), 0);
}

// A nickname that would be markup is shown as plain text, without its control character.
TEST_F(RoomSharingTest, ServerTextsReachTheChoiceItemsPlain) {
  {
    std::lock_guard hold(server_.mutex);
    server_.rooms[0].nickname = "+@[ff0000]x\x01";
    server_.rooms[0].comment = std::string(600, 'c');
  }
  EXPECT_EQ(DownloadIdMenu("sort=visitor", 1, 2, "T"), 1);
  ASSERT_EQ(Items().size(), 5u);
  EXPECT_EQ(Items()[3].text, "+ +@[ff0000]x");
  EXPECT_EQ(Items()[3].tip.find(std::string(513, 'c')), std::string::npos);
}

TEST_F(RoomSharingTest, TheUploadQueuesTheCurrentGuildInABlobOfItsOwn) {
  online::PendingUpload() = {};
  EXPECT_TRUE(UploadGuild("player=10"));
  EXPECT_EQ(online::PendingUpload().data, own_);
  EXPECT_EQ(online::PendingUpload().extraQuery, "player=10");
  EXPECT_FALSE(IsBackupGuild()) << "the guild backup is not touched";
  online::PendingUpload() = {};
}

class SharingScriptTest : public RoomSharingTest {
 protected:
  void SetUp() override {
    RoomSharingTest::SetUp();
    savedApi_ = InstalledGameScriptApi();
    InstallGuildScriptApi();
    lua_ = std::make_unique<LuaFixtureState>();
  }
  void TearDown() override {
    lua_.reset();
    InstalledGameScriptApi() = savedApi_;
    RoomSharingTest::TearDown();
  }
  bool True(const std::string& expression) { return lua_->Eval(expression)[0].boolean; }
  bool Nil(const std::string& expression) { return True("(" + expression + ") == nil"); }

  GameScriptApi savedApi_{};
  std::unique_ptr<LuaFixtureState> lua_;
};

TEST_F(SharingScriptTest, TheBackupFunctionsKeepTheOwnGuild) {
  EXPECT_FALSE(True("GLD_IsBackupGuild()"));
  EXPECT_TRUE(True("GLD_BackupGuild()"));
  EXPECT_FALSE(True("GLD_BackupGuild()")) << "a kept backup is never overwritten";
  EXPECT_TRUE(True("GLD_RestoreGuild()"));
  EXPECT_FALSE(True("GLD_RestoreGuild()"));

  // Clearing during a visit, by the script or the scenario's reset, brings the own guild back.
  EXPECT_TRUE(True("GLD_DownloadGuild('sort=visitor')"));
  lua_->Run("GLD_Clear()");
  EXPECT_EQ(Blob(), own_);
  EXPECT_FALSE(True("GLD_IsBackupGuild()"));
  EXPECT_TRUE(True("GLD_DownloadGuild('sort=visitor')"));
  GuildHallServices().ClearGuildBackup();
  EXPECT_EQ(Blob(), own_);
  EXPECT_TRUE(TheGuild().backup.empty());
}

TEST_F(SharingScriptTest, TheQueryFunctionsAnswerNilOrZeroWithoutARoom) {
  EXPECT_EQ(lua_->Text("GLD_EncodeUrlString('a b&c')"), "a%20b%26c");
  EXPECT_TRUE(Nil("GLD_EncodeUrlString(nil)"));
  EXPECT_EQ(lua_->Text("GLD_DownloadPlayerID('nickname', 'sort=visitor')"), "nick1");
  EXPECT_TRUE(Nil("GLD_DownloadPlayerID('missing', 'sort=visitor')"));
  const double id = lua_->Number("GLD_RandomDownloadID('sort=visitor')");
  EXPECT_TRUE(id == 1 || id == 2) << id;
  EXPECT_EQ(lua_->Number("GLD_DownloadIDMenu('sort=visitor', 1, 2, 'T')"), 1);
  EXPECT_EQ(Items().size(), 5u);
  {
    std::lock_guard hold(server_.mutex);
    server_.rooms.clear();
  }
  EXPECT_TRUE(Nil("GLD_DownloadPlayerID('nickname', 'sort=visitor')"));
  EXPECT_EQ(lua_->Number("GLD_RandomDownloadID('sort=visitor')"), 0);
  EXPECT_FALSE(True("GLD_DownloadGuild('sort=visitor')"));
  EXPECT_FALSE(True("GLD_IsUpload()")) << "no login was made";
}

}  // namespace
}  // namespace housing_test
