// The field's drawables on the headless device: registration, the depth sort with hidden entries,
// the pass draw with fog off, a picture of two overlapping drawables drawn far first, and the
// developer display's ground boxes.
#include "battle/field/draw_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/field/debug_boxes.h"
#include "media/graphic/render_guards.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/media/test_device.h"

namespace {

using orvane::field::debug_boxes_t;
using orvane::field::draw_list_t;
using orvane::field::drawable_t;

// The picture check also uses this width as the row length when it looks up a pixel.
constexpr uint32_t kWidth = 64;
constexpr uint32_t kHeight = 48;

// Notes its draws; draws a flat square of its colour around its position, facing the eye.
class square_t : public drawable_t {
 public:
  // The log is borrowed and must outlive the square. The position belongs to the base class, so it
  // is set in the body, not in the initialiser list.
  square_t(std::string name, D3DXVECTOR3 at, D3DCOLOR colour, std::vector<std::string>* log)
      : name_(std::move(name)), colour_(colour), log_(log) {
    position = at;
  }
  void draw() override {
    log_->push_back(name_);
    struct vertex_t {
      float x, y, z;
      D3DCOLOR colour;
    };
    const float s = 2.0f;
    // Strip order is top left, top right, bottom left, bottom right, which makes two triangles
    // sharing a diagonal. With s = 2 the square is 4 units wide.
    const vertex_t quad[4] = {{position.x - s, position.y + s, position.z, colour_},
                              {position.x + s, position.y + s, position.z, colour_},
                              {position.x - s, position.y - s, position.z, colour_},
                              {position.x + s, position.y - s, position.z, colour_}};
    // This format must match vertex_t: three floats of position, then the colour.
    const orvane::graphic::fvf_guard_t format(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    D3DDevice()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(vertex_t));
  }
  void draw_pass(int32_t pass, const bool& fog_was_on) override {
    // Starting from TRUE means that a failed read shows up in the log as a draw with fog. The flag
    // passed in tells the state before the pass, the value read here the state during it.
    uint32_t fog = TRUE;
    D3DDevice()->GetRenderState(D3DRS_FOGENABLE, &fog);
    log_->push_back(name_ + ":" + std::to_string(pass) + (fog_was_on ? " fog" : "") +
                    (fog != FALSE ? " drawn with fog" : ""));
  }

