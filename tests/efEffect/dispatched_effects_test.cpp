// The battle's action-effect dispatcher over the installed skill effects on the headless device:
// each code makes its own effect (the kind of task, the colours of the billboards), so a row of the
// installation given the wrong creator is caught; every code of the smoke, fire, spark, combo and
// ice families and of the blades and blows reports a made effect, and the tasks it started have
// all ended a few seconds later.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>

#include "efEffect/battle_status_effects.h"
#include "efEffect/bombs.h"
#include "efEffect/combo.h"
#include "efEffect/concentrate.h"
#include "efEffect/effect_thunder.h"
#include "efEffect/explode.h"
#include "efEffect/fire.h"
#include "efEffect/fire_breath.h"
#include "efEffect/glaciation.h"
#include "efEffect/god_power_sakura.h"
#include "efEffect/ice_needle.h"
#include "efEffect/install_skill_effects.h"
#include "efEffect/knife_combos.h"
#include "efEffect/knife_skill.h"
#include "efEffect/last_attacks.h"
#include "efEffect/light_pillar.h"
#include "efEffect/rotate_attack.h"
#include "efEffect/rotate_blow.h"
#include "efEffect/skill_hit10.h"
#include "efEffect/smoke.h"
#include "efEffect/sword_combos.h"
#include "efEffect/sword_skill.h"
#include "efEffect/thrust.h"
#include "efEffect/thunder_attack.h"
#include "efEffect/thunder_ball.h"
#include "efEffect/tornado.h"
#include "scene/effects/billboard.h"
#include "scene/effects/effect.h"
#include "scene/effects/effect_model.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/vertex_manager.h"
#include "services/skill_effects.h"
#include "tests/battle/battle_system_fixture.h"

namespace battle_test {
namespace {

// Runs the battle with the real skill effects installed, so that a code passes through the
// dispatcher to its actual creator. The services are one shared table, which each test saves
// before installing and puts back afterwards. One test takes a census of what every listed code
// makes, frame by frame, and compares it with that code's expected tasks and billboards. The other
// two run codes for a few seconds and check that their tasks have ended, and that a call with a
// non-finite number is refused.
class DispatchedEffects : public BattleWithPlayerTest {
 protected:
  void SetUp() override {
    BattleWithPlayerTest::SetUp();
    // A skip raised in the base SetUp returns only from that function, so it has to be asked for
    // here before anything is installed.
    if (IsSkipped()) return;
    // The copy must be taken before the install overwrites the table, or TearDown would put the
    // installed services back.
    saved_ = SkillEffectsServices();
    InstallSkillEffectServices();
  }
  void TearDown() override {
    // Effects end first, while the services and the battle they may use are still there.
    ClearAllEffects();
    SkillEffectsServices() = saved_;
    BattleWithPlayerTest::TearDown();
  }

  skill_effects_services saved_{};
};

using namespace efEffect;

// What one code made in its first half second: the kinds of its tasks, and its billboards by layer
// and colour ("L3:C8C83232").
struct made_t {
  // Filled from typeid of the live object, so each entry is the most derived class of a task.
  std::set<std::type_index> tasks;
  std::set<std::string> billboards;
  std::map<std::string, size_t> most;  // the most billboards of a layer and colour seen at once

