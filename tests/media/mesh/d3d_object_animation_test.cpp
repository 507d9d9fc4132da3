// Animating an object: set switching at once and with a cross-fade, stepping in 1/30 s plus the
// remainder, play-once sets stopping at their last step, event keys, and the set queries.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mesh_fixture.h"

namespace {

using mesh_test::LogLines;
using mesh_test::SamplePath;

// Records every step the controller is asked to take, passing each on to the real controller.
class StepRecorder : public ID3DXAnimationController {
 public:
  // Takes over the caller's reference without adding one; the destructor gives it back. The
  // recorder must therefore replace the real controller in the object, not stand beside it.
  explicit StepRecorder(ID3DXAnimationController* real) : real_(real) {}
  ~StepRecorder() override { real_->Release(); }
  std::vector<double> steps;

  HRESULT AdvanceTime(double dt, ID3DXAnimationCallbackHandler* h) override {
    // The step is noted before it is passed on, so it counts even if the real controller fails it.
    steps.push_back(dt);
    return real_->AdvanceTime(dt, h);
  }
  // From here on each call goes straight to the real controller, so the object plays as it would
  // without the recorder.
  uint32_t GetMaxNumAnimationOutputs() override { return real_->GetMaxNumAnimationOutputs(); }
  uint32_t GetMaxNumAnimationSets() override { return real_->GetMaxNumAnimationSets(); }
  uint32_t GetMaxNumTracks() override { return real_->GetMaxNumTracks(); }
  uint32_t GetMaxNumEvents() override { return real_->GetMaxNumEvents(); }
  HRESULT RegisterAnimationOutput(const char* n, D3DXMATRIX* m, D3DXVECTOR3* s, D3DXQUATERNION* r,
                                  D3DXVECTOR3* t) override {
    return real_->RegisterAnimationOutput(n, m, s, r, t);
  }
  HRESULT RegisterAnimationSet(ID3DXAnimationSet* s) override {
    return real_->RegisterAnimationSet(s);
  }
  HRESULT UnregisterAnimationSet(ID3DXAnimationSet* s) override {
    return real_->UnregisterAnimationSet(s);
  }
  uint32_t GetNumAnimationSets() override { return real_->GetNumAnimationSets(); }
  HRESULT GetAnimationSet(uint32_t i, ID3DXAnimationSet** s) override {
    return real_->GetAnimationSet(i, s);
  }
  HRESULT GetAnimationSetByName(const char* n, ID3DXAnimationSet** s) override {
    return real_->GetAnimationSetByName(n, s);
  }
  HRESULT ResetTime() override { return real_->ResetTime(); }
  double GetTime() override { return real_->GetTime(); }
  HRESULT SetTrackAnimationSet(uint32_t t, ID3DXAnimationSet* s) override {
    return real_->SetTrackAnimationSet(t, s);
  }
  HRESULT GetTrackAnimationSet(uint32_t t, ID3DXAnimationSet** s) override {
    return real_->GetTrackAnimationSet(t, s);
  }
  HRESULT SetTrackPriority(uint32_t t, D3DXPRIORITY_TYPE p) override {
    return real_->SetTrackPriority(t, p);
  }
  HRESULT SetTrackSpeed(uint32_t t, float s) override { return real_->SetTrackSpeed(t, s); }
  HRESULT SetTrackWeight(uint32_t t, float w) override { return real_->SetTrackWeight(t, w); }
  HRESULT SetTrackPosition(uint32_t t, double p) override { return real_->SetTrackPosition(t, p); }
  HRESULT SetTrackEnable(uint32_t t, BOOL e) override { return real_->SetTrackEnable(t, e); }
  HRESULT SetTrackDesc(uint32_t t, const D3DXTRACK_DESC* d) override {
    return real_->SetTrackDesc(t, d);
  }
  HRESULT GetTrackDesc(uint32_t t, D3DXTRACK_DESC* d) override { return real_->GetTrackDesc(t, d); }
  D3DXEVENTHANDLE KeyTrackSpeed(uint32_t t, float s, double a, double d,
                                D3DXTRANSITION_TYPE x) override {
    return real_->KeyTrackSpeed(t, s, a, d, x);
  }
  D3DXEVENTHANDLE KeyTrackWeight(uint32_t t, float w, double a, double d,
                                 D3DXTRANSITION_TYPE x) override {
    return real_->KeyTrackWeight(t, w, a, d, x);
  }
  D3DXEVENTHANDLE KeyTrackPosition(uint32_t t, double p, double a) override {
    return real_->KeyTrackPosition(t, p, a);
  }
  D3DXEVENTHANDLE KeyTrackEnable(uint32_t t, BOOL e, double a) override {
    return real_->KeyTrackEnable(t, e, a);
  }
  HRESULT UnkeyEvent(D3DXEVENTHANDLE e) override { return real_->UnkeyEvent(e); }
  HRESULT UnkeyAllTrackEvents(uint32_t t) override { return real_->UnkeyAllTrackEvents(t); }
  HRESULT ValidateEvent(D3DXEVENTHANDLE e) override { return real_->ValidateEvent(e); }
  HRESULT CloneAnimationController(uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                   ID3DXAnimationController** out) override {
    // The clone is made by the real controller and is no recorder, so steps taken by a duplicated
    // object would not be noted here.
    return real_->CloneAnimationController(a, b, c, d, out);
  }

