// The field mode over the sample game's meadow, observed headless: on the process stack for 120
// frames while the followed object walks and then stops, and the developer display's grid switched
// on through the registry. The meadow has no model to show yet; its pictures show the grid.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/process.h"
#include "services/shell.h"
#include "tests/battle/field_mode_fixture.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/modes/typed_words.h"
#include "tests/scene/sample_pack_fixture.h"

namespace {

using field_test::lit_square_t;
using field_test::test_field_mode_t;

using modes_test::typed;

// One frame as the frame loop runs it: the top process updates, then draws.
void RunFrame() {
  CProcess* top = GetProcessFromTop(0);
  top->Update(1.0 / 60.0);
  top->Draw();
}

class MeadowFieldMode : public field_test::FieldModeFixture {
 protected:
  void SetUp() override {
    FieldModeFixture::SetUp();
    if (IsSkipped()) return;
    scene_test::MountSamplePack();
    if (HasFatalFailure()) return;
    ShellServices().MatchTypedWord = modes_test::match_typed_word;
  }
  void TearDown() override {
    orvane::system::debug_draw_enabled = false;
    typed.clear();
    FieldModeFixture::TearDown();
    scene_test::UnmountSamplePack();
  }
};

TEST_F(MeadowFieldMode, TheCameraFollowsAWalkerAndRestsWhenItStopsAndTheGridShows) {
  auto* mode = new test_field_mode_t;
  const auto entry = mode->add_field(1, "meadow").first;
  ASSERT_TRUE(mode->switch_field(entry));
  EXPECT_EQ(mode->current_field->environment.camera.distance, 120.0f) << "the meadow's camera";
  EXPECT_EQ(GetProcessFromTop(0), mode);

  auto walker = std::make_shared<lit_square_t>(D3DXVECTOR3(0, 0, 0), 1.0f, lit_square_t::facing_up);
  mode->set_camera_target(walker, 10.0f);
  float gap_while_walking = 0;
  for (int frame = 0; frame < 120; ++frame) {
    if (frame < 60) walker->position.x += 0.5f;
    RunFrame();
    const float gap = walker->position.x - mode->field_camera->current->at.x;
    if (frame == 59) gap_while_walking = gap;
  }
  EXPECT_GT(gap_while_walking, 0.5f) << "the camera trails the walker";
  EXPECT_NEAR(mode->field_camera->current->at.x, 30.0f, 0.025f) << "and catches up";
  EXPECT_NEAR(mode->field_camera->current->at.z, 0.0f, 0.025f);
  EXPECT_TRUE(mode->field_camera->at_rest());
  EXPECT_EQ(mode->view_camera->at.x, mode->field_camera->current->at.x);

  const auto before = Pixels();
  orvane::system::debug_draw_enabled = true;
  typed = "gshownow";
  RunFrame();
  media_test::SaveBackBufferPicture(TheD3DApplication->device, CORVALIS_ARTEFACT_DIR,
                                    "field_meadow_grid.png");
  const auto after = Pixels();
  int changed = 0;
  for (size_t i = 0; i < after.size(); ++i)
    changed += (after[i] & 0xFFFFFF) != (before[i] & 0xFFFFFF);
  EXPECT_GT(changed, 20) << "the grid's lines are drawn";
}

}  // namespace
