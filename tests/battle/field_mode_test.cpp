// The field mode on the headless device: fields by number and the current one, the debug draws of
// the current field, camera follow, composition clamps and hold, shakes, effects stepped once per
// drawn frame, dimming, picking, field locations and the projection fallback.
#include "battle/field/field_system.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "battle/field/camera_shake.h"
#include "battle/field/field_location.h"
#include "battle/field/scene_dimming.h"
#include "core/log.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/sdl_window_events.h"
#include "tests/battle/field_mode_fixture.h"
#include "tests/platform/messages/sdl_key_event.h"
#include "tests/platform/messages/test_window.h"

namespace {

using field_test::lit_square_t;
using field_test::test_field_mode_t;
using orvane::field::camera_shake_t;
using orvane::field::system_t;

class FieldMode : public field_test::FieldModeFixture {};

// Searches only the registry's 3D entries, since the field's debug draws are registered there.
bool has_entry(const orvane::system::debug_draw_registry_t& registry, char key) {
  for (const auto& entry : registry.entries_3d())
    if (entry.key == key) return true;
  return false;
}

TEST_F(FieldMode, TheFirstFieldIsCurrentLaterOnesWaitAndANumberIsAddedOnce) {
  auto* mode = new test_field_mode_t;
  const auto [first, added] = mode->add_field(3, "plain");
  ASSERT_TRUE(added);
  EXPECT_EQ(mode->current_field, first->second);
  EXPECT_TRUE(first->second->shown);
  // Compares the pointers, not the values: view, home and field camera share one record until
  // something detaches it.
  EXPECT_EQ(mode->view_camera, mode->field_camera->current) << "the camera comes from the field";
  EXPECT_EQ(mode->home_camera, mode->view_camera);
  EXPECT_EQ(mode->view_camera->distance, first->second->environment.camera.distance);
  for (const char key : {'g', 'e', 'o'}) EXPECT_TRUE(has_entry(mode->debug_draws, key)) << key;
  EXPECT_FALSE(has_entry(mode->debug_draws, 'c')) << "no walk mesh, no 'c'";

  const auto [second, added_second] = mode->add_field(5, "hill");
  EXPECT_TRUE(added_second);
  EXPECT_FALSE(second->second->shown);
  EXPECT_EQ(mode->current_field, first->second);

  // The number alone decides. A second 3 under another name gives back the existing entry with
  // false, like a map insert, and the field keeps the name "plain".
  const auto [again, added_again] = mode->add_field(3, "other");
  EXPECT_FALSE(added_again);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->second->name(), "plain");
  EXPECT_EQ(mode->find_field(5), second->second);
  EXPECT_EQ(mode->find_field(4), nullptr);

  // Switching moves the shown flag along with the current field, so the old one stops being drawn.
  // The end iterator is refused with false.
  EXPECT_TRUE(mode->switch_field(second));
  EXPECT_EQ(mode->current_field, second->second);
  EXPECT_TRUE(second->second->shown);
  EXPECT_FALSE(first->second->shown);
  EXPECT_FALSE(mode->switch_field(mode->fields.end()));
}

