// The guild's ambient effects with the spawner table swapped for recorders: the "each 0.1 s" rule
// for the named emitters and the pot's fountain, the sparkle of pending harvests over the music
// notes, and the spawners the effect engine has not provided yet.
#include "guild/ambient_effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guild/effect_spawners.h"
#include "tests/guild/housing_fixture.h"

namespace ambient_test {
namespace {

using namespace pellix;
using housing_test::HousingTest;

struct Spawn {
  std::string kind;
  D3DXVECTOR3 at;
  float size;
  uint32_t colour;
};
std::vector<Spawn> g_spawns;

void RecordSmoke(const D3DXVECTOR3& at, float size, uint32_t colour, const D3DXVECTOR3*, bool,
                 float, int32_t, double, double) {
  g_spawns.push_back({"smoke", at, size, colour});
}
void RecordBurst(const D3DXVECTOR3& at, float size, float, double) {
  g_spawns.push_back({"burst", at, size, 0});
}
void RecordDefaultSmoke(uint32_t colour, const D3DXVECTOR3& at, float size, double) {
  g_spawns.push_back({"default", at, size, colour});
}
void RecordSparkle(const D3DXVECTOR3& at, float size, uint32_t colour, double, double) {
  g_spawns.push_back({"sparkle", at, size, colour});
}
void RecordNotes(const D3DXVECTOR3& at, float size, double, double) {
  g_spawns.push_back({"notes", at, size, 0});
}

std::vector<std::string> Kinds() {
  std::vector<std::string> kinds;
  for (const Spawn& s : g_spawns) kinds.push_back(s.kind);
  return kinds;
}

class AmbientEffectsTest : public HousingTest {
 protected:
  void SetUp() override {
    HousingTest::SetUp();
    saved_ = TheGuildEffectSpawners();
    TheGuildEffectSpawners() = {RecordSmoke, RecordDefaultSmoke, RecordBurst,
                                nullptr,     RecordSparkle,      RecordNotes};
    g_spawns.clear();
    MakeStudio();
    MakeGarden();
  }
  void TearDown() override {
    TheGuildEffectSpawners() = saved_;
    HousingTest::TearDown();
  }
  // A placed fixture on the current map and a scene object standing for it.
  CObject& Placed(int32_t fixture, int32_t pending = 0, int32_t music = 0) {
    ObjData placed{};
    placed.tag = 100 + static_cast<int32_t>(objects_.size());
    placed.fixtureId = fixture;
    placed.pendingHarvests = pending;
    placed.musicNo = music;
    CurrentMap()->objects.push_back(placed);
    objects_.push_back(std::make_unique<CObject>());
    objects_.back()->tag = placed.tag;
    objects_.back()->SetPos(1, 0, 2);
    return *objects_.back();
  }