 private:
  std::string name_;
  D3DCOLOR colour_;
  std::vector<std::string>* log_;
};

class DrawList : public ::testing::Test {
 protected:
  void SetUp() override {
    const HRESULT hr = media_test::CreateTestDevice(kWidth, kHeight);
    if (hr == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no GL context here";
    ASSERT_EQ(hr, D3D_OK);
    // The eye stands at z -10 and looks along z, so a larger z is farther away.
    D3D_SetView({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    D3D_SetProjection(0.8f, static_cast<float>(kWidth) / kHeight, 1, 100);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The squares give their corners in world coordinates, so the world transform must change
    // nothing.
    TheD3DApplication->device->SetTransform(D3DTS_WORLD, &identity);
  }
  // googletest runs this even when SetUp has skipped or failed.
  void TearDown() override {
    list_.clear();
    D3D_DestroyApplication();
  }
  // The squares are locals of the test bodies, so they are destroyed before the log and the list
  // they point to.
  std::vector<std::string> log_;
  draw_list_t list_;
};

TEST_F(DrawList, SortsFarToNearAndAHiddenDrawableKeepsItsPlace) {
  square_t near("near", {0, 0, 0}, 0xFFFF0000, &log_);
  square_t far("far", {0, 0, 20}, 0xFF0000FF, &log_);
  square_t middle("middle", {0, 0, 10}, 0xFF00FF00, &log_);
  // Added as near, far, middle, which is neither the sorted order nor its reverse. Their distances
  // from the eye are 10, 30 and 20.
  for (drawable_t* d : {static_cast<drawable_t*>(&near), static_cast<drawable_t*>(&far),
                        static_cast<drawable_t*>(&middle)})
    ASSERT_TRUE(list_.add(d));
  EXPECT_FALSE(list_.add(&near)) << "one list at a time";
  middle.shown = false;
  list_.sort_and_draw();
  EXPECT_EQ(log_, (std::vector<std::string>{"far", "near"}));
  ASSERT_EQ(list_.entries.size(), 3u);
  EXPECT_EQ(list_.entries[1].drawable, &middle) << "sorted in place though hidden";

  // Without sorting the order stays, even after the positions changed.
  log_.clear();
  list_.sort = false;
  middle.shown = true;
  // At z 50 this square is now the farthest and a sort would put it first; it is still drawn last
  // because sorting is off.
  near.position.z = 50;
  list_.sort_and_draw();
  EXPECT_EQ(log_, (std::vector<std::string>{"far", "middle", "near"}));
}

TEST_F(DrawList, UnregisteringOnlyFromItsOwnListAndClearingLetsAllGo) {
  square_t a("a", {}, 0, &log_), b("b", {}, 0, &log_), c("c", {}, 0, &log_);
  draw_list_t other;
  list_.add(&a);
  list_.add(&b);
  list_.add(&c);
  // Naming a list the drawable is not in, or no drawable at all, returns false and leaves the
  // registration as it was.
  EXPECT_FALSE(drawable_t::unregister(&a, &other));
  EXPECT_FALSE(drawable_t::unregister(nullptr, &list_));
  EXPECT_EQ(a.list, &list_);
  EXPECT_TRUE(drawable_t::unregister(&b, &list_));
  EXPECT_EQ(b.list, nullptr);
  ASSERT_EQ(list_.entries.size(), 2u);
  EXPECT_EQ(list_.entries[0].drawable, &a);
  EXPECT_EQ(list_.entries[1].drawable, &c);
  {
    // The end of this scope destroys the square while it is still registered, which must remove
    // its entry or the list would keep a dangling pointer.
    square_t gone("gone", {}, 0, &log_);
    list_.add(&gone);
  }
  EXPECT_EQ(list_.entries.size(), 2u) << "a destroyed drawable leaves its list";
  // Clearing must also reset the back pointer in each drawable, since a drawable goes by it when
  // it is destroyed.
  list_.clear();
  EXPECT_EQ(a.list, nullptr);
  EXPECT_EQ(c.list, nullptr);
  EXPECT_TRUE(list_.entries.empty());
}

TEST_F(DrawList, PassDrawsRunWithFogOffAndPutItBack) {
  square_t shown("shown", {}, 0, &log_), hidden("hidden", {}, 0, &log_);
  hidden.shown = false;
  list_.add(&shown);
  list_.add(&hidden);
  IDirect3DDevice9* device = TheD3DApplication->device;
  // Both starting states are tried, because a pass that simply switched fog on afterwards would
  // pass with TRUE alone.
  for (const BOOL fog : {TRUE, FALSE}) {
    device->SetRenderState(D3DRS_FOGENABLE, fog);
    EXPECT_TRUE(list_.draw_pass(6));
    // 2 is neither TRUE nor FALSE, so a state that was never read cannot match by accident.
    uint32_t after = 2;
    device->GetRenderState(D3DRS_FOGENABLE, &after);
    EXPECT_EQ(after, static_cast<uint32_t>(fog));
  }
  EXPECT_EQ(log_, (std::vector<std::string>{"shown:6 fog", "shown:6"}));
}

TEST_F(DrawList, OverlappingDrawablesDrawFarFirstSoTheNearOneCovers) {
  // The near square spans x -1.5 to 2.5 and the far one -2.5 to 1.5, so both cover x 0. The near
  // one is added first, so only the sort can put it on top.
  square_t near("near", {0.5f, 0, 0}, 0xFFFF0000, &log_);
  square_t far("far", {-0.5f, 0, 2}, 0xFF0000FF, &log_);
  list_.add(&near);
  list_.add(&far);
  IDirect3DDevice9* device = TheD3DApplication->device;
  // Without lighting the vertex colours arrive unchanged, and without a depth test only the
  // drawing order decides which square is seen.
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  list_.sort_and_draw();
  media_test::SaveBackBufferPicture(device, CORVALIS_ARTEFACT_DIR, "field_drawables_far_first.png");
  const auto pixels = headless_device::ReadBackBuffer(device);
  D3DVIEWPORT9 viewport{};
  device->GetViewport(&viewport);
  D3DXVECTOR3 centre;
  const D3DXVECTOR3 overlap(0.0f, 0.0f, 0.0f);
  // Projecting the world origin finds the pixel where the squares overlap, with no screen position
  // written into the test.
  D3DXVec3Project(&centre, &overlap, &viewport, &TheD3DApplication->projection,
                  &TheD3DApplication->view, nullptr);
  const auto at = [&](float x, float y) {
    // The mask drops alpha, so only the colour is compared.
    return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] & 0xFFFFFF;
  };
  EXPECT_EQ(at(centre.x, centre.y), 0xFF0000u) << "the near square covers the far one";
  // The near square ends about 8.5 pixels left of the centre and the far one about 11.8, so 10
  // pixels falls in the strip where only the far one shows.
  EXPECT_EQ(at(centre.x - 10, centre.y), 0x0000FFu) << "the far square shows beside it";
  EXPECT_EQ(at(1, 1), 0u);
}

TEST(DebugBoxes, IdsFollowTheLargestAndACleanMoveToTheSamePlaceStaysClean) {
  debug_boxes_t boxes;
  EXPECT_EQ(boxes.add({0, 0, 0}, 2, 2, 0xFFFFFFFF), 1);
  EXPECT_EQ(boxes.add({5, 0, 5}, 2, 2, 0xFFFFFFFF), 2);
  EXPECT_TRUE(boxes.erase(1));
  // The new id is one above the largest in use, 2, so the erased 1 is not handed out again.
  EXPECT_EQ(boxes.add({1, 0, 1}, 2, 2, 0xFFFFFFFF), 3);
  EXPECT_FALSE(boxes.move(1, {0, 0, 0}));
  EXPECT_FALSE(boxes.erase(1));

  // The flag is cleared by hand to show which move sets it: one to the same place does not, one to
  // a new place does.
  boxes.body->dirty = false;
  EXPECT_TRUE(boxes.move(2, {5, 0, 5}));
  EXPECT_FALSE(boxes.body->dirty);
  EXPECT_TRUE(boxes.move(2, {6, 0, 5}));
  EXPECT_TRUE(boxes.body->dirty);
  EXPECT_EQ(boxes.body->boxes.at(2).position, D3DXVECTOR3(6, 0, 5));

  boxes.draw();  // no device: the outlines are built, nothing is drawn
  EXPECT_FALSE(boxes.body->dirty);
  ASSERT_EQ(boxes.body->outlines.size(), 16u);  // two boxes, four edges of two vertices
  EXPECT_EQ(boxes.body->outlines[0].x, 5.0f);   // box 2: x 6 +- 1, z 5 +- 1
  EXPECT_EQ(boxes.body->outlines[0].z, 4.0f);
  // The first edge runs along x from 5 to 7: the size of 2 is the full width, 1 to each side of
  // the position.
  EXPECT_EQ(boxes.body->outlines[1].x, 7.0f);
}

}  // namespace