TEST_F(FieldMode, FollowJumpsAtTheGreatestSpeedAndApproachesBelowIt) {
  auto* mode = new test_field_mode_t;
  mode->add_field(1, "plain");
  // Following takes only x and z from the target. The height stays that of the field camera, which
  // is why the target's y of 7 appears nowhere below.
  const float height = mode->field_camera->target->at.y;
  auto target =
      std::make_shared<lit_square_t>(D3DXVECTOR3(30, 7, -40), 1.0f, lit_square_t::toward_eye);
  // FLT_MAX means no glide: the camera is already at the target when the call returns, with no
  // update_mode in between.
  mode->set_camera_target(target, FLT_MAX);
  EXPECT_EQ(mode->field_camera->current->at, D3DXVECTOR3(30, height, -40)) << "in the same call";
  EXPECT_EQ(mode->camera_target(), target);

  target->position = {60, 7, -40};
  mode->set_camera_target(target, 1.0f);
  // The way left is 30, so a step of a sixtieth ends near 30.5, inside the bounds checked below.
  mode->update_mode(1.0 / 60.0);
  const float after_one = mode->field_camera->current->at.x;
  EXPECT_GT(after_one, 30.0f);
  EXPECT_LT(after_one, 31.0f) << "one step of a sixtieth of the way";
  // A step that covers a sixtieth of the remaining way never quite arrives, so the camera needs a
  // threshold to come to rest. From 30 units the rest shrinks below 0.025 after about 422 steps;
  // the limit of 600 keeps a camera that never settles from hanging the test.
  for (int frame = 0; frame < 600 && !mode->field_camera->at_rest(); ++frame)
    mode->update_mode(1.0 / 60.0);
  EXPECT_TRUE(mode->field_camera->at_rest());
  EXPECT_NEAR(mode->field_camera->current->at.x, 60.0f, 0.025f);

  // This drops the last owner. The mode must not keep its target alive, and the update that
  // follows has to run without one.
  target.reset();
  EXPECT_EQ(mode->camera_target(), nullptr) << "a gone target is not followed";
  mode->update_mode(1.0 / 60.0);
}

TEST_F(FieldMode, TheComposedCameraKeepsItsPitchAndDistanceInBounds) {
  auto* mode = new test_field_mode_t;
  mode->add_field(1, "plain");
  struct Case {
    float pitch, distance, view_pitch, view_distance;
  };
  // The first two cases lie outside the bounds on both values and are held just short of pi, on
  // the side of their sign, and at 0.1. The third lies inside and must pass through unchanged.
  for (const Case c : {Case{4.0f, -5.0f, 3.138451f, 0.1f}, Case{-4.0f, 0.05f, -3.138451f, 0.1f},
                       Case{0.5f, 80.0f, 0.5f, 80.0f}}) {
    // The current record may be shared with the view camera, so it is detached before the direct
    // writes; otherwise they would change the other holders too.
    orvane::graphic::detach_camera(mode->field_camera->current);
    mode->field_camera->current->pitch = c.pitch;
    mode->field_camera->current->distance = c.distance;
    mode->Draw();
    EXPECT_EQ(mode->view_camera->pitch, c.view_pitch);
    EXPECT_EQ(mode->view_camera->distance, c.view_distance);
    // Only the view is clamped. The last camera still carries the raw pitch, 4 in the first case.
    EXPECT_EQ(mode->last_camera->pitch, c.pitch) << "the last camera is the field camera's copy";
    EXPECT_EQ(mode->camera_yaw, mode->view_camera->yaw);
  }
}

TEST_F(FieldMode, ReleasingTheLastHoldGlidesBackFromTheHeldView) {
  auto* mode = new test_field_mode_t;
  mode->add_field(1, "plain");
  // Holds are counted: two calls need two releases, and the first release only brings the count
  // down to 1.
  mode->hold_camera();
  mode->hold_camera();
  const float yaw_before = mode->camera_yaw;
  mode->Draw();  // the view stays as the frame began it: the graphic system's default camera
  EXPECT_TRUE(mode->saved_camera);
  EXPECT_EQ(mode->saved_eye, TheD3DApplication->eye);
  EXPECT_NEAR(mode->saved_eye.y, 100, 1e-3);
  EXPECT_NEAR(mode->saved_eye.z, -100, 1e-3);
  EXPECT_EQ(mode->saved_at, D3DXVECTOR3(0, 0, 0));
  EXPECT_NE(mode->camera_yaw, yaw_before);
  mode->release_camera_hold();
  EXPECT_EQ(mode->hold_count, 1);
  mode->release_camera_hold();
  const orvane::graphic::raw_camera_t& back = *mode->field_camera->current;
  // The held eye was at (0, 100, -100) looking at the origin, so the distance is sqrt(100² + 100²)
  // = 141.42 and the pitch is atan(100 / 100) = pi / 4. The field camera takes over this pose, so
  // the picture does not jump when the hold ends.
  EXPECT_NEAR(back.distance, 100 * std::sqrt(2.0f), 1e-3);
  EXPECT_NEAR(back.pitch, std::numbers::pi_v<float> / 4, 1e-5);
  EXPECT_TRUE(mode->field_camera->changed) << "and glides back to its target";
  // rfind with position 0 matches only at the start of the text, so this is a prefix test. The
  // saved eye is still reported after the release; the next Draw drops it and the text goes back
  // to the grid form.
  EXPECT_EQ(mode->camera_status_text().rfind("eye(", 0), 0u);
  mode->Draw();
  EXPECT_FALSE(mode->saved_camera);
  EXPECT_EQ(mode->camera_status_text().rfind("grid(", 0), 0u);
}

