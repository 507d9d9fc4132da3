// A fresh input object on the SDL feed, with helpers that press keys and buttons as SDL events.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include "media/input/input.h"
#include "platform/dinput/input_feed.h"
#include "tests/media/input/sdl_input_events.h"

class InputFixture : public ::testing::Test {
 protected:
  static inline const HWND kWindow = reinterpret_cast<HWND>(0x5678);

  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ResetInputFeed();
    SetInputWindow(kWindow);
    ASSERT_EQ(DIApplication::Create(nullptr), S_OK);
    ASSERT_EQ(TheDIApplication->SetMouseDevice(), S_OK);
    ASSERT_EQ(TheDIApplication->SetKeyboardDevice(), S_OK);
  }
  void TearDown() override {
    DIApplication::Destroy();
    ResetInputFeed();
  }
  static void Key(SDL_Scancode scancode, bool down) { input_events::Key(scancode, down); }
  static void MouseButton(uint8_t button, bool down) { input_events::MouseButton(button, down); }
  static void Wheel(float notches) { input_events::Wheel(notches); }
  // Attaches a virtual game-controller pad; its index (-1 on failure), for detaching it.
  static int AttachVirtualPad(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    return SDL_JoystickAttachVirtualEx(&desc);
  }
  // Advances the input clock to `time` and polls.
  static void PollAt(double time) {
    TheDIApplication->inputClock = time;
    TheDIApplication->Poll();
  }
};
