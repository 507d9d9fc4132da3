// The effect table: delays, pause masks, group inheritance, index reuse, layer passes and clearing.
#include <functional>
#include <memory>
#include <vector>

#include "core/shell_state.h"
#include "scene/effects/effect.h"
#include "scene/effects/effect_table.h"
#include "tests/scene/effect_device_fixture.h"

namespace {

using effect_test::EffectEngine;

// Exercises the effect table with a task that records each step it is given and counts its draws.
// Constructing a task enters it in the table, and deleting it takes it out and frees its index.
// The table deletes a task whose update returns false, unless the task asks to be kept, so most
// tests create tasks without deleting them and leave the rest to the clearing in TearDown. An
// optional callback runs inside the update, for what happens during a pass.
class ProbeTask : public CEffect {
 public:
  explicit ProbeTask(int32_t layer = 3) : CEffect(layer) {}
  bool Update(double step) override {
    steps.push_back(step);
    if (onUpdate) onUpdate();
    return alive;
  }
  bool Draw() override {
    ++draws;
    return true;
  }

  std::vector<double> steps;
  std::function<void()> onUpdate;
  bool alive = true;
  int draws = 0;
};

using EffectTable = EffectEngine;

TEST_F(EffectTable, DelayedTaskGetsItsFirstStepOfZeroOnceTheDelayHasPassed) {
  auto* task = new ProbeTask();
  task->localTime = -0.5;
  UpdateEffects(0.3);
  EXPECT_TRUE(task->steps.empty());
  UpdateEffects(0.3);
  // The delay is a negative local time: -0.5 becomes -0.2 and then 0.1. The frame that crosses
  // zero still gives a step of 0, and full steps begin with the next.
  ASSERT_EQ(task->steps, std::vector<double>{0.0});
  EXPECT_NEAR(task->localTime, 0.1, 1e-12);
  UpdateEffects(0.3);
  EXPECT_EQ(task->steps.back(), 0.3);
  EXPECT_NEAR(task->localTime, 0.4, 1e-12);
}

TEST_F(EffectTable, ScenarioPauseMaskStopsOtherGroupsButNotTheirDelays) {
  auto* battle = new ProbeTask();
  auto* scenario = new ProbeTask();
  scenario->groupMask = 0x80000000;
  auto* delayed = new ProbeTask();
  delayed->localTime = -0.2;
  g_effectPauseMask = 0x80000000;
  for (int frame = 0; frame < 4; ++frame) UpdateEffects(0.1);
  // A paused task is still updated in every frame, but with a step of 0, so its local time does
  // not move.
  EXPECT_EQ(battle->steps, std::vector<double>(4, 0.0));
  EXPECT_EQ(battle->localTime, 0);
  EXPECT_EQ(scenario->steps, (std::vector<double>{0, 0.1, 0.1, 0.1}));
  // The delay ran out in the second frame: its first step and every later one are 0.
  EXPECT_EQ(delayed->steps, std::vector<double>(3, 0.0));
}

TEST_F(EffectTable, TasksMadeInsideAnUpdateJoinTheGroupOfTheTaskBeingStepped) {
  struct Case {
    uint32_t parentGroup;
    uint32_t childGroup;
  };
  for (const Case c : {Case{2, 2}, Case{1, 1}}) {
    auto* parent = new ProbeTask();
    parent->groupMask = c.parentGroup;
    ProbeTask* child = nullptr;
    parent->onUpdate = [&] {
      if (child == nullptr) child = new ProbeTask();
    };
    UpdateEffects(0.1);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->groupMask, c.childGroup) << "parent group " << c.parentGroup;
    EXPECT_TRUE(child->steps.empty()) << "appended during the pass: stepped next frame";
    EXPECT_FALSE(g_inGroup2Step);
    // The callback refers to variables of this pass of the loop, so the parent must be gone before
    // the next pass begins.
    ClearAllEffects();
  }
}

TEST_F(EffectTable, FreedIndicesAreReusedMostRecentFirst) {
  std::vector<ProbeTask*> tasks;
  for (int i = 0; i < 8; ++i) tasks.push_back(new ProbeTask());
  for (const int i : {4, 7, 2}) delete tasks[static_cast<size_t>(i)];
  EXPECT_EQ(FreeEffectIndexCount(), 3);
  std::vector<int32_t> reused;
  for (int i = 0; i < 3; ++i) reused.push_back((new ProbeTask())->index);
  // The indices were freed in the order 4, 7, 2 and come back last in, first out.
  EXPECT_EQ(reused, (std::vector<int32_t>{2, 7, 4}));
  EXPECT_EQ(EffectTableCount(), 8);
  EXPECT_EQ(g_effectLayerCount[3], 8);
}

TEST_F(EffectTable, ALayerOutsideTheTableIsHeldToIt) {
  struct Case {
    int32_t layer, held;
  } cases[] = {{0, 0}, {16, 16}, {17, 16}, {-1, 0}, {INT32_MAX, 16}, {INT32_MIN, 0}};
  for (const Case& c : cases) {
    auto* task = new ProbeTask(c.layer);
    EXPECT_EQ(task->layer, c.held) << c.layer;
    // The count is kept under the held layer, so even INT32_MIN and INT32_MAX land on an existing
    // entry.
    EXPECT_EQ(g_effectLayerCount[c.held], 1) << c.layer;
    delete task;
    EXPECT_EQ(g_effectLayerCount[c.held], 0) << c.layer;
  }
}