  // Matches the exact class only: a task of a class derived from Task does not count as a Task.
  template <typename Task>
  bool makes() const {
    return tasks.count(typeid(Task)) != 0;
  }
  size_t most_of(const std::string& key) const {
    // Looks the key up without inserting it, and a key never seen counts as 0.
    const auto found = most.find(key);
    return found == most.end() ? 0 : found->second;
  }
  // Whether a billboard shows each of the space-separated layers and colours.
  bool shows(const std::string& wanted) const {
    // Every word must be among the keys gathered, though not necessarily in the same frame. An
    // empty list is true.
    std::istringstream words(wanted);
    std::string word;
    while (words >> word)
      if (billboards.count(word) == 0) return false;
    return true;
  }
};

// The serial the next task gets: every task made later has one at least as large.
uint32_t NextTaskSerial() {
  // Making a task is what draws a serial, so a throwaway one is made and its serial read. If the
  // probe gets 41 the function returns 42. The probe is destroyed on return, before any update
  // could run it, but its serial stays used up, so every call leaves a gap in the numbering.
  struct Probe : CEffect {
    Probe() : CEffect(kNeverDrawnLayer) {}
    bool Update(double) override { return false; }
  } probe;
  return probe.serial + 1;
}

// Adds one frame's view to `made`; nothing is removed, so a task or billboard that lives for only
// a few frames stays recorded. It has to be called between updates, often enough to catch the
// short-lived ones.
void TakeCensus(uint32_t mark, made_t& made) {
  const uint32_t next = NextTaskSerial();
  // A task is found only by its index and serial together, so every serial from the mark on is
  // tried at every index. Serials of probes and of ended tasks simply find nothing. Billboard
  // managers are tasks too and are left out, since otherwise a code that makes only billboards
  // could never show an empty task set.
  for (uint32_t serial = mark; serial < next; ++serial)
    for (int32_t index = 0; index < EffectTableCount(); ++index)
      if (const CEffect* task = FindEffect({index, serial}))
        if (dynamic_cast<const CVertexMgr*>(task) == nullptr) made.tasks.insert(typeid(*task));
  // Counted afresh in each census, so `most` holds the peak of one moment and not a sum over
  // frames: 12 drops seen in 30 frames remain 12.
  std::map<std::string, size_t> now;
  for (int32_t layer = 0; layer < kBillboardLayers; ++layer) {
    // A layer may have no manager, in which case it has no billboards to count.
    if (g_billboardManagers[layer] == nullptr) continue;
    for (const CBillboard* b : g_billboardManagers[layer]->billboards) {
      // A manager's list can hold empty slots.
      if (b == nullptr) continue;
      // The letter, the colon, eight hex digits and the terminator take 11 bytes, which leaves
      // room for a layer number of up to five characters.
      char key[16];
      // The starting colour is used because the current one changes as a billboard fades or is
      // recoloured, which would give one billboard a new key in every frame.
      std::snprintf(key, sizeof key, "L%d:%08X", layer, b->start.color);
      made.billboards.insert(key);
      ++now[key];
    }
  }
  // A key seen for the first time starts from 0 here, so its first count is taken as it is.
  for (const auto& [key, count] : now) made.most[key] = std::max(made.most[key], count);
}

// Each case has to tell its code from its neighbours, which is why many also name something that
// must be absent. Codes 1 and 3 both show F0C83232, but only code 1 shows 78C83232, so swapping
// their creators fails both cases.
TEST_F(DispatchedEffects, EachCodeMakesItsOwnEffect) {
  const orvane::field::field_location_t target{1, 6, 0, 6}, source{1, 2, 0, 2};
  struct Case {
    int32_t code;
    // A plain function pointer is enough because the lambdas below capture nothing.
    bool (*made)(const made_t& m);
  };
  const Case cases[] = {
      // Hit sparks, slashes and blood, told apart by their colours.
      {0, [](const made_t& m) { return m.shows("L3:78C85032") && !m.shows("L3:78C83232"); }},
      {1, [](const made_t& m) { return m.shows("L3:78C83232 L3:F0C83232"); }},
      {2, [](const made_t& m) { return m.shows("L3:C8C83232") && !m.shows("L3:F0C83232"); }},
      {3, [](const made_t& m) { return m.shows("L3:F0C83232") && !m.shows("L3:78C83232"); }},
      {5, [](const made_t& m) { return m.shows("L3:78C85032 L3:F0C85032"); }},
      {6, [](const made_t& m) { return m.shows("L3:DCC85032") && !m.shows("L3:F0C85032"); }},
      {7, [](const made_t& m) { return m.shows("L3:DCC85032 L3:F0C85032"); }},
      {8, [](const made_t& m) { return m.shows("L3:C8DC4669") && !m.shows("L3:F0C83232"); }},
      {9, [](const made_t& m) { return m.shows("L3:C8DC4669 L3:8CC86496 L3:F0C83232"); }},
      {10, [](const made_t& m) { return m.shows("L3:C85A5AE6") && !m.shows("L3:F03232C8"); }},
      {11, [](const made_t& m) { return m.shows("L3:C85A5AE6 L3:F03232C8"); }},
      {12, [](const made_t& m) { return m.shows("L3:8CDC4669") && !m.shows("L3:F0C83232"); }},
      {13, [](const made_t& m) { return m.shows("L3:8CDC4669 L3:F0C83232"); }},
      // The blood splashes, white sheet sprites told apart by their number: the large one has one
      // drop more.
      {14, [](const made_t& m) { return m.most_of("L1:FFFFFFFF") == 12; }},
      {15, [](const made_t& m) { return m.most_of("L1:FFFFFFFF") == 13; }},
      {16, [](const made_t& m) { return m.shows("L3:C8C86432") && !m.shows("L3:78C85032"); }},
      // Skill hits and sword skills.
      {17, [](const made_t& m) { return m.makes<CSmoke>() && !m.makes<CSkillHit10>(); }},
      {18, [](const made_t& m) { return m.makes<CSkillHit10>() && !m.makes<CSmoke>(); }},
      {19, [](const made_t& m) { return m.makes<CRotateAttack>() && !m.makes<CSwordSkill05>(); }},
      {20, [](const made_t& m) { return m.makes<CSkillHit10>() && m.makes<CSmoke>(); }},
      {22, [](const made_t& m) { return m.makes<CSwordSkill>() && !m.makes<CLightningVolt>(); }},
      {23, [](const made_t& m) { return m.makes<CSwordSkill>() && m.makes<CLightningVolt>(); }},
      {25, [](const made_t& m) { return m.makes<CQuennaSkill7>(); }},
      {26, [](const made_t& m) { return m.makes<CSwordSkill04>(); }},
      {27, [](const made_t& m) { return m.makes<CSwordSkill05>(); }},
      {28, [](const made_t& m) { return m.shows("L3:C8DC4669") && !m.shows("L3:64C85032"); }},
      {30, [](const made_t& m) { return m.shows("L3:C8DC4669 L3:64C85032"); }},
      {31, [](const made_t& m) { return m.makes<CLightningRun>(); }},
      // Knife skills, blows, shears and thrusts.
      {32,
       [](const made_t& m) {
         // Codes 32, 33 and 36 all make a CKnifeSkill, so the task alone cannot separate them.
         // Code 32 is known by the 646464C8 billboards together with the absence of the 50644BC8
         // ones that mark code 33.
         return m.makes<CKnifeSkill>() && m.shows("L3:646464C8") && !m.shows("L3:50644BC8");
       }},
      {33, [](const made_t& m) { return m.makes<CKnifeSkill>() && m.shows("L3:50644BC8"); }},
      {34, [](const made_t& m) { return m.makes<CRotateBlow>() && !m.shows("L3:64C86432"); }},
      {35, [](const made_t& m) { return m.makes<CKnifeSkill04>(); }},
      {36, [](const made_t& m) { return m.makes<CKnifeSkill>() && !m.shows("L3:646464C8"); }},
      {38, [](const made_t& m) { return m.makes<CExplode>() && !m.makes<CConcentrate>(); }},
      {39, [](const made_t& m) { return m.makes<CConcentrate>(); }},
      {40, [](const made_t& m) { return m.makes<CRotateBlow>() && m.shows("L3:64C86432"); }},
      {41,
       [](const made_t& m) {
         // Codes 41, 43 and 44 share the CHitThrust2 task. The other two each add billboards of a
         // colour of their own, so code 41 is the one that shows neither.
         return m.makes<CHitThrust2>() && !m.shows("L3:C86464C8") && !m.shows("L3:C8F08C46");
       }},
      {42, [](const made_t& m) { return m.makes<CIceNeedle>(); }},
      {43, [](const made_t& m) { return m.makes<CHitThrust2>() && m.shows("L3:C86464C8"); }},
      {44, [](const made_t& m) { return m.makes<CHitThrust2>() && m.shows("L3:C8F08C46"); }},
      {45, [](const made_t& m) { return m.makes<CGodPower>(); }},
      {47, [](const made_t& m) { return m.makes<CSakura>(); }},
      {48, [](const made_t& m) { return m.makes<CPirouBomb>(); }},
      {49, [](const made_t& m) { return m.makes<CVessaBomb>(); }},
      // Coloured sparks, smoke, fire and the large battle effects.
      {50, [](const made_t& m) { return m.shows("L3:C8FFFFFF"); }},
      {51, [](const made_t& m) { return m.shows("L3:FAFF4040"); }},
      {52, [](const made_t& m) { return m.shows("L3:FA40FF40"); }},
      {53, [](const made_t& m) { return m.shows("L3:FA4040FF"); }},
      {54, [](const made_t& m) { return m.makes<CExplode>() && !m.makes<CEffectModel>(); }},
      {55, [](const made_t& m) { return m.shows("L1:A0F0F0F0") && m.tasks.empty(); }},
      {56, [](const made_t& m) { return m.makes<CSmoke>() && !m.makes<CEffectModel>(); }},
      {57, [](const made_t& m) { return m.makes<CCombo>(); }},
      {58, [](const made_t& m) { return m.makes<CFire>() && m.shows("L3:C8F0321F"); }},
      {59, [](const made_t& m) { return m.makes<CFire>() && m.shows("L3:C83232C8"); }},
      {60, [](const made_t& m) { return m.makes<CFireBreath>() && m.shows("L2:C8C85032"); }},
      {61, [](const made_t& m) { return m.makes<CFireBreath>() && m.shows("L2:C86464C8"); }},
      {62, [](const made_t& m) { return m.makes<CFireBreath>() && m.shows("L2:C8969632"); }},
      {63, [](const made_t& m) { return m.makes<CFireBreath>() && m.shows("L2:C832C832"); }},
      {64, [](const made_t& m) { return m.makes<CLaser>(); }},
      {65, [](const made_t& m) { return m.makes<CLastBomb>(); }},
      {66, [](const made_t& m) { return m.makes<CLastCurse>(); }},
      {68, [](const made_t& m) { return m.makes<CGlaciation>(); }},
      {69, [](const made_t& m) { return m.makes<CThunderBall>() && m.shows("L3:806464C8"); }},
      {70, [](const made_t& m) { return m.makes<CTornado>(); }},
      {71, [](const made_t& m) { return m.makes<CFireStorm>(); }},
      {72, [](const made_t& m) { return m.makes<CThunderAttack>(); }},
      // A unit's status effects.
      {73, [](const made_t& m) { return m.makes<CBatPoison>() && m.shows("L1:A032C832"); }},
      {74, [](const made_t& m) { return m.shows("L3:50C86432") && m.tasks.empty(); }},
      {75, [](const made_t& m) { return m.makes<CThunderBall>() && !m.shows("L3:806464C8"); }},
      {76, [](const made_t& m) { return m.makes<CBatPoison>() && m.shows("L1:A0C86432"); }},
      {77, [](const made_t& m) { return m.makes<CDowner>() && m.shows("L1:C8C85032"); }},
      {78, [](const made_t& m) { return m.makes<CDowner>() && m.shows("L1:C83232C8"); }},
  };
  for (const Case& c : cases) {
    // Billboards carry no serial in the census, so those of the previous code must be gone before
    // this one starts, or they would be counted as its own.
    ClearAllEffects();
    // Taken after the clearing and just before the call, so that every task the code makes has a
    // serial at or above the mark.
    const uint32_t mark = NextTaskSerial();
    ASSERT_TRUE(battle_->create_action_effect(target, source, 6, 0.5, c.code)) << c.code;
    made_t made;
    // A step of zero length gives the new tasks an update before any time passes, so what they
    // make in it is already there for the first census.
    UpdateEffects(0);
    // 30 steps of 1/60 s make half a second. The census comes before each step, so the first is at
    // time 0 and the last at 29/60 s.
    for (int frame = 0; frame < 30; ++frame) {
      TakeCensus(mark, made);
      UpdateEffects(1.0 / 60);
    }
    // A mismatch does not stop the loop, so one run reports every wrong code. A refused call above
    // does end the test.
    EXPECT_TRUE(c.made(made)) << "code " << c.code;
  }
}

// Covers codes 50 to 63 and 68. The check is on the tasks of the never-drawn layer, so billboards
// or managers that outlast them do not fail it.
TEST_F(DispatchedEffects, EveryCodeOfTheFamiliesMakesItsEffectAndItsTasksEnd) {
  const orvane::field::field_location_t target{1, 6, 0, 6}, source{1, 2, 0, 2};
  for (int32_t code = 50; code <= 68; ++code) {
    if (code > 63 && code < 68) continue;  // the laser, the last attacks and the drain
    SCOPED_TRACE(code);
    ASSERT_TRUE(battle_->create_action_effect(target, source, 6, 0.5, code));
    UpdateEffects(0);
    // Stops as soon as the layer is empty and gives up after 240 steps, which is 4 s. A task still
    // alive by then fails the check below.
    for (int frame = 0; frame < 240 && g_effectLayerCount[kNeverDrawnLayer] > 0; ++frame)
      UpdateEffects(1.0 / 60);
    EXPECT_EQ(g_effectLayerCount[kNeverDrawnLayer], 0);
    ClearAllEffects();
  }
  // Code 58 was accepted in the loop above with 6 in this place, so the refusal comes from the
  // number and not from the code.
  for (const float broken : {NAN, INFINITY})
    EXPECT_FALSE(battle_->create_action_effect(target, source, broken, 0.5, 58));
}

// Stricter than the family test: the whole effect table has to be empty, and billboard managers
// take up places in it as well.
TEST_F(DispatchedEffects, EveryBladeAndBlowCodeMakesItsEffectAndTheTableEmptiesInThreeSeconds) {
  const orvane::field::field_location_t target{1, 6, 0, 6}, source{1, 2, 0, 2};
  // Codes 24, 29, 37 and 46 have no case in the census test, so here they are checked only for
  // being accepted and for ending.
  for (const int32_t code :
       {17, 18, 19, 22, 23, 24, 25, 28, 29, 30, 32, 33, 34, 37, 38, 39, 41, 43, 44, 46}) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(battle_->create_action_effect(target, source, 6, 0.5, code));
    UpdateEffects(0);
    // Always runs the full 180 steps, or 3 s, with no early way out.
    for (int frame = 0; frame < 180; ++frame) UpdateEffects(1.0 / 60);
    // Places in the table less the free ones gives those in use. The table's size itself does not
    // matter: 40 places with 40 free is 0.
    EXPECT_EQ(EffectTableCount() - FreeEffectIndexCount(), 0);  // no task alive
    ClearAllEffects();
  }
  // Code 23 passed in the loop with a finite number, so only the broken value can be the reason
  // for the refusal.
  for (const float broken : {NAN, INFINITY})
    EXPECT_FALSE(battle_->create_action_effect(target, source, broken, 0.5, 23));
}

}  // namespace
}  // namespace battle_test
