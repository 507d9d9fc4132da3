// The file back end of the music player: the window procedure that answers the player's messages on
// the main thread, and one worker thread per piece that refills a 256 KB looping buffer behind its
// play cursor ten times a second.
#include "media/sound/music.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/log.h"
#include "core/settings.h"
#include "media/sound/sound.h"
#include "platform/dsound/sound_device.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "platform/win32/messages.h"
#include "platform/win32/time.h"
#include "platform/win32/timers.h"
#include "platform/win32/window.h"

HWND MusicWindow = nullptr;
std::atomic<int32_t> MusicCurrentVolume{10000};
int32_t MusicTargetVolume = 10000;
int32_t MusicVolumeCeiling = 10000;

namespace {

constexpr uint32_t kRing = 0x40000;      // the streaming buffer
constexpr uint32_t kMinRefill = 0x8000;  // refills come in chunks of at least this
constexpr auto kPollPeriod = std::chrono::milliseconds(100);
constexpr uint32_t kPlayWaitMs = 1000;
constexpr uint32_t kStopWaitMs = 4000;
constexpr size_t kMaxName = 259;
constexpr DWORD kExAppWindow = 0x00040000;  // WS_EX_APPWINDOW

// One piece and the thread that plays it. The thread owns its sound; the window reaches the sound
// only under the sound lock, and only while it is still in the manager's list.
struct MusicPiece {
  std::string name;  // as requested, before the loop file's name is made from it
  int mode = kMusicOnce;
  std::atomic<bool> playing{false};
  std::atomic<bool> stopRequested{false};
  std::atomic<bool> loopFlag{false};
  DSSound* sound = nullptr;  // guarded by the sound lock
  ManualResetEvent finished;
  std::mutex wakeMutex;
  std::condition_variable wake;
  std::thread thread;

