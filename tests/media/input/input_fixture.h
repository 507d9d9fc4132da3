// A fresh input object on the SDL feed, with helpers that press keys and buttons as SDL events.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include "media/input/input.h"
#include "platform/dinput/input_feed.h"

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
  static void Key(SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    HandleInputEvent(event);
  }
  static void MouseButton(uint8_t button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    HandleInputEvent(event);
  }
  static void Wheel(float notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.preciseY = notches;
    HandleInputEvent(event);
  }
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
