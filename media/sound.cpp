// The sound manager and music player life cycle. No audio back end exists yet: the manager counts
// as started so that start-up goes on, and no music window is made (music calls then do nothing).
#include "media/sound.h"

namespace {
bool soundCreated = false;
}

HRESULT DirectSound::Create(HWND) {
  soundCreated = true;
  return S_OK;
}

void DirectSound::Destroy() { soundCreated = false; }

bool DirectSound::IsCreated() { return soundCreated; }

bool CreateMusicWindow() { return false; }

void DestroyMusicWindow() {}

void PauseMusic(bool) {}