 private:
  ID3DXAnimationController* real_;
};

D3DXTRACK_DESC Track(D3DObject* object, uint32_t track) {
  // The description starts zeroed and the call's result is not checked, so a failed read shows as
  // a disabled track with no weight.
  D3DXTRACK_DESC desc{};
  object->controller->GetTrackDesc(track, &desc);
  return desc;
}

// A user callback that notes (set name, value) of every key it sees; the end key as value -1.
struct Seen {
  std::vector<std::pair<std::string, int32_t>> keys;
  // Static because the object takes a plain function pointer; the Seen to write to comes back
  // through the context. Null data marks the end key.
  static void Note(D3DObject*, const char* set, const void* data, void* context) {
    const int32_t value = data ? static_cast<const AnimationEventData*>(data)->value : -1;
    static_cast<Seen*>(context)->keys.emplace_back(set, value);
  }
};

class AnimationTest : public mesh_test::ModelFiles {
 protected:
  void SetUp() override {
    ModelFiles::SetUp();
    walker_ = Load(SamplePath("walker.x"));
    ASSERT_NE(walker_, nullptr);
    // The callback is set before a test starts a set, so keys are noted from the first step on.
    // The object keeps the address of seen_, which must stay valid while the object is advanced.
    walker_->userCallback = Seen::Note;
    walker_->userContext = &seen_;
  }
  D3DObject* walker_ = nullptr;
  Seen seen_;
};

// The object plays on two tracks in turn: the first switch goes to track 1, the next back to track
// 0. Names are matched without case, and set 1 is "Wave".
TEST_F(AnimationTest, SwitchAtOnceUsesTheOtherTrack) {
  ASSERT_EQ(walker_->SetAnimation("idle", 0.0), S_OK);
  EXPECT_EQ(walker_->currentTrack, 1u);
  ASSERT_EQ(walker_->SetAnimation(1u, 0.0), S_OK);
  EXPECT_EQ(walker_->currentTrack, 0u);
  EXPECT_EQ(walker_->currentSet, 1);
  // The running marks belong to tracks, not sets, so the mark moves to track 0 along with the new
  // set.
  EXPECT_EQ(walker_->running[0], 1u);
  EXPECT_EQ(walker_->running[1], 0u);
  const D3DXTRACK_DESC now = Track(walker_, 0), old = Track(walker_, 1);
  EXPECT_TRUE(now.Enable);
  EXPECT_EQ(now.Position, 0.0);
  EXPECT_EQ(now.Speed, 1.0f);
  EXPECT_EQ(now.Weight, 1.0f);
  // With no fade the old track is turned off and loses its weight within the same call, with no
  // AdvanceTime needed.
  EXPECT_FALSE(old.Enable);
  EXPECT_EQ(old.Weight, 0.0f);
}

TEST_F(AnimationTest, CrossFadeMovesWeightsOverTheFadeThenDropsTheOldTrack) {
  ASSERT_EQ(walker_->SetAnimation("Idle", 0.0), S_OK);  // track 1
  // The clock moves on first, so the fade has to be timed from the moment of the switch and not
  // from zero.
  walker_->AdvanceTime(0.1);
  ASSERT_EQ(walker_->SetAnimation("Wave", 0.5), S_OK);  // track 0
  ASSERT_EQ(walker_->currentTrack, 0u);
  // Halfway through the fade the old weight is 1 - 0.25 / 0.5 = 0.5, and both tracks must stay
  // enabled to be blended.
  walker_->AdvanceTime(0.25);
  EXPECT_NEAR(Track(walker_, 1).Weight, 0.5f, 1e-4f);
  EXPECT_TRUE(Track(walker_, 1).Enable);
  EXPECT_TRUE(Track(walker_, 0).Enable);
  // This makes 0.55 s since the switch, past the 0.5 s fade, so the old track is dropped and the
  // new one has its full weight.
  walker_->AdvanceTime(0.3);
  EXPECT_FALSE(Track(walker_, 1).Enable);
  EXPECT_NEAR(Track(walker_, 0).Weight, 1.0f, 1e-4f);
  EXPECT_NEAR(Track(walker_, 0).Speed, 1.0f, 1e-4f);
}

TEST_F(AnimationTest, StepsAreWholeThirtiethsThenTheRemainder) {
  auto* recorder = new StepRecorder(walker_->controller);
  // The pointer is swapped without touching any count: the object's reference to the real
  // controller is now the recorder's, and the object holds the recorder instead.
  walker_->controller = recorder;
  // A step of 0.05 splits into 1/30 and 1/60, and 0.02 is too short to split. For 0.1 three whole
  // steps use up the time, yet a remainder of zero is still passed to the controller.
  const struct {
    double dt;
    std::vector<double> steps;
  } cases[] = {
      {0.05, {1.0 / 30, 1.0 / 60}},
      {0.02, {0.02}},
      {0.1, {1.0 / 30, 1.0 / 30, 1.0 / 30, 0.0}},
  };
  for (const auto& c : cases) {
    recorder->steps.clear();
    walker_->AdvanceTime(c.dt);
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(recorder->steps.size(), c.steps.size()) << c.dt;
    for (size_t i = 0; i < c.steps.size(); ++i)
      EXPECT_NEAR(recorder->steps[i], c.steps[i], 1e-12) << c.dt;
  }
}

TEST_F(AnimationTest, PlayOnceStopsAtItsLastStep) {
  ASSERT_EQ(walker_->SetAnimation("Wave", 0.0), S_OK);
  // After 28 steps the position is 28/30, still before the end key at 29/30, so the set must be
  // running.
  for (int i = 0; i < 28; ++i) walker_->AdvanceTime(1.0 / 30);
  EXPECT_EQ(walker_->running[walker_->currentTrack], 1u);
  // The end key sits one step before the end: the next two steps pass it.
  walker_->AdvanceTime(2.0 / 30);
  const D3DXTRACK_DESC desc = Track(walker_, walker_->currentTrack);
  EXPECT_FALSE(desc.Enable);
  // The track rests exactly at the one-second period, 28/30 + 2/30, and does not wrap back to 0.
  EXPECT_DOUBLE_EQ(desc.Position, 1.0);
  EXPECT_EQ(walker_->running[walker_->currentTrack], 0u);
  ASSERT_FALSE(seen_.keys.empty());
  EXPECT_EQ(seen_.keys.back(), (std::pair<std::string, int32_t>{"Wave", -1}));
  const size_t before = seen_.keys.size();
  // Two seconds are two whole periods, enough to fire each key again if the set were still
  // playing.
  walker_->AdvanceTime(2.0);
  EXPECT_EQ(seen_.keys.size(), before);  // stopped: nothing more fires
}

TEST_F(AnimationTest, EventKeysFireOnceEachAtTheirTimesAndLoopsKeepGoing) {
  ASSERT_EQ(walker_->SetAnimation("Idle", 0.0), S_OK);
  std::vector<std::pair<double, int32_t>> fired;
  // Each key is stamped with the time at the end of the step that fired it, so it can look up to
  // one step later than its place in the set.
  double t = 0;
  for (int i = 0; i < 60; ++i) {  // two periods of one second
    // Keys are appended to one list, so those from this index on belong to the step just taken.
    const size_t before = seen_.keys.size();
    walker_->AdvanceTime(1.0 / 30);
    t += 1.0 / 30;
    for (size_t k = before; k < seen_.keys.size(); ++k) fired.emplace_back(t, seen_.keys[k].second);
  }
  // Tick 15 of 30 a second: half a second in; the end key at 29/30 s; then the same again.
  ASSERT_EQ(fired.size(), 4u);
  const double when[] = {0.5, 1.0, 1.5, 2.0};
  const int32_t value[] = {7, -1, 7, -1};
  for (size_t i = 0; i < 4; ++i) {
    // The end key lies at 29/30 s but may be reported at 1.0, hence a tolerance of one step; the
    // small extra covers rounding in the summed time.
    EXPECT_NEAR(fired[i].first, when[i], 1.0 / 30 + 1e-9) << i;
    EXPECT_EQ(fired[i].second, value[i]) << i;
  }
  EXPECT_TRUE(
      Track(walker_, walker_->currentTrack).Enable);  // a loop is not stopped by its end key
}

TEST_F(AnimationTest, QueriesAndUnknownNames) {
  // With no name given and no set current there is no period to report, so the result is 0.
  EXPECT_EQ(walker_->GetAnimationPeriod(nullptr), 0.0);
  EXPECT_EQ(walker_->FindAnimationSet("WAVE"), 1);
  EXPECT_EQ(walker_->FindAnimationSet("Run"), -1);
  EXPECT_DOUBLE_EQ(walker_->GetAnimationPeriod("Wave"), 1.0);
  {
    LogLines log;
    EXPECT_EQ(walker_->SetAnimation("Run", 0.0), E_FAIL);
    EXPECT_TRUE(log.Has("D3DObject::SetAnimation: E_FAIL \"walker.x:Run\""))
        << (log.lines.empty() ? "" : log.lines[0]);
    // A failed switch leaves the object as it was, here with no current set.
    EXPECT_EQ(walker_->currentSet, -1);
    LogLines second;
    // The walker has two sets, so index 7 is out of range. The message then carries the number
    // where the name would stand.
    EXPECT_TRUE(FAILED(walker_->SetAnimation(7u, 0.0)));
    EXPECT_TRUE(second.Has("\"walker.x:7\""));
  }
  // A null name is accepted and here picks the first set, which also gives the unknown name below
  // a current set to fall back on.
  ASSERT_EQ(walker_->SetAnimation(nullptr, 0.0), S_OK);
  EXPECT_EQ(walker_->currentSet, 0);
  EXPECT_DOUBLE_EQ(walker_->GetAnimationPeriod("Run"), 1.0);  // unknown: the current set's
  D3DObject* still = nullptr;
  EXPECT_EQ(D3DObject::Load(SamplePath("crate.x").c_str(), &still), S_OK);
  LogLines log;
  // The crate has no animation controller: assigning events is an error, while advancing it does
  // nothing and returns 0.
  EXPECT_EQ(still->AssignEvent(), E_FAIL);
  EXPECT_TRUE(log.Has("D3DObject::AssignEvent: E_FAIL"));
  EXPECT_EQ(still->AdvanceTime(1.0), 0);
}

}  // namespace