TEST_F(FieldMode, TheFreeCameraTurnsWithEMovesWithAAndHomePutsItBack) {
  auto* mode = new test_field_mode_t;
  mode->add_field(1, "plain");
  mode->Draw();
  const float view_yaw = mode->view_camera->yaw;
  const float view_distance = mode->view_camera->distance;
  // Key state outlives a single test, so it is cleared before any key is posted.
  ResetWindowKeyState();
  const HWND window = MakeWindow("field_free_camera");
  // A key going down or up, as the window's event translation sees it.
  const auto Key = [window](SDL_Scancode scancode, SDL_Keycode keycode, bool down) {
    PostWindowMessages(window, KeyEvent(scancode, keycode, down));
  };
  Key(SDL_SCANCODE_E, 'e', true);
  Key(SDL_SCANCODE_LEFT, SDLK_LEFT, true);
  mode->debug_update(0.5, true);
  // Half a second turns the offset by pi / 4, a rate of pi / 2 per second, negative for the left
  // key.
  EXPECT_NEAR(mode->debug_offset->yaw, -std::numbers::pi_v<float> / 4, 1e-6);
  mode->debug_update(0.5, false);
  EXPECT_NEAR(mode->debug_offset->yaw, -std::numbers::pi_v<float> / 4, 1e-6) << "not enabled";
  // Left is still down here. The exact 0 expected below shows that Home wins over the turn the
  // same update would have added.
  Key(SDL_SCANCODE_HOME, SDLK_HOME, true);
  mode->debug_update(0.1, true);
  EXPECT_EQ(mode->debug_offset->yaw, 0.0f) << "Home with E held";
  Key(SDL_SCANCODE_HOME, SDLK_HOME, false);
  Key(SDL_SCANCODE_LEFT, SDLK_LEFT, false);
  Key(SDL_SCANCODE_E, 'e', false);

  Key(SDL_SCANCODE_A, 'a', true);
  Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true);
  mode->debug_update(1.0, true);
  // The offset moves along the camera's own right axis, so the view's yaw has to be turned back
  // into world x and z. The speed grows with the view distance, 0.15 of it per second: from 20
  // units away, one second moves 3 units.
  const float a = -view_yaw;
  EXPECT_NEAR(mode->debug_offset->at.x, std::cos(a) * view_distance * 0.15f, 1e-3);
  EXPECT_NEAR(mode->debug_offset->at.z, std::sin(a) * view_distance * 0.15f, 1e-3);
  EXPECT_NE(mode->camera_status_text().find("+ debug:at"), std::string::npos);
  // A and Right were never posted as released, so the state is reset here or they would still
  // count as held in later tests. The queue is emptied for the same reason.
  ResetWindowKeyState();
  DestroyWindow(window);
  EmptyQueue();
}