TEST_F(EffectTable, FinishedTaskIsDeletedUnlessItAsksToBeKept) {
  auto* gone = new ProbeTask(5);
  gone->alive = false;
  // The test owns this task and deletes it at the end of the scope. Without the keep flag the
  // table would delete it as well, a second time.
  auto kept = std::make_unique<ProbeTask>(5);
  kept->alive = false;
  kept->flags |= kEffectKeep;
  UpdateEffects(0.1);
  EXPECT_EQ(g_effectLayerCount[5], 0);
  EXPECT_EQ(kept->flags & kEffectInTable, 0u) << "taken out, still owned by the test";
  EXPECT_EQ(FreeEffectIndexCount(), 2);
}

TEST_F(EffectTable, MainLayerPassDrawsLayerTwoEvenWithoutLayerThreeTasks) {
  auto* follower = new ProbeTask(2);
  UpdateEffects(0);
  DrawEffects(0, 0xFFFFFFFF);
  EXPECT_EQ(follower->draws, 0);
  // The pass for layer 3 also covers layer 2, so the follower is drawn here although no task of
  // layer 3 exists.
  DrawEffects(3, 0xFFFFFFFF);
  EXPECT_EQ(follower->draws, 1);
  EXPECT_EQ(g_effectDrawLayer, 3);
  EXPECT_EQ(g_effectView.captured, 0) << "the pass clears the capture when done";
}

TEST_F(EffectTable, TaskIsNotDrawnBeforeItsFirstUpdate) {
  auto* task = new ProbeTask(3);
  DrawEffects(3, 0xFFFFFFFF);
  EXPECT_EQ(task->draws, 0);
  UpdateEffects(0.016);
  DrawEffects(3, 0xFFFFFFFF);
  EXPECT_EQ(task->draws, 1);
  DrawEffects(3, 0x80000000);
  EXPECT_EQ(task->draws, 1) << "draw mask 1 does not meet the scenario's mask";
}

TEST_F(EffectTable, LayerPassesPutBackEveryStateTheySet) {
  // One task in each of the three layers, so that none of the passes below runs on an empty layer.
  new ProbeTask(0);
  new ProbeTask(3);
  new ProbeTask(5);
  UpdateEffects(0);
  // A copy by value, which the passes cannot change, to compare with the device's states
  // afterwards.
  const DeviceStateShadow before = device_->states;
  for (const int32_t layer : {0, 3, 5}) DrawEffects(layer, 0xFFFFFFFF);
  for (const D3DRENDERSTATETYPE s :
       {D3DRS_ALPHAREF, D3DRS_ALPHAFUNC, D3DRS_ALPHATESTENABLE, D3DRS_ALPHABLENDENABLE,
        D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_SPECULARENABLE, D3DRS_FOGENABLE, D3DRS_LIGHTING}) {
    uint32_t a = 0, b = 0;
    before.GetRenderState(s, &a);
    device_->states.GetRenderState(s, &b);
    EXPECT_EQ(a, b) << "render state " << s;
  }
  uint32_t a = 0, b = 0;
  before.GetTextureStageState(0, D3DTSS_COLOROP, &a);
  device_->states.GetTextureStageState(0, D3DTSS_COLOROP, &b);
  EXPECT_EQ(a, b);
}

TEST_F(EffectTable, ClearingDeletesEveryTaskAndEmptiesTheTable) {
  bool deleted = false;
  struct Watched : ProbeTask {
    explicit Watched(bool* flag) : flag(flag) {}
    // Shows that clearing really destroys the task, and does so through its virtual destructor,
    // instead of just forgetting the pointer.
    ~Watched() override { *flag = true; }
    bool* flag;
  };
  new Watched(&deleted);
  new ProbeTask(16);
  // Set to 0 first, so that the 1 found below must come from the clearing.
  EffectsClearedSwitch = 0;
  ClearAllEffects();
  EXPECT_TRUE(deleted);
  EXPECT_EQ(EffectTableCount(), 0);
  // Clearing drops the free indices as well, unlike single deletions, so numbering starts again at
  // 0.
  EXPECT_EQ(FreeEffectIndexCount(), 0);
  EXPECT_EQ(g_effectLayerCount[3], 0);
  EXPECT_EQ(g_effectLayerCount[16], 0);
  EXPECT_EQ(EffectsClearedSwitch, 1);
}

}  // namespace

TEST_F(EffectTable, HandleNamesItsTaskUntilItLeavesEvenWhenItsIndexIsReused) {
  auto* first = new ProbeTask();
  const effect_handle_t handle = EffectHandleOf(*first);
  EXPECT_EQ(FindEffect(handle), first);
  delete first;
  EXPECT_EQ(FindEffect(handle), nullptr);
  auto* second = new ProbeTask();  // takes the freed index
  // The index must match for the next check to mean anything: with equal indices, it is the serial
  // that tells the old handle from the new task.
  ASSERT_EQ(second->index, handle.index);
  EXPECT_EQ(FindEffect(handle), nullptr);
  EXPECT_EQ(FindEffect(EffectHandleOf(*second)), second);
  ClearAllEffects();
  auto* third = new ProbeTask();  // index 0 again after the clear, with a serial of its own
  EXPECT_EQ(FindEffect(EffectHandleOf(*third)), third);
  EXPECT_EQ(FindEffect(handle), nullptr);
  // The serial is a live one in both calls, so the lookup has to refuse the index itself, below
  // the table and past its end.
  EXPECT_EQ(FindEffect({-1, third->serial}), nullptr);
  EXPECT_EQ(FindEffect({99, third->serial}), nullptr);
}
