// `UiLayerState`: the older window layer's one global record; the focused window is always a
// window of the list or null.
#pragma once

struct UiWindow;

struct UiLayerState {
  UiWindow* focused = nullptr;
};

extern UiLayerState TheUiLayerState;
