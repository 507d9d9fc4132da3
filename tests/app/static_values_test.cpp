// The list of what exists before `WinMain`: its rows in the program's order, the values the rows
// set, the table and dialog names the program reads, the threads at `WinMain`'s entry and the order
// of destruction at exit. The last two run in a fresh copy of this test program, so that nothing an
// earlier test made is there yet.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/main.h"
#include "app/static_values.h"
#include "core/cache_registry.h"
#include "core/color_hsv.h"
#include "core/settings.h"
#include "gamedata/ability_tables.h"
#include "gamedata/action_tables.h"
#include "gamedata/item_tables.h"
#include "gamedata/quest_title_tables.h"
#include "gamedata/race_tables.h"
#include "media/device/d3d_application.h"
#include "modes/dialog_names.h"
#include "platform/sysinfo/sysinfo.h"
#include "shell/cursor/cursor.h"

namespace {

// Names the environment variable that tells a child test to do its work. In an ordinary run it is
// unset, so the child tests skip themselves.
constexpr const char* kChildVariable = "CORVALIS_STATIC_VALUES_CHILD";

// This program run again with one child test and `kChildVariable` set to `kind`; its standard
// output.
std::string RunChild(const std::string& test, const std::string& kind) {
  // The parent's process id is written into the path because the command goes through a shell,
  // where /proc/self would name the shell instead. The test name and kind are not quoted, so they
  // must hold no characters special to a shell. Error output is joined in, so a failing child
  // explains itself in the caller's message.
  const std::string command = std::string(kChildVariable) + "=" + kind + " /proc/" +
                              std::to_string(getpid()) + "/exe --gtest_filter=" + test + " 2>&1";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    // The child's exit status is dropped, so callers judge by the text alone. If popen fails the
    // text is empty, and their checks fail on that.
    pclose(pipe);
  }
  return output;
}

bool IsChild(const char* kind) {
  const char* value = std::getenv(kChildVariable);
  return value != nullptr && std::strcmp(value, kind) == 0;
}

// Writes straight to descriptor 1, past the stdio buffers. One child leaves through _exit, which
// flushes nothing, so buffered lines would be lost there.
void Say(const std::string& line) {
  const std::string text = line + "\n";
  (void)!write(1, text.data(), text.size());
}

