// Scenario layers and pictures (Part 5.140), as the scenario process and the scenario reset reach
// them.
#pragma once

#include <cstdint>

class D3DPlane;

// Each frame from the scenario update.
void UpdatePictures(double step);
// From the scenario draw: clears the screen, lets the game mode below draw, draws the pictures,
// the effect layer and the curtain.
void DrawPictures(float viewportScale);
// Removes every picture and releases the scenario's screen resources (message planes, window
// parts, face plane, render texture, click-wait sprite, fonts).
void ReleaseScenarioPictures();
// Runs the update callbacks of the message planes and of the window background plane at once.
void UpdateMessagePlanes();
// The face plane made by `_face`; null when there is none.
D3DPlane* FacePlane();
// The background colour (ARGB), 0xFF000000 at start and after the scenario reset.
extern uint32_t ScenarioBackgroundColor;
// Some picture's motion queue holds a record with a duration above 0 and at most 3 seconds.
bool HasShortPictureMotion();