// The arguments of add are amplitude, decay, vertical part, horizontal part and duration. A
// refused shake returns false and leaves the queue as it was. No device is needed, so this is a
// plain TEST without the fixture.
TEST(CameraShake, TheStrongestShakesCountAndBadOnesAreRefused) {
  camera_shake_t shake;
  EXPECT_FALSE(shake.add(1, 1, 0, 0, 1)) << "no direction";
  EXPECT_FALSE(shake.add(1, -1, 1, 0, 1)) << "negative decay";
  EXPECT_FALSE(shake.add(0, 1, 1, 0, 1)) << "no amplitude";
  EXPECT_FALSE(shake.add(1, 1, 1, 0, 0)) << "no duration";
  EXPECT_TRUE(shake.queue.empty());

  // Equal strength, one vertical and one horizontal: both axes move.
  ASSERT_TRUE(shake.add(2, 1, 1, 0, 1));
  ASSERT_TRUE(shake.add(2, 1, 0, 3, 1));
  // The direction is normalised when it is added: (0, 3) is stored as (0, 1), so its length cannot
  // raise the amplitude.
  EXPECT_EQ(shake.queue.back().horizontal, 1.0f);
  shake.compose();
  EXPECT_TRUE(shake.shaking);
  // Only the size of the offset is checked, as its sign and its horizontal heading are not fixed.
  // Hence fabs for y and hypot over x and z.
  EXPECT_NEAR(std::fabs(shake.offset.y), 2.0f, 0.1f);
  EXPECT_NEAR(std::hypot(shake.offset.x, shake.offset.z), 2.0f, 0.1f);
  EXPECT_EQ(shake.strength, 2.0f);

  // A weaker horizontal shake is ignored while a stronger vertical one runs.
  camera_shake_t mixed;
  mixed.add(5, 2, 1, 0, 1);
  mixed.add(1, 1, 0, 1, 1);
  mixed.compose();
  EXPECT_EQ(mixed.offset.x, 0.0f);
  EXPECT_EQ(mixed.offset.z, 0.0f);
  EXPECT_NEAR(std::fabs(mixed.offset.y), 5.0f, 0.25f);

  // Halfway through with decay 2 the strength is a quarter; at the end the shake goes.
  mixed.advance(0.5);
  mixed.compose();
  // Half the duration is left, and 0.5 to the power of the decay 2 is 0.25, so 5 falls to 1.25.
  EXPECT_NEAR(mixed.strength, 5.0f * 0.25f, 1e-5);
  mixed.advance(0.5);
  EXPECT_TRUE(mixed.queue.empty());
  mixed.compose();
  EXPECT_FALSE(mixed.shaking);
  EXPECT_EQ(mixed.offset, D3DXVECTOR3(0, 0, 0));
}

TEST_F(FieldMode, ShakesMoveTheViewOnlyWhileTheModeRuns) {
  auto* mode = new test_field_mode_t;
  mode->add_field(1, "plain");
  // Ten seconds, so the shake cannot run out within the two frames below.
  ASSERT_TRUE(mode->shake_camera(3, 1, 1, 0, 10));
  mode->Update(1.0 / 60.0);
  mode->Draw();
  EXPECT_TRUE(mode->shake.shaking);
  // The offset goes into the composed view only. The field camera's record stays unshaken, so
  // following and gliding do not pick up the shake.
  EXPECT_NE(mode->view_camera->at, mode->field_camera->current->at);
  mode->child_count = 1;  // a child screen stops the mode
  const D3DXVECTOR3 frozen = mode->shake.offset;
  mode->Update(1.0 / 60.0);
  mode->Draw();
  EXPECT_EQ(mode->shake.offset, frozen);
}

