// Animation sets sampled between keys and mapped into their period; compressed sets keeping their
// keys; the controller's blend of two weighted tracks, keyed fades, callback keys and clones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/d3dx/d3dx_anim.h"

namespace {

constexpr float kHalfTurn = 3.14159265f;
constexpr float kEndAngle =
    kHalfTurn * 0.9f;  // short of a half turn, so that the shorter arc is plain

// One animation "Bone" over 10 ticks at 10 a second: translation (0,0,0) -> (10,0,0), rotation
// identity -> kEndAngle about z, scale 1 -> 3.
ID3DXKeyframedAnimationSet* MakeSet(const char* name, D3DXPLAYBACK_TYPE playback,
                                    std::vector<D3DXKEY_CALLBACK> keys = {}, float x = 10) {
  ID3DXKeyframedAnimationSet* set = nullptr;
  EXPECT_EQ(D3DXCreateKeyframedAnimationSet(name, 10.0, playback, 1,
                                            static_cast<uint32_t>(keys.size()), keys.data(), &set),
            D3D_OK);
  D3DXQUATERNION half;
  const D3DXVECTOR3 z(0, 0, 1);
  D3DXQuaternionRotationAxis(&half, &z, kEndAngle);
  const D3DXKEY_VECTOR3 s[] = {{0, {1, 1, 1}}, {10, {3, 3, 3}}};
  const D3DXKEY_QUATERNION r[] = {{0, {0, 0, 0, 1}}, {10, half}};
  const D3DXKEY_VECTOR3 t[] = {{0, {0, 0, 0}}, {10, {x, 0, 0}}};
  EXPECT_EQ(set->RegisterAnimationSRTKeys("Bone", 2, 2, 2, s, r, t, nullptr), D3D_OK);
  return set;
}

TEST(AnimationSet, SamplesBetweenKeysAndMapsPositionsIntoThePeriod) {
  ID3DXKeyframedAnimationSet* set = MakeSet("Walk", D3DXPLAY_LOOP);
  EXPECT_DOUBLE_EQ(set->GetPeriod(), 1.0);
  D3DXVECTOR3 s, t;
  D3DXQUATERNION r;
  ASSERT_EQ(set->GetSRT(0.5, 0, &s, &r, &t), D3D_OK);
  EXPECT_NEAR(t.x, 5.0f, 1e-5f);
  EXPECT_NEAR(s.y, 2.0f, 1e-5f);
  // Halfway through the turn.
  EXPECT_NEAR(r.z, std::sin(kEndAngle / 4), 1e-5f);
  EXPECT_NEAR(r.w, std::cos(kEndAngle / 4), 1e-5f);
  set->GetSRT(2.0, 0, &s, &r, &t);  // beyond the last key: the last key
  EXPECT_NEAR(t.x, 10.0f, 1e-5f);
  EXPECT_EQ(set->GetSRT(0, 1, &s, &r, &t), D3DERR_INVALIDCALL);
  uint32_t index = 9;
  EXPECT_EQ(set->GetAnimationIndexByName("Bone", &index), D3D_OK);
  EXPECT_EQ(index, 0u);
  EXPECT_EQ(set->GetAnimationIndexByName("bone", &index), D3DERR_NOTFOUND);
  set->Release();

  const struct {
    D3DXPLAYBACK_TYPE playback;
    double position, periodic;
  } cases[] = {
      {D3DXPLAY_LOOP, 2.25, 0.25}, {D3DXPLAY_LOOP, -0.25, 0.75},    {D3DXPLAY_ONCE, 2.25, 1.0},
      {D3DXPLAY_ONCE, -1.0, 0.0},  {D3DXPLAY_PINGPONG, 1.25, 0.75}, {D3DXPLAY_PINGPONG, 2.25, 0.25},
  };
  for (const auto& c : cases) {
    ID3DXKeyframedAnimationSet* s2 = MakeSet("s", c.playback);
    EXPECT_NEAR(s2->GetPeriodicPosition(c.position), c.periodic, 1e-9)
        << c.playback << " at " << c.position;
    s2->Release();
  }
}

TEST(AnimationSet, CompressedSetKeepsKeysAndCallbacks) {
  int a = 0;
  ID3DXKeyframedAnimationSet* keyed = MakeSet("Run", D3DXPLAY_LOOP);
  ID3DXBuffer* data = nullptr;
  ASSERT_EQ(keyed->Compress(D3DXCOMPRESS_DEFAULT, 0.0f, nullptr, &data), D3D_OK);
  const D3DXKEY_CALLBACK keys[] = {{5, &a}};
  ID3DXCompressedAnimationSet* packed = nullptr;
  ASSERT_EQ(D3DXCreateCompressedAnimationSet("Run", 10.0, D3DXPLAY_ONCE, data, 1, keys, &packed),
            D3D_OK);
  EXPECT_STREQ(packed->GetName(), "Run");
  EXPECT_EQ(packed->GetPlaybackType(), D3DXPLAY_ONCE);
  EXPECT_DOUBLE_EQ(packed->GetPeriod(), 1.0);
  D3DXVECTOR3 t1, t2;
  for (double at : {0.0, 0.3, 0.77, 1.0}) {
    keyed->GetSRT(at, 0, nullptr, nullptr, &t1);
    packed->GetSRT(at, 0, nullptr, nullptr, &t2);
    EXPECT_EQ(t1, t2);
  }
  ASSERT_EQ(packed->GetNumCallbackKeys(), 1u);
  double when = 0;
  void* what = nullptr;
  ASSERT_EQ(packed->GetCallback(0.0, 0, &when, &what), D3D_OK);
  EXPECT_DOUBLE_EQ(when, 0.5);
  EXPECT_EQ(what, &a);
  EXPECT_EQ(packed->GetCallback(0.6, 0, &when, &what),
            D3DERR_NOTFOUND);  // plays once: nothing ahead

  // Its data makes the same set again; bytes that are not such data are refused.
  ID3DXBuffer* again = nullptr;
  ASSERT_EQ(packed->GetCompressedData(&again), D3D_OK);
  EXPECT_EQ(again->GetBufferSize(), data->GetBufferSize());
  static_cast<uint8_t*>(again->GetBufferPointer())[4] =
      0xFF;  // an animation count beyond the bytes
  ID3DXCompressedAnimationSet* bad = nullptr;
  EXPECT_EQ(D3DXCreateCompressedAnimationSet("Run", 10.0, D3DXPLAY_LOOP, again, 0, nullptr, &bad),
            D3DERR_INVALIDCALL);
  for (uint32_t cut = 0; cut < data->GetBufferSize(); ++cut) {
    ID3DXBuffer* shorter = nullptr;
    D3DXCreateBuffer(cut, &shorter);
    if (cut > 0) std::memcpy(shorter->GetBufferPointer(), data->GetBufferPointer(), cut);
    EXPECT_EQ(
        D3DXCreateCompressedAnimationSet("Run", 10.0, D3DXPLAY_LOOP, shorter, 0, nullptr, &bad),
        D3DERR_INVALIDCALL);
    shorter->Release();
  }
  again->Release();
  packed->Release();
  data->Release();
  keyed->Release();
}

struct Output {
  D3DXMATRIX matrix;
  D3DXVECTOR3 scale, translation;
  D3DXQUATERNION rotation;
};

ID3DXAnimationController* MakeController(Output* out) {
  ID3DXAnimationController* c = nullptr;
  EXPECT_EQ(D3DXCreateAnimationController(1, 4, 2, 8, &c), D3D_OK);
  EXPECT_EQ(c->RegisterAnimationOutput("Bone", &out->matrix, &out->scale, &out->rotation,
                                       &out->translation),
            D3D_OK);
  return c;
}

TEST(AnimationController, BlendsTracksByWeightNormalisedByTheTotal) {
  Output out;
  ID3DXAnimationController* c = MakeController(&out);
  ID3DXKeyframedAnimationSet* right = MakeSet("Right", D3DXPLAY_LOOP, {}, 10);
  ID3DXKeyframedAnimationSet* left = MakeSet("Left", D3DXPLAY_LOOP, {}, -10);
  c->RegisterAnimationSet(right);
  c->RegisterAnimationSet(left);
  c->SetTrackAnimationSet(0, right);
  c->SetTrackAnimationSet(1, left);
  c->SetTrackEnable(0, TRUE);
  c->SetTrackEnable(1, TRUE);
  c->SetTrackWeight(0, 3.0f);
  c->SetTrackWeight(1, 1.0f);
  c->SetTrackPosition(1, 0.4);
  ASSERT_EQ(c->AdvanceTime(0.5, nullptr), D3D_OK);
  // Track 0 at 0.5 s: x 5, scale 2, half the turn; track 1 at 0.9 s: x -9, scale 2.8, 0.9 of the turn.
  // Weights 3:1, so a quarter of the way from track 0's rotation to track 1's.
  EXPECT_NEAR(out.translation.x, (3 * 5.0f + 1 * -9.0f) / 4, 1e-4f);
  EXPECT_NEAR(out.scale.x, (3 * 2.0f + 1 * 2.8f) / 4, 1e-4f);
  const float angle = kEndAngle * (0.5f + 0.4f / 4);
  EXPECT_NEAR(out.rotation.z, std::sin(angle / 2), 1e-4f);
  EXPECT_NEAR(out.matrix._41, out.translation.x, 1e-5f);
  EXPECT_NEAR(out.matrix._11, out.scale.x * std::cos(angle), 1e-4f);

  // A disabled track leaves the other alone; with no track at all the output keeps its value.
  c->SetTrackEnable(1, FALSE);
  c->AdvanceTime(0.0, nullptr);
  EXPECT_NEAR(out.translation.x, 5.0f, 1e-4f);
  c->SetTrackEnable(0, FALSE);
  out.translation.x = 42;
  c->AdvanceTime(0.1, nullptr);
  EXPECT_EQ(out.translation.x, 42.0f);
  D3DXTRACK_DESC desc;
  c->GetTrackDesc(0, &desc);
  EXPECT_DOUBLE_EQ(desc.Position, 0.5);  // a disabled track does not move

  // Unregistering a set takes it off its track.
  ASSERT_EQ(c->UnregisterAnimationSet(right), D3D_OK);
  ID3DXAnimationSet* on = right;
  c->GetTrackAnimationSet(0, &on);
  EXPECT_EQ(on, nullptr);
  EXPECT_EQ(c->GetNumAnimationSets(), 1u);
  right->Release();
  left->Release();
  c->Release();
}

TEST(AnimationController, KeyedEventsFadeSpeedAndWeightAndDisableOnTime) {
  Output out;
  ID3DXAnimationController* c = MakeController(&out);
  c->AdvanceTime(1.0, nullptr);  // global time 1
  EXPECT_NE(c->KeyTrackEnable(0, FALSE, 1.5), 0u);
  EXPECT_NE(c->KeyTrackSpeed(0, 0.0f, 1.0, 0.5, D3DXTRANSITION_LINEAR), 0u);
  const D3DXEVENTHANDLE weight = c->KeyTrackWeight(1, 1.0f, 1.0, 0.5, D3DXTRANSITION_LINEAR);
  EXPECT_NE(weight, 0u);
  EXPECT_EQ(c->KeyTrackEnable(2, TRUE, 0), 0u);  // no such track: refused
  c->SetTrackWeight(1, 0.0f);
  c->SetTrackEnable(0, TRUE);
  c->AdvanceTime(0.25, nullptr);
  D3DXTRACK_DESC d0, d1;
  c->GetTrackDesc(0, &d0);
  c->GetTrackDesc(1, &d1);
  EXPECT_NEAR(d0.Speed, 0.5f, 1e-6f);
  EXPECT_NEAR(d1.Weight, 0.5f, 1e-6f);
  EXPECT_TRUE(d0.Enable);
  EXPECT_EQ(c->ValidateEvent(weight), D3D_OK);
  c->AdvanceTime(0.25, nullptr);
  c->GetTrackDesc(0, &d0);
  c->GetTrackDesc(1, &d1);
  EXPECT_FALSE(d0.Enable);
  EXPECT_EQ(d0.Speed, 0.0f);
  EXPECT_EQ(d1.Weight, 1.0f);
  EXPECT_EQ(c->ValidateEvent(weight), D3DERR_INVALIDCALL);

  // Unkeyed events never happen; reset time keeps pending events at their distance.
  c->SetTrackEnable(1, TRUE);
  c->KeyTrackEnable(1, FALSE, 0.1);
  c->UnkeyAllTrackEvents(1);
  c->KeyTrackPosition(0, 0.75, 1.75);
  EXPECT_EQ(c->ResetTime(), D3D_OK);
  EXPECT_EQ(c->GetTime(), 0.0);
  c->AdvanceTime(0.3, nullptr);
  c->GetTrackDesc(0, &d0);
  c->GetTrackDesc(1, &d1);
  EXPECT_EQ(d0.Position, 0.75);
  EXPECT_TRUE(d1.Enable);
  c->Release();
}

class Recorder : public ID3DXAnimationCallbackHandler {
 public:
  HRESULT HandleCallback(uint32_t track, void* data) override {
    fired.push_back({track, data, controller ? controller->GetTime() : 0});
    return S_OK;
  }
  struct Fired {
    uint32_t track;
    void* data;
    double time;
  };
  std::vector<Fired> fired;
  ID3DXAnimationController* controller = nullptr;
};

TEST(AnimationController, CallbackKeysFireOnceEachAtTheirTimes) {
  int first = 0, second = 0;
  // Keys at 0.2 s and 0.9 s of a 1 s loop, stepped in uneven steps for two and a half loops.
  ID3DXKeyframedAnimationSet* set = MakeSet("Walk", D3DXPLAY_LOOP, {{2, &first}, {9, &second}});
  Output out;
  ID3DXAnimationController* c = MakeController(&out);
  c->RegisterAnimationSet(set);
  c->SetTrackAnimationSet(1, set);
  c->SetTrackEnable(1, TRUE);
  Recorder r;
  r.controller = c;
  for (double step : {0.1, 0.1, 0.05, 0.35, 0.3, 0.6, 0.0, 0.5})  // 2.0 s
    c->AdvanceTime(step, &r);
  c->AdvanceTime(0.5, &r);  // 2.5 s: one key more
  ASSERT_EQ(r.fired.size(), 5u);
  const void* expected[] = {&first, &second, &first, &second, &first};
  const double by[] = {0.2, 0.9, 1.2, 1.9, 2.2};
  for (size_t i = 0; i < r.fired.size(); ++i) {
    EXPECT_EQ(r.fired[i].track, 1u);
    EXPECT_EQ(r.fired[i].data, expected[i]);
    EXPECT_GT(r.fired[i].time, by[i] - 1e-9);  // fired in the step that passed it
  }
  // Without a handler keys pass silently; a set played once fires nothing after its end.
  c->AdvanceTime(0.5, nullptr);
  set->Release();
  c->Release();

  ID3DXKeyframedAnimationSet* once = MakeSet("Once", D3DXPLAY_ONCE, {{2, &first}});
  ID3DXAnimationController* c2 = MakeController(&out);
  c2->RegisterAnimationSet(once);
  c2->SetTrackAnimationSet(0, once);
  c2->SetTrackEnable(0, TRUE);
  Recorder r2;
  for (int i = 0; i < 90; ++i) c2->AdvanceTime(1.0 / 30, &r2);
  EXPECT_EQ(r2.fired.size(), 1u);
  once->Release();
  c2->Release();
}

TEST(AnimationController, CloneSharesSetsAndTracksButNotOutputsOrEvents) {
  Output out, out2;
  ID3DXAnimationController* c = MakeController(&out);
  ID3DXKeyframedAnimationSet* set = MakeSet("Walk", D3DXPLAY_LOOP);
  c->RegisterAnimationSet(set);
  c->SetTrackAnimationSet(0, set);
  c->SetTrackEnable(0, TRUE);
  c->KeyTrackEnable(0, FALSE, 5.0);
  c->AdvanceTime(0.25, nullptr);
  ID3DXAnimationController* clone = nullptr;
  ASSERT_EQ(c->CloneAnimationController(1, 4, 2, 8, &clone), D3D_OK);
  EXPECT_EQ(clone->GetTime(), 0.25);
  ID3DXAnimationSet* shared = nullptr;
  clone->GetAnimationSet(0, &shared);
  EXPECT_EQ(shared, static_cast<ID3DXAnimationSet*>(set));
  shared->Release();
  clone->RegisterAnimationOutput("Bone", &out2.matrix, nullptr, nullptr, &out2.translation);
  out.translation.x = 99;
  clone->AdvanceTime(5.0, nullptr);  // the source's event does not come along
  D3DXTRACK_DESC d;
  clone->GetTrackDesc(0, &d);
  EXPECT_TRUE(d.Enable);
  EXPECT_NEAR(out2.translation.x, 2.5f, 1e-4f);  // 5.25 s in a 1 s loop
  EXPECT_EQ(out.translation.x, 99.0f);
  EXPECT_EQ(c->CloneAnimationController(1, 0, 2, 8, &clone),
            D3DERR_INVALIDCALL);  // too few sets for the source's
  clone->Release();
  set->Release();
  c->Release();
}

}  // namespace
