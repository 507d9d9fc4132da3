// What the shell, the media layer and the script host call of the scenario engine: sprites, the
// message window, layers, sound and voices, the script stack's owner, the title screen and gallery.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/win32/error_text.h"
#include "services/script_stack_event.h"

class CLuaScripter;
class CStaffProcess;
class D3DTexture;

// One voice group: the settings-page button (label) and check box, whether it is a principal
// character (hidden on the page until heard) or an "others" row, its sex, the prefix of its voice
// file names (compared without regard to case) and its value name in section "voice".
struct VoiceGroupRow {
  int32_t button;  // 0 ends the table
  int32_t checkBox;
  int32_t principal;
  int32_t female;
  const char* prefix;
  const char* registryName;
};

// Ten groups, then the closing row; a voice whose prefix matches no row is in group 10.
inline constexpr int kVoiceGroupCount = 10;
extern const std::array<VoiceGroupRow, kVoiceGroupCount + 1> VoiceGroupTable;

// A group's state word, also what section "voice" stores under its name.
inline constexpr uint32_t kVoiceGroupVolumeMask = 0xFFFF;  // volume 0..100
inline constexpr uint32_t kVoiceGroupOff = 1u << 16;       // the group is switched off
inline constexpr uint32_t kVoiceGroupSexOff = 1u << 17;    // its "male" or "female" switch is off

// The state word of a group: volume clamped to 0..100, off when not enabled, sex-off when its
// "male" or "female" switch is off.
uint32_t MakeVoiceGroupWord(int32_t volume, bool enabled, bool sexSwitchOn);

// Seconds per revealed character for a "TextSpeed" (one outside 0..12 counts as 12); 0 shows the
// whole text at once.
double TextRevealIntervalFor(int32_t textSpeed);

struct scenario_services {
  // Frame loop.
  void (*AdvanceAllSprites)(double step);  // a step of 0 only clears the drawn-this-frame marks
  void (*DrawAutoSprites)();
  // The capture request flag is the scenario's: the frame loop asks it after drawing and then runs
  // the capture, which clears it.
  bool (*IsCaptureRequested)();
  void (*RunPendingCapture)();

  // Life cycle.
  void (*ResetScenario)();
  void (*InitVariables)(int32_t fullReset);
  void (*LoadVoiceTable)();
  void (*LoadTitleData)();

  // Menu commands.
  bool (*CanToggleAuto)();
  bool (*CanToggleSkip)();
  bool (*CanOpenBacklog)();
  void (*OpenBacklog)();
  void (*ToggleSkip)();
  void (*ToggleAuto)();
  void (*LogStateDump)();
  // `_SetEnterCursor`: the click-wait cursor shown, following the text, as the built-in mark.
  void (*SetEnterCursor)(bool enabled, bool followText, bool builtInMark);
  // Skipping now, or the scenario's effects switched off in the settings.
  bool (*IsEffectSkip)();

  // Settings pages. `TextRevealInterval` takes the current "TextSpeed" from its caller, since the
  // settings live above this table.
  void (*ApplyWindowColor)();
  double (*TextRevealInterval)(int32_t textSpeed);
  // The words of the ten groups and of group 10 (no group), kVoiceGroupCount + 1 of them.
  uint32_t* (*VoiceGroupState)();
  void (*SetVoiceGroupVolume)(int32_t volume, int32_t button, bool enabled);
  bool (*GetLastGroupVoice)(int32_t group, std::string& fileName);

  // Layers and the message window texture.
  // The back buffer (null source) or a layer as a new layer (null name: "BG"); 1 when the source
  // names no layer.
  HRESULT (*CaptureLayer)(const char* name, const char* source, int32_t priority, float factor);
  D3DTexture* (*MessageWindowTexture)();