TEST_F(FieldMode, EffectsAdvanceOncePerDrawnFrameBySummedSteps) {
  auto* mode = new test_field_mode_t;
  mode->add_field(1, "plain");
  // Several updates may pass before one draw. Their steps add up to 0.06 and are spent together at
  // the next drawn frame's first pass.
  for (const double dt : {0.01, 0.02, 0.03}) mode->update_mode(dt);
  EXPECT_DOUBLE_EQ(mode->accumulated_time, 0.06);
  const orvane::field::field_t& field = *mode->current_field;
  EXPECT_TRUE(mode->draw_pass_hook(field, MDLBLEND_COPY, 0));
  EXPECT_TRUE(mode->effects_begun);
  EXPECT_EQ(mode->accumulated_time, 0.0) << "stepped by the sum at the frame's first pass";
  mode->update_mode(0.05);
  mode->draw_pass_hook(field, MDLBLEND_ALPHA, 0);
  EXPECT_DOUBLE_EQ(mode->accumulated_time, 0.05) << "not again in the same frame";
  // The layer draw closes the frame. It clears effects_begun, so the next pass counts as a first
  // one again.
  mode->draw_layer();
  EXPECT_FALSE(mode->effects_begun);
  EXPECT_FALSE(mode->layer5_drawn);
  // The frame's first pass steps the effects whatever its blend kind: here ADD spends the 0.05
  // left over from above.
  mode->draw_pass_hook(field, MDLBLEND_ADD, 0);
  EXPECT_EQ(mode->accumulated_time, 0.0);

  // A reflection pass leaves everything alone.
  mode->draw_layer();
  mode->update_mode(0.05);
  // The hook still returns true, so drawing goes on, but the effects are not begun. The waiting
  // 0.05 is spent by the main frame below together with its own step.
  EXPECT_TRUE(mode->draw_pass_hook(field, MDLBLEND_ADD, 0x10000000));
  EXPECT_FALSE(mode->effects_begun);

  // A whole frame: the field draws its seven kinds, the drawables take part in each.
  lit_square_t square({0, 0, 0}, 1, lit_square_t::toward_eye);
  mode->drawables.add(&square);
  mode->Update(1.0 / 60.0);
  mode->Draw();
  EXPECT_EQ(mode->accumulated_time, 0.0);
  // The order matters, since later kinds blend over what earlier ones drew. The drawable is
  // offered all seven passes but draws in one of them, and it is updated once for the whole frame.
  EXPECT_EQ(square.passes, (std::vector<int32_t>{0, 10, 4, 1, 6, 3, 5}));
  EXPECT_EQ(square.draws, 1);
  EXPECT_EQ(square.updates.size(), 1u);
  EXPECT_FALSE(mode->effects_begun) << "the layer draw ends the frame";
}

TEST_F(FieldMode, DimmingLeavesLightsAloneAtLevelOneAndGivesThemBackBelowIt) {
  IDirect3DDevice9* device = TheD3DApplication->device;
  D3DLIGHT9 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {0.8f, 0.6f, 0.4f, 1.0f};
  light.Direction = {0, -1, 0};
  device->SetLight(0, &light);
  device->LightEnable(0, TRUE);
  // Lights 0 and 2 are enabled and 1 is left free, so the spotlight has a gap to find and the kept
  // light is not simply the next one after the dimmed one.
  device->SetLight(2, &light);
  device->LightEnable(2, TRUE);
  device->SetRenderState(D3DRS_AMBIENT, 0xFF808080);
  const D3DXVECTOR3 eye(0, 30, -30), target(0, 0, 0);
  {
    // Dimming lasts as long as this object, which is why each case has a block of its own. At
    // level 1 it must change nothing, not even set up a spotlight.
    const orvane::field::scene_dimming_t dimming(1.0f, {}, eye, target);
    EXPECT_FALSE(dimming.active());
    BOOL enabled = TRUE;
    device->GetLightEnable(1, &enabled);
    EXPECT_FALSE(enabled) << "no spotlight";
    uint32_t ambient = 0;
    device->GetRenderState(D3DRS_AMBIENT, &ambient);
    EXPECT_EQ(ambient, 0xFF808080u);
  }
  {
    // The set names lights to be left alone. Light 0 is halved from 0.8 to 0.4 with its alpha
    // untouched, while light 2 keeps its 0.8.
    const orvane::field::scene_dimming_t dimming(0.5f, {2}, eye, target);
    ASSERT_EQ(dimming.spotlight(), std::optional<uint32_t>(1)) << "the first free index";
    D3DLIGHT9 dimmed{}, kept{}, spot{};
    device->GetLight(0, &dimmed);
    device->GetLight(2, &kept);
    device->GetLight(1, &spot);
    EXPECT_EQ(dimmed.Diffuse.r, 0.4f);
    EXPECT_EQ(dimmed.Diffuse.a, 1.0f);
    EXPECT_EQ(kept.Diffuse.r, 0.8f) << "kept apart from dimming";
    EXPECT_EQ(spot.Type, D3DLIGHT_SPOT);
    EXPECT_EQ(spot.Diffuse.r, 0.4f);
    // The range is four times the way from eye to target: sqrt(30² + 30²) = 42.43, so about 169.7.
    EXPECT_NEAR(spot.Range, 4 * std::sqrt(1800.0f), 1e-3);
    uint32_t ambient = 0;
    device->GetRenderState(D3DRS_AMBIENT, &ambient);
    // Each colour byte is halved, 0x80 to 0x40, and the alpha byte stays 0xFF.
    EXPECT_EQ(ambient, 0xFF404040u);
  }
  // The object is gone by now, so its destructor must have restored light 0 and the ambient colour
  // and switched the spotlight off.
  D3DLIGHT9 back{};
  device->GetLight(0, &back);
  EXPECT_EQ(back.Diffuse.r, 0.8f);
  BOOL spot_on = TRUE;
  device->GetLightEnable(1, &spot_on);
  EXPECT_FALSE(spot_on);
  uint32_t ambient = 0;
  device->GetRenderState(D3DRS_AMBIENT, &ambient);
  EXPECT_EQ(ambient, 0xFF808080u);
}

