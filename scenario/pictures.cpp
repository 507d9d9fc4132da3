// Scenario layers and pictures (Part 5.140). Interim: there are no pictures; releasing the screen
// releases what the landed Parts made (links, the message target and planes, the click-wait
// cursor, the message font, the text style, the cached style fonts, the decoded images).
#include "scenario/pictures.h"

#include <mutex>

#include "media/device/d3d_application.h"
#include "media/device/image_cache.h"
#include "media/fonts/d3d_font.h"
#include "scenario/engine_switches.h"
#include "scenario/message_layout.h"
#include "scenario/message_state.h"
#include "scenario/message_window.h"
#include "scenario/text_style_fonts.h"

uint32_t ScenarioBackgroundColor = 0xFF000000;

void UpdatePictures(double) {}

void DrawPictures(float) {}

void ReleaseScenarioPictures() {
  TheEngineSwitches.links.clear();
  ReleaseMessageTarget();
  DestroyClickWaitCursor();
  MessageState& m = TheMessageState;
  if (m.defaultFont != nullptr) {
    m.defaultFont->Release();
    m.defaultFont = nullptr;
  }
  m.fontSpec = MessageFontTemplate(0);
  m.textColor = 0xFFFFFFFF;
  ReleaseCachedFonts();
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  TheImageCache().Clear();
}

void UpdateMessagePlanes() {}

D3DPlane* FacePlane() { return nullptr; }

bool HasShortPictureMotion() { return false; }
