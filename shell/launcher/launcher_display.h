// The launcher's display rules: the adapter's mode lists, the present parameters made from the
// settings and the device's abilities, and the display part of the settings page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9_types.h"
#include "platform/win32/types.h"

// Every adapter mode of the back-buffer format at least 1024 x 576, one entry per refresh rate.
extern std::vector<D3DDISPLAYMODE> FullscreenModeList;
// What the resolution list shows: window sizes in window mode, else a copy of the list above.
extern std::vector<D3DDISPLAYMODE> SelectableModeList;
// The refresh rate of the mode selected last.
extern uint32_t ChosenRefreshRate;

// Control ids of the settings page's display part.
inline constexpr int kIdFullscreen = 1001;
inline constexpr int kIdFullcolor = 1002;
inline constexpr int kIdVsync = 1003;
inline constexpr int kIdHwCursor = 1216;
inline constexpr int kIdShader = 1217;
inline constexpr int kIdPad = 1218;
inline constexpr int kIdWheel = 1220;
inline constexpr int kIdResolution = 1264;
inline constexpr int kIdMovieSkip = 1381;
inline constexpr int kIdNewMovie = 1446;
inline constexpr int kIdPauseInactive = 1448;

// Fills the list from the adapter's modes of X8R8G8B8, then R5G6B5; with the window filter only
// sizes smaller than the desktop, each once.
void BuildModeList(std::vector<D3DDISPLAYMODE>& list, const D3DDISPLAYMODE& desktop,
                   bool windowFilter);

// Back-buffer, depth and multisample formats, refresh rate and presentation interval of the present
// parameters from the settings and what the device accepts.
void ApplyPresentSettings();

// Reads the display settings, computes the present parameters and fills the display controls the
// window has (the launcher itself has none: only the computation counts there).
void FillDisplaySettings(HWND window);

// Bits per pixel of a back-buffer or desktop format (0 for one that is not).
uint32_t FormatBits(D3DFORMAT format);

// The running "EvrMode" with 0 resolved from the system report: 1 on a Vista-class system, else -1.
int32_t ResolveEvrMode(int32_t evrMode);