TEST(DimmingSpotlight, AnglesNarrowWithDistanceAndStayValidBeyondFiftyEightUnits) {
  struct Case {
    float d, inner, outer;
  };
  // The outer angle is 30 - d / 2 and the inner one 20 - (d - 10) * 12.5 / 30, both held at 0. At
  // 40 that gives 10 and 7.5. The inner angle reaches 0 at 58 and the outer at 60; at 100 both
  // would be negative without the limit.
  for (const Case c : {Case{10, 20, 25}, Case{40, 7.5f, 10}, Case{58, 0, 1}, Case{100, 0, 0},
                       Case{0, 20 + 12.5f / 3, 30}}) {
    const auto [inner, outer] = orvane::field::dimming_spot_angles(c.d);
    EXPECT_NEAR(inner, c.inner, 1e-4) << c.d;
    EXPECT_NEAR(outer, c.outer, 1e-4) << c.d;
    // Direct3D requires a spotlight's inner cone to be no wider than its outer one.
    EXPECT_LE(inner, outer);
  }
}

TEST_F(FieldMode, PickingHitsTheGroundUnderTheScreenAndUnprojectingComesBack) {
  auto* mode = new test_field_mode_t;
  mode->add_field(1, "plain");
  orvane::graphic::detach_camera(mode->field_camera->current);
  orvane::graphic::raw_camera_t& camera = *mode->field_camera->current;
  camera.at = {10, 0, 20};
  camera.yaw = 0.3f;
  camera.pitch = 0.6f;
  camera.distance = 50;
  // Projecting and picking work with the matrices captured by a draw, so the new pose counts only
  // after this call.
  mode->Draw();
  // The camera looks at this very point and it lies on the ground, so the ray through its screen
  // position must come back to it.
  const D3DXVECTOR3 centre = mode->project_point({10, 0, 20});
  const orvane::field::ground_pick_t pick = mode->pick_ground(centre.x, centre.y);
  ASSERT_TRUE(pick.hit);
  EXPECT_NEAR(pick.point.x, 10, 1e-2);
  EXPECT_NEAR(pick.point.y, 0, 1e-4);
  EXPECT_NEAR(pick.point.z, 20, 1e-2);
  // A point above the ground comes back from its screen point and depth.
  const auto back = mode->unproject_point(mode->project_point({12, 3, 18}));
  ASSERT_TRUE(back.has_value());
  EXPECT_NEAR(back->x, 12, 1e-2);
  EXPECT_NEAR(back->y, 3, 1e-2);
  EXPECT_NEAR(back->z, 18, 1e-2);

  // Looking along z with plain matrices, every ray runs parallel to the ground.
  D3DXMatrixIdentity(&mode->captured_view);
  D3DXMatrixIdentity(&mode->captured_projection);
  // Such a ray has no y component and never meets the ground plane. The pick must report a miss
  // instead of dividing by zero.
  EXPECT_FALSE(mode->pick_ground(10, 10).hit);
}