  // Script stack owner and the scenario process.
  int32_t (*OnScriptStackEvent)(CLuaScripter* manager, ScriptStackEvent event, int32_t ok,
                                int32_t context);
  // The cancel label of the "Script" process: false without such a process; a null label empties
  // it. The label only enables cancel input during a page wait (cancel never jumps).
  bool (*SetCancelLabel)(const char* label);
  const char* (*GetCancelLabel)();  // null when empty or when there is no "Script" process
  bool (*IsCancelInput)();          // the process's cancelInput; false without the process
  // `_FromStartScript`: asks the scenario process to restart into "start" at its next update.
  void (*RequestRestart)();
  // A module name (null: the top frame's) and a label.
  bool (*ExecScript)(const char* path, const char* label);
  bool (*CallScript)(const char* path, const char* label);
  // The program end calls these after `ResetScenario`.
  void (*SaveVoiceSamples)();
  void (*ClearTitleData)();

  // Messages and choices.
  bool (*QueueMessageText)(const char* text);
  void (*CloseMessagePage)(int32_t page, double seconds, bool mark);
  void (*SetSpeakerName)(const char* name);
  void (*SetFace)(const char* face);
  void (*SetMessageFont)(double scale, bool bold, bool italic, bool underline, bool strikeout,
                         const char* face, int32_t r, int32_t g, int32_t b);
  void (*SetMessageFrame)(const char* image1, const char* image2);
  int32_t (*GetTextColumns)();
  int32_t (*MeasureMessageText)(const char* text);
  void (*SetTextDrawTime)(double seconds);  // negative: the "TextSpeed" setting
  void (*SetTextDrawPoint)(int32_t x, int32_t y);
  void (*SetTextColumns)(int32_t columns);
  // The default message font's height and line advance, and the current body font's.
  int32_t (*GetTextFontSizeBase)();
  int32_t (*GetTextHeightBase)();
  int32_t (*GetTextFontSize)();
  int32_t (*GetTextHeight)();
  void (*RecordBacklog)(const char* text, const char* speaker, const char* voice, const char* face);
  // `_Message`: y is the window's row as a fraction of the back-buffer height; the flag makes the
  // notice window modal, else disabled.
  void (*ShowNotice)(const char* text, bool flag, double y);
  void (*OpenChoiceWindow)(int32_t id, bool cancel, int32_t initialItem,
                           const std::array<const char*, 16>& items);
  void (*AddSelectItem)(const char* text, int32_t code, const char* balloon);
  void (*BranchToLabel)(int32_t index, const std::array<const char*, 16>& labels);
  void (*SetSpriteLink)(const char* sprite, int32_t code,
                        const std::array<const char*, 5>& animations);
  void (*StartLink)(bool cancel, const char* sprite);
  // `_SetMenuPos` (fractions of the letterbox, 0.5 centred) and `_SetMenuColor` (low bytes, ARGB):
  // the next choice window's position and frame colour.
  void (*SetMenuPos)(double x, double y);
  void (*SetMenuColor)(int32_t a, int32_t r, int32_t g, int32_t b);

  // Pictures: the bodies of the picture commands (`_setbgcolor`, `_layer`, ... `_sprite`).
  void (*SetBackgroundColor)(int32_t r, int32_t g, int32_t b);
  // w and h: tiling of an image, else the canvas size of the colour fill; negative for defaults.
  void (*ShowLayerImage)(const char* image, const char* layer, int32_t alpha, int32_t r, int32_t g,
                         int32_t b, int32_t priority, double w, double h);
  void (*PatchLayerImage)(const char* image, const char* layer, int32_t x, int32_t y);
  void (*RenameLayer)(const char* layer, const char* newName);
  void (*SetLayerPriority)(const char* layer, int32_t priority);
  void (*ClearLayers)(const char* name);
  // The numbers are x, y, a, r, g, b; kind 0 settles the queued changes on the target.
  void (*QueueLayerEffect)(int32_t kind, const std::array<double, 6>& numbers, const char* target,
                           double seconds, int32_t curve);
  void (*SetLayerTransition)(const char* layer, const char* rule, double smooth);
  // 2 while the layer or sprite has queued changes, 1 when idle, 0 when not found (or empty name).
  int32_t (*WaitLayer)(const char* name, double seconds);
  void (*StandCommand)(const char* image, int32_t position, double seconds, int32_t curve);
  void (*CaptureToLayer)(const char* layer, const char* source, int32_t priority, double factor,
                         double seconds);
  void (*SpriteCommand)(const char* file, const char* name, double x, double y,
                        const char* animation, bool loop);