  void RequestStop() {
    {
      std::lock_guard lock(wakeMutex);
      stopRequested = true;
      playing = false;
    }
    wake.notify_all();
  }
  bool Running() const { return playing && !stopRequested; }
};

struct Player {
  bool created = false;
  std::atomic<bool> paused{false};
  int mode = kMusicOnce;
  float fadeStep = 0.0f;
  float fadeValue = 0.0f;
  std::atomic<uint32_t> startTime{0};
  std::shared_ptr<MusicPiece> piece;
  // Threads that did not stop in time: never touched again, only joined when the window goes.
  std::vector<std::shared_ptr<MusicPiece>> retired;
  char requestedName[kMaxName + 1] = {};
};

Player& ThePlayer() {
  static Player* player = new Player;
  return *player;
}

uint32_t SystemClock() { return timeGetTime(); }
std::atomic<MusicClock> Clock{SystemClock};

uint32_t Now() { return Clock.load()(); }

// A relative name is beside the program, as the game's files are.
std::string MusicPath(const std::string& name) {
  if (!platform::IsRelativeGamePath(name)) return name;
  return platform::GetProgramFolder() + name;
}

// The loop file's name: the character before the extension's dot, incremented ("a" to "b").
std::string LoopFileName(std::string name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return name;
  ++name[dot - 1];
  return name;
}

// The piece's sound when it is still in the manager's list; call under the sound lock.
DSSound* LiveSound(const MusicPiece& piece) {
  if (!piece.sound || !TheDirectSound) return nullptr;
  const auto& sounds = TheDirectSound->sounds;
  return std::find(sounds.begin(), sounds.end(), piece.sound) != sounds.end() ? piece.sound
                                                                              : nullptr;
}

// --- The worker thread ---

// Refills the bytes the play cursor has left behind since the last write.
bool Refill(MusicStream& stream, DSSound& sound, uint32_t* lastWrite) {
  DWORD status = 0;
  sound.buffer->GetStatus(&status);
  DWORD play = 0;
  if (status & DSBSTATUS_PLAYING) {
    if (const HRESULT result = sound.buffer->GetCurrentPosition(&play, nullptr); FAILED(result)) {
      LogPrintf("%s: %s", "DSSound::GetCurrentPosition", DSErrorText(result).c_str());
      play = 0;
    }
  }
  if (!(status & DSBSTATUS_PLAYING)) return true;
  const uint32_t gap = (play + kRing - *lastWrite) % kRing;
  if (gap < kMinRefill) return true;
  void* part1 = nullptr;
  void* part2 = nullptr;
  DWORD bytes1 = 0;
  DWORD bytes2 = 0;
  if (FAILED(sound.buffer->Lock(*lastWrite, gap, &part1, &bytes1, &part2, &bytes2, 0)))
    return false;
  stream.Fill(static_cast<uint8_t*>(part1), bytes1);
  if (part2) stream.Fill(static_cast<uint8_t*>(part2), bytes2);
  sound.buffer->Unlock(part1, bytes1, part2, bytes2);
  *lastWrite = play;
  return true;
}

// Ends the piece: its sound is stopped and released when the manager still holds it.
void EndPiece(MusicPiece& piece) {
  {
    std::lock_guard lock(SoundLock());
    if (DSSound* sound = LiveSound(piece)) {
      sound->buffer->Stop();
      sound->Release();
    }
    piece.sound = nullptr;
    piece.playing = false;
  }
  piece.finished.Set();
}

void PlayPiece(MusicPiece& piece) {
  Player& player = ThePlayer();
  const std::string path = MusicPath(piece.name);
  const MusicFileSize size = SizeMusicFile(path);
  if (size.size == 0 || !TheDirectSound) return;
  const bool streamed = piece.mode == kMusicIntroAndLoop || size.size > kRing - 1;
  const uint32_t bufferSize = streamed ? kRing : size.size;
  DSSound* sound = nullptr;
  if (FAILED(TheDirectSound->CreateWaveBuffer(bufferSize, piece.name.c_str(), &sound,
                                              DSBCAPS_CTRLVOLUME, 1.0f))) {
    return;
  }
  const bool loop = piece.mode != kMusicOnce || bufferSize != size.size;
  piece.loopFlag = loop;
  const uint32_t consumed = std::min(bufferSize, size.size);
  uint32_t lastWrite = size.size < kRing ? size.size : 0;
  WAVEFORMATEX format{};
  {
    std::lock_guard lock(SoundLock());
    piece.sound = sound;
    sound->SetVolume(DirectSound::LinearToVolume(MusicCurrentVolume / 10000.0));
    sound->buffer->GetFormat(&format, sizeof format, nullptr);
  }
  MusicStream stream;
  if (!stream.Open(path, size, consumed, piece.mode, format.wBitsPerSample == 8 ? 0x80 : 0)) return;
  if (piece.mode == kMusicIntroAndLoop) {
    const std::string loopPath = MusicPath(LoopFileName(piece.name));
    if (const MusicFileSize loopSize = SizeMusicFile(loopPath); loopSize.size > 0)
      stream.OpenLoop(loopPath, loopSize);
  }

  {
    // Under the lock, so that a resume cannot slip between the look at the pause and the start.
    std::lock_guard lock(SoundLock());
    if (piece.stopRequested) return;
    if (!player.paused) {
      sound->buffer->Play(0, 0, loop ? DSBPLAY_LOOPING : 0);
      player.startTime = Now();
    }
    piece.playing = true;
  }

  while (piece.Running()) {
    {
      std::lock_guard lock(SoundLock());
      if (!TheDirectSound || !TheDirectSound->MoveToFront(sound)) {
        piece.sound = nullptr;
        break;
      }
      if (streamed && !Refill(stream, *sound, &lastWrite)) break;
    }
    std::unique_lock lock(piece.wakeMutex);
    piece.wake.wait_for(lock, kPollPeriod, [&] { return piece.stopRequested.load(); });
  }
}

void MusicThreadProc(std::shared_ptr<MusicPiece> piece) {
  PlayPiece(*piece);
  EndPiece(*piece);
}

// Asks the piece's thread to stop and joins it when it does within the wait; false when it did not.
bool StopPiece(const std::shared_ptr<MusicPiece>& piece, uint32_t waitMs) {
  piece->RequestStop();
  if (!piece->finished.Wait(waitMs)) return false;
  if (piece->thread.joinable()) piece->thread.join();
  return true;
}

// --- The window ---

LRESULT OnPlay(WPARAM mode, const char* name) {
  Player& player = ThePlayer();
  if (!player.created || !name) return 0;
  if (player.piece && player.piece->playing && lstrcmpiA(player.piece->name.c_str(), name) == 0)
    return 0;
  if (player.piece) {
    // A thread that does not stop within a second keeps the old piece; the request is dropped.
    if (!StopPiece(player.piece, kPlayWaitMs)) return 0;
    player.piece.reset();
  }
  player.mode = static_cast<int>(mode);
  auto piece = std::make_shared<MusicPiece>();
  piece->name = name;
  piece->mode = player.mode;
  piece->thread = std::thread(MusicThreadProc, piece);
  player.piece = std::move(piece);
  return 1;
}

LRESULT OnStop() {
  Player& player = ThePlayer();
  if (player.piece) {
    if (!StopPiece(player.piece, kStopWaitMs)) player.retired.push_back(player.piece);
    player.piece.reset();
  }
  player.paused = false;
  player.startTime = 0;
  return 0;
}

LRESULT OnPause(bool pause) {
  Player& player = ThePlayer();
  {
    std::lock_guard lock(SoundLock());
    DSSound* sound = player.piece ? LiveSound(*player.piece) : nullptr;
    if (sound && player.piece->playing && pause != player.paused) {
      if (pause) {
        sound->buffer->Stop();
      } else {
        sound->buffer->Play(0, 0, player.piece->loopFlag ? DSBPLAY_LOOPING : 0);
      }
    }
    player.paused = pause;
  }
  if (player.startTime == 0) player.startTime = Now();
  return 0;
}

LRESULT OnVolume(WPARAM volume) {
  Player& player = ThePlayer();
  MusicCurrentVolume = static_cast<int32_t>(volume);
  std::lock_guard lock(SoundLock());
  if (DSSound* sound = player.piece ? LiveSound(*player.piece) : nullptr) {
    const int32_t heard = std::min(static_cast<int32_t>(volume), MusicVolumeCeiling);
    sound->SetVolume(DirectSound::LinearToVolume(heard / 10000.0));
  }
  return 0;
}

LRESULT OnElapsed() {
  Player& player = ThePlayer();
  if (!player.piece || !player.piece->playing || player.paused) return 0;
  return static_cast<LRESULT>(Now() - player.startTime);
}

void OnFadeStep(HWND window) {
  Player& player = ThePlayer();
  player.fadeValue += player.fadeStep;
  int32_t volume = static_cast<int32_t>(player.fadeValue);
  volume = player.fadeStep < 0 ? std::max(volume, MusicTargetVolume)
                               : std::min(volume, MusicTargetVolume);
  MusicCurrentVolume = volume;
  SendMessageA(window, WM_MUSIC_VOLUME, static_cast<WPARAM>(volume), 0);
  if (volume != MusicTargetVolume) return;
  player.fadeStep = 0;
  KillTimer(window, kMusicFadeTimer);
}

void OnDestroy() {
  Player& player = ThePlayer();
  // The pieces' sounds belong to the sound manager: every thread ends before the window does.
  if (player.piece) {
    player.piece->RequestStop();
    if (player.piece->thread.joinable()) player.piece->thread.join();
    player.piece.reset();
  }
  for (auto& piece : player.retired) {
    if (piece->thread.joinable()) piece->thread.join();
  }
  player.retired.clear();
}

LRESULT MusicWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Player& player = ThePlayer();
  switch (message) {
    case WM_CREATE:
      if (!TheDirectSound) return -1;
      player.created = true;
      MusicCurrentVolume = 10000;
      MusicTargetVolume = 10000;
      return 0;
    case WM_MUSIC_PLAY: return OnPlay(wParam, reinterpret_cast<const char*>(lParam));
    case WM_MUSIC_STOP: return OnStop();
    case WM_MUSIC_PAUSE: return OnPause(wParam != 0);
    case WM_MUSIC_VOLUME: return OnVolume(wParam);
    case WM_MUSIC_ELAPSED: return OnElapsed();
    case WM_TIMER:
      if (wParam == kMusicFadeTimer) OnFadeStep(window);
      return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

bool CreateMusicWindow() {
  DestroyMusicWindow();
  // The audio CD back end has no counterpart here: "MusicDevice" 2 plays nothing, like any other value.
  if (Settings.MusicDevice != 1) return false;
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = MusicWindowProc;
  windowClass.lpszClassName = "MUSIC";
  RegisterClassExA(&windowClass);
  const HWND owner = TheDirectSound ? TheDirectSound->window : nullptr;
  MusicWindow = CreateWindowExA(kExAppWindow, "MUSIC", "MUSIC", 0, 0, 0, 0, 0, owner, nullptr,
                                nullptr, nullptr);
  if (!MusicWindow) UnregisterClassA("MUSIC", nullptr);
  return MusicWindow != nullptr;
}

void DestroyMusicWindow() {
  if (!MusicWindow) return;
  StopMusic();
  DestroyWindow(MusicWindow);
  UnregisterClassA("MUSIC", nullptr);
  MusicWindow = nullptr;
  ThePlayer().created = false;
}

void PlayMusic(const char* fileName, int mode, int) {
  Player& player = ThePlayer();
  std::strncpy(player.requestedName, fileName ? fileName : "", kMaxName);
  player.requestedName[kMaxName] = '\0';
  if (!MusicWindow) return;
  if (player.fadeStep != 0) StopMusic();
  player.paused = true;
  KillTimer(MusicWindow, kMusicFadeTimer);
  SendMessageA(MusicWindow, WM_MUSIC_PLAY, static_cast<WPARAM>(mode),
               reinterpret_cast<LPARAM>(player.requestedName));
}

void StopMusic() {
  if (!MusicWindow) return;
  ThePlayer().fadeStep = 0;
  KillTimer(MusicWindow, kMusicFadeTimer);
  SendMessageA(MusicWindow, WM_MUSIC_STOP, 0, 0);
  SendMessageA(MusicWindow, WM_MUSIC_VOLUME, static_cast<WPARAM>(MusicTargetVolume), 0);
}

void PauseMusic(bool pause) {
  if (MusicWindow) SendMessageA(MusicWindow, WM_MUSIC_PAUSE, pause ? 1 : 0, 0);
}

void FadeMusic(int32_t target, uint32_t timeMs) {
  Player& player = ThePlayer();
  if (!MusicWindow || !player.created) return;
  const uint32_t steps = std::max<uint32_t>(timeMs / 50, 1);
  const int32_t current = MusicCurrentVolume;
  player.fadeStep = static_cast<float>(target - current) / static_cast<float>(steps);
  player.fadeValue = static_cast<float>(current);
  MusicTargetVolume = target;
  SetTimer(MusicWindow, kMusicFadeTimer, 50, nullptr);
}

uint32_t GetMusicElapsed() {
  if (!MusicWindow) return 0;
  return static_cast<uint32_t>(SendMessageA(MusicWindow, WM_MUSIC_ELAPSED, 0, 0));
}

void SetMusicClock(MusicClock clock) { Clock = clock ? clock : SystemClock; }