TEST_F(FieldMode, LocationsOfEachKindBecomeWorldPoints) {
  auto* mode = new test_field_mode_t;
  const auto& field = *mode->add_field(1, "plain").first->second;
  const orvane::field::field_grid& grid = *field.grid();
  using orvane::field::field_location_t;
  const D3DXVECTOR3 point = to_world(field, field_location_t{1, 1, 2, 3});
  EXPECT_EQ(point, D3DXVECTOR3(1, 2, 3));
  // Kind 2 counts in cells and may be fractional. The second and third values are the x and z
  // cells and the fourth is the height, whereas kind 1 holds x, y and z in that order.
  const D3DXVECTOR3 fractional = to_world(field, field_location_t{2, 1.5f, 2, 4});
  EXPECT_EQ(fractional,
            D3DXVECTOR3(grid.cell_x * 1.5f + grid.origin_x, 4, grid.cell_z * 2 + grid.origin_z));
  // Kind 3 stores whole cell indices as integer bits in the float slots. Read as floats, the bits
  // of 3 would be almost 0 and those of -2 a NaN, so the bits must be cast back and not converted.
  const D3DXVECTOR3 cell = to_world(field, field_location_t{3, std::bit_cast<float>(int32_t{3}),
                                                            std::bit_cast<float>(int32_t{-2}), 1});
  EXPECT_EQ(cell,
            D3DXVECTOR3(grid.cell_x * 3 + grid.origin_x, 1, grid.cell_z * -2 + grid.origin_z));
  const D3DXVECTOR3 none = to_world(field, field_location_t{7, 1, 2, 3});
  // An unknown kind gives NaN in all three coordinates. NaN compares unequal even to itself, so
  // isnan is needed in place of EXPECT_EQ.
  EXPECT_TRUE(std::isnan(none.x) && std::isnan(none.y) && std::isnan(none.z));
}

// A field whose environment asks for a projection without a matrix.
class flat_fov_mode_t : public test_field_mode_t {
 public:
  std::shared_ptr<orvane::field::field_t> create_field(
      orvane::system::debug_draw_registry_t* registry, int32_t number, const std::string& name,
      orvane::field::field_t::draw_callback_t callback, bool load_now) override {
    // The field is built in full by the base system and only then loses its field of view, before
    // the mode receives it.
    auto field = system_t::create_field(registry, number, name, std::move(callback), load_now);
    field->environment.fov = 0;
    return field;
  }
};

TEST_F(FieldMode, AFieldWithoutAUsableProjectionGetsTheDefaultAndOneWarning) {
  std::string log;
  LogEnabled = 1;
  // The sink refers to the local string, so it is removed again before the string goes out of
  // scope.
  SetDebugOutputSink([&](std::string_view text) { log += text; });
  auto* mode = new flat_fov_mode_t;
  mode->add_field(1, "plain");
  mode->Draw();
  // The first draw wrote the default into the environment, so the second finds a usable value and
  // has nothing to warn about.
  mode->Draw();
  SetDebugOutputSink({});
  EXPECT_EQ(mode->current_field->environment.fov, SFieldEnv().fov);
  EXPECT_EQ(TheD3DApplication->fieldOfView, SFieldEnv().fov);
  const std::string warning = "warning: field perspective unusable, default used. \"plain\"";
  EXPECT_NE(log.find(warning), std::string::npos) << log;
  // The first and the last occurrence are the same, so the text appears exactly once.
  EXPECT_EQ(log.find(warning), log.rfind(warning)) << "once";
}

}  // namespace
