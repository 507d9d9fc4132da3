// Scenario layers and pictures (Part 5.140). Interim: there are no pictures; releasing the screen
// releases what the landed Parts made.
#include "scenario/pictures.h"

#include "scenario/engine_switches.h"
#include "scenario/message_window.h"

uint32_t ScenarioBackgroundColor = 0xFF000000;

void UpdatePictures(double) {}

void DrawPictures(float) {}

void ReleaseScenarioPictures() {
  TheEngineSwitches.links.clear();
  DestroyClickWaitCursor();
}

void UpdateMessagePlanes() {}

D3DPlane* FacePlane() { return nullptr; }

bool HasShortPictureMotion() { return false; }