  // Music, sounds, voices and movies.
  void (*PlayScenarioMusic)(int32_t track, int32_t mode, int32_t volume);
  void (*StopScenarioMusic)();
  void (*FadeScenarioMusic)(int32_t volume, double seconds);
  // loop 1, or below 0 with a name: looping under the name; anything else: once.
  void (*PlayScenarioSound)(const char* file, const char* name, int32_t volume, int32_t loop);
  void (*StopSound)(const char* name);
  void (*FadeScenarioSound)(const char* name, int32_t volume, double seconds);
  void (*PlayVoice)(const char* name);
  void (*StopAllVoices)();
  // null: the longest remaining time of the playing voices.
  double (*GetVoiceTime)(const char* name);
  bool (*IsOncePlayVoice)(const char* name);
  int32_t (*GetVoiceVolumeCommand)(const char* name);  // `_getvoicevolume`: records the sample
  void (*FadeVoice)(int32_t volume, double seconds);
  bool (*PlayScenarioMovie)(const char* file);
  bool (*WaitScenarioMovie)();  // `_waitmovie`: the movie plays and movies are not skipped
  void (*StopScenarioMovie)();

  // Switches and save points.
  void (*SetSystemFlag)(int32_t index, bool value);
  bool (*GetSystemFlag)(int32_t index);
  void (*SetMemory)(const char* name);
  void (*SetCurtain)(int32_t mode, double seconds);
  void (*MarkSavePoint)(const char* label, const char* title, bool flag);
  void (*PostSaveCommand)(int32_t slot, int32_t ask);
  void (*PostLoadCommand)(int32_t slot, int32_t ask);
  // At the scenario process's next update; a negative slot: the newest save.
  void (*LoadSlotNow)(int32_t slot, bool flag);

  // Title screen, gallery and staff roll.
  void (*CreateTitleMenu)();
  void (*BeginAddTitleItem)();
  // The items of a layout file, with the motions of an optional motion file; with a number of 0
  // or more both names are patterns given that number.
  void (*AddItem)(const char* layoutPattern, int32_t number, const char* motionPattern);
  void (*DropTitleItemsBefore)();
  void (*LayoutTitleItems)();
  void (*ExecTitle)();
  void (*ExitTitle)();
  void (*InitMouse)();
  void (*ActiveMouse)();
  void (*CaptureTitleScreen)();
  void (*SetCurrentItemPageMax)(int32_t count);
  void (*SetCurrentItemPage)(int32_t page);
  void (*StepTitlePage)(int32_t step);
  void (*StoreUnlockFlags)(int32_t index, int32_t value);
  bool (*FindFlag)(const char* name);
  int32_t (*GetUnlockFlags)(int32_t index);  // 0 outside the entries
  // The title data entry the page operations address, and its current page (-1 none).
  void (*SetTitleMode)(int32_t index);
  int32_t (*GetTitleMode)();
  int32_t (*GetTitlePage)();
  void (*CallVisual)(int32_t index);
  // The replay menu of the entry, one row per alternative with the texts in order.
  void (*BuildMeMenu)(int32_t index, const std::array<const char*, 8>& texts);
  void (*CallMeScript)(int32_t alternative, const char* label);
  // The staff roll process "Staffroll"; null when its data cannot be loaded.
  CStaffProcess* (*CreateStaffProcess)(const char* dataName, bool flag);
};

// The one table; interim bodies until the scenario engine installs its own.
scenario_services& ScenarioServices();
