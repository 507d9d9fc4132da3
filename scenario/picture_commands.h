// The scenario's picture commands: the background colour, layers and their copies, difference
// images, timed changes and the waits on them, rule transitions, captures, scenario sprites and
// their links, renaming, priorities and removal. Script names are checked before they become paths.
#pragma once

#include <array>
#include <cstdint>

struct scenario_services;

// `_setbgcolor`: the opaque colour of the low 8 bits of each value.
void SetBackgroundColor(int32_t r, int32_t g, int32_t b);
// `_layer`: an image of "visual" (w, h tile it; negative: once), a copy of a layer ("#name"), or a
// colour fill of w x h canvas pixels (negative: 1024 x 576). An empty layer name is "BG"; a
// negative priority is 0 for "BG", else 1.
void ShowLayerImage(const char* image, const char* layer, int32_t alpha, int32_t r, int32_t g,
                    int32_t b, int32_t priority, double w, double h);
// `_patch`: a difference image of "visual" loaded into a layer's texture at (x, y).
void PatchLayerImage(const char* image, const char* layer, int32_t x, int32_t y);
void RenameLayer(const char* layer, const char* newName);
void SetLayerPriority(const char* layer, int32_t priority);
// `_clear`: an empty name removes every picture and resets the background colour.
void ClearLayers(const char* name);
// `_effect`: kinds 1 to 16 queue a change (numbers x, y, a, r, g, b; positions are canvas
// fractions); kind 0 hands the queue to the picture named by the target.
void QueueLayerEffect(int32_t kind, const std::array<double, 6>& numbers, const char* target,
                      double seconds, int32_t curve);
// `_trans`: a rule image of "trans" drawn through the transition effect when it can be, else
// through the alpha test; an empty rule removes it.
void SetLayerTransition(const char* layer, const char* rule, double smooth);
// `_wait`: hides the message window; with a name 2 while that picture has queued changes, 1 when
// idle, 0 when there is none; without one a timed wait of the scenario (1 ms while skipping).
int32_t WaitLayer(const char* name, double seconds);
// `_capture`: the screen (or a layer) as a new layer, refreshed from the screen every `seconds`
// when above 0.
void CaptureToLayer(const char* layer, const char* source, int32_t priority, double factor,
                    double seconds);
// `_sprite`: a scenario sprite at canvas fractions (x, y), playing `animation` when given.
void SpriteCommand(const char* file, const char* name, double x, double y, const char* animation,
                   bool loop);
// `_setlink`: a scenario sprite becomes a link with a code and up to five animations.
void SetSpriteLink(const char* sprite, int32_t code, const std::array<const char*, 5>& animations);

// Numbers the sprites that `_sprite` names itself ("sp%04d"); 0 at start.
extern int32_t SpriteNameCounter;

// Puts the picture commands into the scenario's service table.
void InstallPictureCommandServices(scenario_services& table);
