// The base scene object, the object list with its tag cache, the camera object's conversions and
// the model's world matrix.
#include "guild/guild_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/log.h"
#include "guild/camera_object.h"
#include "guild/event_object.h"
#include "guild/guild_environment.h"
#include "guild/model_object.h"
#include "guild/object_list.h"
#include "platform/win32/debug_output.h"

namespace {

using namespace pellix;

constexpr float kObjectPi = 3.14159265358979f;

// The object list and the field environment are global, so a test must leave them empty and at
// their defaults, or the next one would start with its objects and camera.
class GuildObjectTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ClearObjects();
    GuildFieldEnvironment() = SFieldEnv();
  }

  // The list holds its own reference, so a caller may drop the returned pointer and the object
  // stays listed.
  static std::shared_ptr<CObject> Listed(int32_t tag) {
    auto object = std::make_shared<CEventObj>();
    object->tag = tag;
    AppendObject(object);
    return object;
  }
};

TEST_F(GuildObjectTest, AngleIsKeptPitchYawRollAndCentreStandsAlone) {
  CEventObj object;
  // The arguments are yaw, pitch, roll, but the vector holds pitch, yaw, roll: (1, 2, 3) is stored
  // as (2, 1, 3).
  object.SetAngle(1, 2, 3);
  EXPECT_FLOAT_EQ(object.GetYaw(), 1);
  EXPECT_FLOAT_EQ(object.GetAngle().x, 2);
  EXPECT_FLOAT_EQ(object.GetAngle().z, 3);
  object.SetCenter(4, 5, 6);
  EXPECT_EQ(object.GetCenter(), D3DXVECTOR3(4, 5, 6));
  EXPECT_EQ(object.GetAngle(), D3DXVECTOR3(2, 1, 3));
  object.SetYaw(0.5f);
  EXPECT_EQ(object.GetAngle(), D3DXVECTOR3(2, 0.5f, 3));
}

TEST_F(GuildObjectTest, ParametersGrowWithZerosWithinTheirBound) {
  std::string log;
  // The sink refers to the local string, so it has to be taken off again before the test returns.
  SetDebugOutputSink([&](std::string_view text) { log += text; });
  LogEnabled = 1;
  CEventObj object;
  object.SetParam(5, 7);
  EXPECT_EQ(object.params, (std::vector<int32_t>{0, 0, 0, 0, 0, 7}));
  // Reads outside the list give 0 without growing it; the size is still six below.
  EXPECT_EQ(object.GetParam(9), 0);
  EXPECT_EQ(object.GetParam(-1), 0);
  object.SetParam(-1, 3);
  object.SetParam(CObject::kLargestParamIndex + 1, 3);
  EXPECT_EQ(object.params.size(), 6u);
  EXPECT_NE(log.find("out of range"), std::string::npos);
  // The bound is inclusive: the largest index itself is stored.
  object.SetParam(CObject::kLargestParamIndex, 3);
  EXPECT_EQ(object.GetParam(CObject::kLargestParamIndex), 3);
  SetDebugOutputSink({});
}

TEST_F(GuildObjectTest, DirectionsTurnTheYaw) {
  CEventObj object;
  // Eight directions lie pi/4 apart: 10 wraps to 2, and 2 * pi/4 is pi/2.
  object.SetDirID(10);
  EXPECT_FLOAT_EQ(object.GetYaw(), kObjectPi / 2);
  EXPECT_EQ(object.GetDirID(), 2);
  // The C++ remainder would leave -1; negative ids have to wrap into 0 to 7.
  object.SetDirID(-1);
  EXPECT_EQ(object.GetDirID(), 7);
  // 0.4 / (pi/4) is about 0.51, which rounds to 1 where truncation would give 0.
  object.SetAngle(0.4f, 0, 0);
  EXPECT_EQ(object.GetDirID(), 1);
}

TEST_F(GuildObjectTest, BoundsComeFromTheRow) {
  CEventObj object;
  object.row.size = 2;
  object.row.shadow_radius = 0.5f;
  object.row.height = 1.5f;
  object.row.lift = 0.25f;
  // The width is 2 * 0.5 and the height 2 * 1.5 + 0.25: the size scales the height but not the
  // lift.
  EXPECT_EQ(object.GetBounds(), D3DXVECTOR3(1, 3.25f, 0));
}

TEST_F(GuildObjectTest, LookupFindsTheFirstTagAndForgetsDestroyedObjects) {
  const auto first = Listed(7);
  Listed(7);
  Listed(8);
  EXPECT_EQ(FindObjectById(7), first);
  EXPECT_EQ(GetObjectById(7), first.get());
  EXPECT_EQ(GetObjectById(9), nullptr);
  EXPECT_EQ(SharedFromObject(first.get()), first);

  // This lookup caches the pointer. The list owns the last reference, so removal destroys the
  // object and a stale cache entry would dangle.
  CObject* cached = GetObjectById(8);
  ASSERT_NE(cached, nullptr);
  ASSERT_TRUE(RemoveObject(cached));
  CEventObj loose;
  EXPECT_FALSE(RemoveObject(&loose));
  EXPECT_EQ(GetObjectById(8), nullptr);  // the destroyed object left the cache
  // A cached object whose tag changed is looked up again.
  EXPECT_EQ(GetObjectById(7), first.get());
  // The cached entry for 7 now carries tag 70, so a hit must be checked against the object's
  // present tag. The search then reaches the second 7, at index 1.
  first->tag = 70;
  EXPECT_EQ(GetObjectById(7), GuildObjects()[1].get());
}