TEST(StaticValues, RowsInTheProgramsOrder) {
  const std::vector<std::string> expected = {
      // Application shell
      "cache registry", "block memory pool", "log stream lock and log stream", "data-root strings",
      "pack volume set", "window colour", "present parameters", "account bytes", "process stack",
      "cursor", "display mode lists", "ActiveX module", "random generator", "AdvCacheStand",
      // Media layer
      "identity matrix", "virtual screen", "command bindings", "texture cache", "default light",
      "default material", "default camera", "default perspective", "blend records", "font list",
      "GDI+ state", "image cache", "resource lists", "mesh lists", "input", "movie players",
      "sounds",
      // Script host
      "script variable map", "quiet NaN constants",
      // Other subsystems
      "voice table", "game-mode names", "dialog names", "game tables", "player list",
      "float unset markers", "battle and field", "older 2D windows and menu2", "save data",
      "scenario", "guild hall", "scene renderer and effects", "online", "game-mode framework",
      // Game tables
      "item records", "item icon records", "recipe records", "fixture records", "race records",
      "weapon records", "decoration records", "extended item records", "player records",
      "action records", "secondary action records", "availability records", "image records",
      "quest records", "quest item records", "drop records", "oracle records", "title records",
      "separator records", "enemy records"};
  std::vector<std::string> names;
  std::vector<std::string> sections;
  for (const StaticValueRow& row : StaticValueRows()) {
    names.emplace_back(row.value);
    // A section is noted when it differs from the row before, so a section split in two would show
    // up twice, as in shell, media, shell, and fail the comparison below.
    if (sections.empty() || sections.back() != row.section) sections.emplace_back(row.section);
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(sections,
            (std::vector<std::string>{"shell", "media", "script", "subsystems", "tables"}))
      << "each section's rows stand together";
  EXPECT_EQ(StaticValueRows().front().make, StartCacheRegistry)
      << "the purge thread starts at the first row";
}

TEST(StaticValues, RowsSetTheirStartingValues) {
  // Every value checked below first gets one that the rows must overwrite, so a row that sets
  // nothing cannot pass on what was already there.
  Settings.WndColorHSV = {120, 255, 255, 255};
  Settings.WndColor = 0;
  Settings.AdvCacheStand = 7;
  PresentSettings.BackBufferWidth = 1;
  PresentSettings.BackBufferHeight = 1;
  StartCursorImage = 0;

  MakeStaticValues();

  EXPECT_EQ(Settings.WndColorHSV, (HsvColor{0, 0, 255, 150}));
  // Hue 0, saturation 0 and value 255 make white, FFFFFF, and the alpha 150 is 0x96 in the top
  // byte.
  EXPECT_EQ(Settings.WndColor, 0x96FFFFFFu) << "white with alpha 150";
  EXPECT_EQ(PresentSettings.BackBufferWidth, 1024u);
  EXPECT_EQ(PresentSettings.BackBufferHeight, 576u);
  EXPECT_EQ(StartCursorImage, 2);
  // 0x3FFFFFFF is one byte short of 1 GiB, so a machine with exactly 1 GiB already expects 1. The
  // 7 set above fits neither outcome.
  EXPECT_EQ(Settings.AdvCacheStand, GetPhysicalMemoryBytes() > 0x3FFFFFFF ? 1 : 0);
  // The first row started the purge thread in this process, so it is stopped here before other
  // tests run.
  StopCacheRegistry();
}

TEST(StaticValues, DialogNamesByKind) {
  using namespace orvane::usual;
  const struct {
    int32_t kind;
    const char* name;
  } cases[] = {{2, "fixture_selector"}, {8, "synthetic_selector"}, {4, "shop_menu"},
               {5, "quest_order"},      {3, "status_menu"},        {9, "title_selector"},
               {6, "quest_result"},     {11, "timeattack_result"}, {10, "harvest_result"},
               {7, "harvest_result"},   {12, "room_selector"}};
  // Kinds 7 and 10 share one name, so a name does not lead back to a single kind.
  for (const auto& c : cases) {
    ASSERT_NE(dialog_name(c.kind), nullptr) << c.kind;
    EXPECT_STREQ(dialog_name(c.kind), c.name) << c.kind;
  }
  EXPECT_EQ(dialog_name(MENUTYPE_Any), nullptr);
  EXPECT_EQ(dialog_name(MENUTYPE_ItemSelector), nullptr);
  EXPECT_EQ(dialog_name(MENUTYPE_Max), nullptr);
}

// Each table's loaders as "name adopt header" words, before anything is read.
template <typename Table>
std::vector<std::string> Loaders(const Table& table) {
  std::vector<std::string> words;
  for (const auto& loader : table.pending_loaders()) {
    // The two flags print as 0 or 1, so a loader named "item" that adopts and has no header gives
    // "item 1 0".
    words.push_back(std::string(loader->name) + " " + std::to_string(loader->adopt) + " " +
                    std::to_string(loader->has_header));
  }
  return words;
}

TEST(StaticValues, GameTableLoadersAndFlags) {
  using namespace orvane;
  using words = std::vector<std::string>;
  // The comparison covers order as well as content: the table's own file comes first with adopt
  // set, then btlRecipe with adopt clear.
  EXPECT_EQ(Loaders(item_table), (words{"item 1 0", "btlRecipe 0 1"}));
  EXPECT_EQ(Loaders(item_icon_table), (words{"icon 1 0", "btlRecipe 0 1"}));
  EXPECT_EQ(Loaders(recipe_table), (words{"btlRecipe 1 1"}));
  EXPECT_EQ(Loaders(fixture_table), (words{"gldFixture 1 0"}));
  EXPECT_EQ(Loaders(action2_table),
            (words{"btlAction2p 1 1", "btlAction2p1 1 1", "btlAction2p2 1 1", "btlAction2e 1 1"}));
  // These tables have one loader each, with both flags set, so the file name is all that varies
  // and one loop can check them.
  const std::vector<std::pair<words, std::string>> single = {
      {Loaders(race_table), "btlRace"},     {Loaders(weapon_table), "btlWeapon"},
      {Loaders(decor_table), "btlDecor"},   {Loaders(item_extra_table), "btlItem"},
      {Loaders(player_table), "btlPlayer"}, {Loaders(action_table), "btlAction"},
      {Loaders(ability_table), "btlAvail"}, {Loaders(image_table), "btlImage"},
      {Loaders(quest_table), "btlQuest"},   {Loaders(quest_reward_table), "btlQuestItem"},
      {Loaders(drop_table), "btlDrop"},     {Loaders(oracle_table), "btlOracle"},
      {Loaders(title_table), "btlTitle"},   {Loaders(separator_table), "btlSeparator"},
      {Loaders(enemy_table), "btlEnemy"}};
  for (const auto& [loaders, file] : single) EXPECT_EQ(loaders, (words{file + " 1 1"}));
}

// --- In a fresh copy of this program ---

// The threads of this process: one "THREAD <id> <name>" line each.
void SayThreads() {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    // A thread that ends between the listing and this read leaves the name empty but still gets
    // its line, so it is counted.
    std::getline(std::ifstream(entry.path() / "comm"), name);
    Say("THREAD " + entry.path().filename().string() + " " + name);
  }
}