  GuildEffectSpawners saved_;
  std::vector<std::unique_ptr<CObject>> objects_;
};

TEST(CrossedMultiples, CountsTheMultiplesPassedInAStep) {
  struct Case {
    double clock, step;
    int32_t crossed;
  };
  for (const Case& c : {Case{0.05, 0.05, 0}, Case{0.15, 0.1, 1}, Case{0.315, 0.125, 2},
                        Case{0.325, 0.125, 1}, Case{0.35, 0.3, 3}, Case{0.2, 0, 0}}) {
    EXPECT_EQ(CrossedMultiples(c.clock, c.step, 0.1), c.crossed) << c.clock << " " << c.step;
  }
}

// One "fire" particle for a step that passes two multiples of 0.1 s, none for one that passes
// none; the fountain bursts once per multiple: 1 + 4 + 6 particles each.
TEST_F(AmbientEffectsTest, EachTenthOfASecondMeansOnceForFireButPerMultipleForTheFountain) {
  const CObject& table = Placed(housing_test::kTable);
  RunAmbientEffects(table, 0.315, 0.125);
  ASSERT_EQ(Kinds(), std::vector<std::string>{"smoke"});
  EXPECT_EQ(g_spawns[0].colour, 0xA0C85032u);
  EXPECT_FLOAT_EQ(g_spawns[0].at.y, 3.0f);
  EXPECT_FLOAT_EQ(g_spawns[0].size, 1.25f);
  g_spawns.clear();
  RunAmbientEffects(table, 0.35, 0.02);
  EXPECT_TRUE(g_spawns.empty());

  RunPotFountain(studio_, 0.315, 0.125);
  EXPECT_EQ(g_spawns.size(), 22u);
  D3DXVECTOR3 pot;
  ASSERT_TRUE(UnitCentre(studio_, 91, &pot));
  EXPECT_FLOAT_EQ(g_spawns[0].at.x, pot.x);
  EXPECT_FLOAT_EQ(g_spawns[5].at.y, pot.y + 1.4f);
  g_spawns.clear();
  TheGuild().currentMapTag = kGardenTag;
  RunPotFountain(garden_, 0.325, 0.125);
  EXPECT_TRUE(g_spawns.empty());
}

// Pending harvests sparkle (at the "twinkle" row, dim below ten, red from ten) instead of the music
// notes; a first row named "twinkle" emits nothing of its own; a music box shows notes and smokes.
TEST_F(AmbientEffectsTest, SparklesOutrankNotesAndTurnRedAtTheTenthHarvest) {
  struct Case {
    int32_t fixture, pending, music;
    std::vector<std::string> kinds;
    uint32_t colour;
  };
  const std::vector<Case> cases = {
      {housing_test::kPlant, 9, 0, {"sparkle"}, 0xFF787878},
      {housing_test::kPlant, 10, 0, {"sparkle"}, 0xFFFF6464},
      {housing_test::kPlant, 0, 0, {}, 0},
      {39, 3, 5, {"sparkle", "burst", "burst"}, 0xFF787878},
      {39, 0, 5, {"notes", "burst", "burst"}, 0},
      {housing_test::kMusicBox, 0, 5, {"notes", "smoke"}, 0},
      {housing_test::kMusicBox, 0, 0, {"smoke"}, 0},
  };
  for (const Case& c : cases) {
    g_spawns.clear();
    RunAmbientEffects(Placed(c.fixture, c.pending, c.music), 0.1, 0.05);
    EXPECT_EQ(Kinds(), c.kinds) << c.fixture << " " << c.pending;
    if (!c.kinds.empty() && c.kinds[0] == "sparkle") {
      EXPECT_EQ(g_spawns[0].colour, c.colour);
      EXPECT_FLOAT_EQ(g_spawns[0].size, c.fixture == housing_test::kPlant ? 2.0f : 1.5f);
    }
  }
}

// Every entry points at the effect engine's spawner.
TEST(GuildEffectSpawnerTable, NoSpawnerIsEmpty) {
  const std::vector<std::string> notYetBuilt = {};
  const GuildEffectSpawners& table = TheGuildEffectSpawners();
  const std::vector<std::pair<std::string, bool>> entries = {
      {"SpawnSmokeParticle", table.SpawnSmokeParticle != nullptr},
      {"SpawnDefaultSmoke", table.SpawnDefaultSmoke != nullptr},
      {"SpawnSmokeBurstParticle", table.SpawnSmokeBurstParticle != nullptr},
      {"SpawnHeartParticle", table.SpawnHeartParticle != nullptr},
      {"CreateSparkleBurst", table.CreateSparkleBurst != nullptr},
      {"EmitMusicNotes", table.EmitMusicNotes != nullptr},
      {"SpawnItemThrow", table.SpawnItemThrow != nullptr},
      {"SpawnItemPop", table.SpawnItemPop != nullptr},
      {"ReleaseItemPop", table.ReleaseItemPop != nullptr},
      {"CreateSplash", table.CreateSplash != nullptr},
      {"CreateSucceed", table.CreateSucceed != nullptr},
      {"CreateFailed", table.CreateFailed != nullptr}};
  std::vector<std::string> empty;
  for (const auto& [name, filled] : entries) {
    if (!filled) empty.push_back(name);
  }
  EXPECT_EQ(empty, notYetBuilt);
}

}  // namespace
}  // namespace ambient_test