TEST_F(GuildObjectTest, MarkedObjectsAreSweptKeepingTheOrder) {
  for (int32_t tag = 1; tag <= 5; ++tag) Listed(tag);
  // Indices 1 and 3 hold tags 2 and 4.
  GuildObjects()[1]->SetFlag(CObject::kRemove, true);
  GuildObjects()[3]->SetFlag(CObject::kRemove, true);
  EXPECT_EQ(RemoveMarkedObjects(), 2u);
  std::vector<int32_t> tags;
  for (const auto& object : GuildObjects()) tags.push_back(object->tag);
  EXPECT_EQ(tags, (std::vector<int32_t>{1, 3, 5}));
}

TEST_F(GuildObjectTest, ColourPacksIntoBytes) {
  // The components come as red, green, blue, alpha and are packed with alpha in the top byte; 0.5
  // * 255 = 127.5 rounds up to 0x80.
  EXPECT_EQ(PackObjectColor(D3DXVECTOR4(1, 0, 0.5f, 1)), 0xFFFF0080u);
  // Values outside 0 to 1 are clamped before packing, so they can't spill into a neighbouring
  // byte.
  EXPECT_EQ(PackObjectColor(D3DXVECTOR4(2, -1, 0, 0.25f)), 0x40FF0000u);
}

TEST_F(GuildObjectTest, CameraEyeAndTargetConvert) {
  CCameraObj camera;
  camera.SetAt(1, 2, 3);
  // The eye minus the target is (0, 3, -4), of length 5. At yaw 0 the eye sits on the negative z
  // side, and a positive pitch looks down.
  camera.SetEye(1, 2 + 3, 3 - 4);  // five back, looking down
  EXPECT_NEAR(camera.GetZoom(), 5, 1e-5f);
  EXPECT_NEAR(camera.GetYaw(), 0, 1e-5f);
  EXPECT_NEAR(camera.GetAngle().x, std::asin(3.0f / 5), 1e-5f);
  const D3DXVECTOR3 eye = camera.GetPos();
  EXPECT_NEAR(eye.x, 1, 1e-4f);
  EXPECT_NEAR(eye.y, 5, 1e-4f);
  EXPECT_NEAR(eye.z, -1, 1e-4f);
  // An eye on the target only sets the zoom.
  camera.SetEye(1, 2, 3);
  // With no distance there is no direction to derive, so the pitch keeps its earlier value.
  EXPECT_EQ(camera.GetZoom(), 0);
  EXPECT_NEAR(camera.GetAngle().x, std::asin(3.0f / 5), 1e-5f);
}

TEST_F(GuildObjectTest, CameraBacksUpTheGuildCameraAndFollowsItself) {
  SFieldEnv& environment = GuildFieldEnvironment();
  environment.camera = {1, 2, 3, 0.5f, 0.25f, 10};
  environment.cameraSpeed = {4, 4, 4, 5, 6, 7};
  CCameraObj camera;
  camera.TakeGlobalCamera();
  EXPECT_EQ(camera.GetAt(), D3DXVECTOR3(1, 2, 3));
  EXPECT_FLOAT_EQ(camera.GetYaw(), 0.5f);
  EXPECT_FLOAT_EQ(camera.GetZoom(), 10);
  EXPECT_EQ(camera.GetSpeed(), D3DXVECTOR4(4, 5, 6, 7));
  camera.Backup();
  camera.SetAt(0, 0, 0);
  camera.SetSpeed(1, 1, 1, 1);  // no smoothing: the camera jumps
  camera.SetEyeOffset(0, 1, 0);
  // The update writes to the guild camera: height 0 plus the eye offset of 1 gives 1.
  camera.Update(1.0 / 60);
  EXPECT_FLOAT_EQ(environment.camera.y, 1);
  EXPECT_FLOAT_EQ(environment.camera.distance, 10);
  camera.Restore();
  EXPECT_EQ(camera.GetAt(), D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(camera.GetSpeed(), D3DXVECTOR4(4, 5, 6, 7));
}

TEST_F(GuildObjectTest, ModelWorldTurnsHalfAroundAndPlacesAtPositionPlusOffset) {
  CEventObj object;
  object.row.size = 2;
  object.SetPos(1, 0, 0);
  object.SetOffset(0, 1, 0);
  D3DXVECTOR3 moved;
  const D3DXVECTOR3 front(0, 0, 1);
  // (0, 0, 1) is doubled to (0, 0, 2), turned to (0, 0, -2), then moved by (1, 0, 0) and (0, 1, 0)
  // to (1, 1, -2).
  const D3DXMATRIX world = ModelWorldMatrix(object);
  D3DXVec3TransformCoord(&moved, &front, &world);
  // Yaw 0 faces the model's back: the front point lands behind, doubled.
  EXPECT_NEAR(moved.x, 1, 1e-5f);
  EXPECT_NEAR(moved.y, 1, 1e-5f);
  EXPECT_NEAR(moved.z, -2, 1e-5f);
  // Turning about a centre keeps the centre in place.
  object.row.size = 1;
  // The tested point is the centre itself, so the turn leaves it alone and the position moves it
  // to x = 1, z = 1.
  object.SetCenter(0, 0, 1);
  object.SetAngle(kObjectPi / 2, 0, 0);
  const D3DXMATRIX turned = ModelWorldMatrix(object);
  D3DXVec3TransformCoord(&moved, &front, &turned);
  EXPECT_NEAR(moved.x, 1, 1e-5f);
  EXPECT_NEAR(moved.z, 1, 1e-5f);
}

}  // namespace