TEST(StaticValuesChild, ThreadsAtWinMainEntry) {
  if (!IsChild("threads")) GTEST_SKIP() << "run by StaticValues.OnlyThePurgeThreadBesideMain";
  // The hook reports and then ends the process with _exit, so neither the rest of the program nor
  // any static destructor runs in this child.
  SetWinMainEntryHook([] {
    SayThreads();
    Say("END");
    _exit(0);
  });
  char name[] = "corvalis_plus";
  char* argv[] = {name, nullptr};
  RunProgram(1, argv);
  // Reached only if RunProgram returns, which means the hook did not end the process. The line
  // then shows in the parent's failure message.
  Say("WinMain ran");
}

TEST(StaticValues, OnlyThePurgeThreadBesideMain) {
  const std::string output = RunChild("StaticValuesChild.ThreadsAtWinMainEntry", "threads");
  // END is said after the threads are listed. Without this check, a child that never reached the
  // hook would look like a wrong thread count.
  ASSERT_NE(output.find("END"), std::string::npos) << output;
  size_t threads = 0;
  for (size_t at = output.find("THREAD "); at != std::string::npos;
       at = output.find("THREAD ", at + 1)) {
    // The search is case-sensitive, so the test name "ThreadsAtWinMainEntry" in gtest's own output
    // does not add to the count.
    ++threads;
  }
  // One is the main thread and the other the purge thread started by the first row.
  EXPECT_EQ(threads, 2u) << output;
}

// A value that tells when it is made and destroyed.
struct Recorder {
  explicit Recorder(const char* name) : name(name) { Say(std::string("made ") + name); }
  ~Recorder() { Say(std::string("destroyed ") + name); }
  const char* name;
};

TEST(StaticValuesChild, RowsAroundTheList) {
  if (!IsChild("exit")) GTEST_SKIP() << "run by StaticValues.ExitDestroysInReverse";
  // Each lambda holds a function-local static, which is made on the first call of make and
  // destroyed during exit. These two rows are not in the program's list; they are called by hand
  // on either side of it.
  const StaticValueRow first = {"test", "first", [] { static Recorder value("first"); }};
  const StaticValueRow last = {"test", "last", [] { static Recorder value("last"); }};
  first.make();
  MakeStaticValues();
  last.make();
  // Stopped before exit starts destroying the static values.
  StopCacheRegistry();
  // std::exit runs the destructors of static values, which is what the parent reads; _exit would
  // skip them. Leaving here also keeps gtest from going on.
  std::exit(0);
}

TEST(StaticValues, ExitDestroysInReverse) {
  const std::string output = RunChild("StaticValuesChild.RowsAroundTheList", "exit");
  std::vector<std::string> turns;
  for (size_t at = output.find("made "); at != std::string::npos;) {
    const size_t end = output.find('\n', at);
    turns.push_back(output.substr(at, end - at));
    const size_t made = output.find("made ", end);
    const size_t destroyed = output.find("destroyed ", end);
    // npos is the largest size_t, so the minimum picks whichever word comes next, and the loop
    // ends when neither is left.
    at = std::min(made, destroyed);
  }
  EXPECT_EQ(turns, (std::vector<std::string>{"made first", "made last", "destroyed last",
                                             "destroyed first"}))
      << output;
}

}  // namespace
