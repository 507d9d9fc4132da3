// The layer commands: background colour, layers, difference images, renaming, priorities, removal,
// rule transitions and captures; and the installation of every picture command.
#include "scenario/picture_commands.h"

#include <string>

#include "core/canvas.h"
#include "core/log.h"
#include "core/path_table.h"
#include "core/settings.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_effect.h"
#include "media/device/d3d_texture.h"
#include "media/device/device_helpers.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/fs/file.h"
#include "platform/win32/time.h"
#include "scenario/face_picture.h"
#include "scenario/picture_commands_text.h"
#include "scenario/picture_paths.h"
#include "scenario/pictures.h"
#include "scenario/stand_pictures.h"
#include "scenario/thumbnail_capture.h"
#include "scenario/title_flags.h"
#include "services/scenario.h"

namespace {

constexpr int32_t kDifferenceLimit = 512;
constexpr const char* kDifferenceMarker = "LimitDifferenceCGCheck.dat";

// Values wrap rather than clamp: 256 becomes 0 and 300 becomes 44.
uint32_t Argb(int32_t a, int32_t r, int32_t g, int32_t b) {
  return (static_cast<uint32_t>(a & 0xFF) << 24) | (static_cast<uint32_t>(r & 0xFF) << 16) |
         (static_cast<uint32_t>(g & 0xFF) << 8) | static_cast<uint32_t>(b & 0xFF);
}

// The marker file of a difference-image load: written through before the load and deleted after
// it, so that it stays behind only when the program ends inside the load.
class DifferenceMarker {
 public:
  DifferenceMarker() {
    const char* path = BuildPath(PathKey::kUserFile, kDifferenceMarker);
    if (path == nullptr) return;  // a user folder too long for the table: no marker
    // A non-empty path tells the destructor to delete, so it tries even when the file could not be
    // opened.
    path_ = path;
    platform::File file;
    const uint8_t one[4] = {1, 0, 0, 0};
    if (file.Open(path_, platform::File::Access::Write, platform::File::Disposition::CreateAlways,
                  platform::File::Hint::WriteThrough))
      file.Write(one, sizeof one, nullptr);
  }
  ~DifferenceMarker() {
    if (!path_.empty()) platform::DeleteFile(path_);
  }
  // A copy would delete the marker when it went away, while the load might still be running.
  DifferenceMarker(const DifferenceMarker&) = delete;
  DifferenceMarker& operator=(const DifferenceMarker&) = delete;

 private:
  std::string path_;
};

// The technique belongs to the effect, so both are cleared together; calling this on an entry
// without an effect is harmless.
void ReleaseTransition(PictureEntry& entry) {
  if (entry.effect != nullptr) entry.effect->Release();
  entry.effect = nullptr;
  entry.technique = nullptr;
}

// The shared "transition" effect, loaded on first use; null when it cannot be loaded.
D3DEffect* TransitionEffect() {
  const char* path = BuildPath(PathKey::kShader, "transition");
  if (path == nullptr) return nullptr;
  // An effect already loaded gains a reference for its new user, which ReleaseTransition gives
  // back.
  if (D3DEffect* loaded = D3D_FindEffect(path)) {
    loaded->AddRef();
    return loaded;
  }
  D3DEffect* effect = nullptr;
  return SUCCEEDED(D3D_LoadEffect(&effect, path)) ? effect : nullptr;
}

// On any failure entry.rule stays as it was. The caller must have released and cleared it first,
// or a successful load would overwrite a texture still owned.
void LoadRuleImage(PictureEntry& entry, const char* rule) {
  std::string name;
  if (!JoinPicturePath("trans", rule, name)) return;
  const char* path = BuildPath(PathKey::kBitmap, name.c_str());
  if (path == nullptr) return;
  D3DTexture* texture = nullptr;
  if (SUCCEEDED(D3D_LoadTexture(path, &texture, 0, 0, D3DFMT_UNKNOWN, D3DX_FILTER_NONE,
                                D3DPOOL_MANAGED, 0)))
    entry.rule = texture;
}

}  // namespace

void SetBackgroundColor(int32_t r, int32_t g, int32_t b) {
  ScenarioBackgroundColor = Argb(0xFF, r, g, b);
}

void ShowLayerImage(const char* image, const char* layer, int32_t alpha, int32_t r, int32_t g,
                    int32_t b, int32_t priority, double w, double h) {
  image = TextOrEmpty(image);
  const std::string name = *TextOrEmpty(layer) != '\0' ? layer : "BG";
  if (priority < 0) priority = name == "BG" ? 0 : 1;
  // Set before anything can fail, so a later command without a layer name refers to this name even
  // if no picture results.
  ThePictureState.lastNamed = name;
  if (*image == '\0') {
    const int32_t width = w >= 0 ? TruncToInt(w) : 1024;
    const int32_t height = h >= 0 ? TruncToInt(h) : 576;
    CreateColorLayer(Argb(alpha, r, g, b), name.c_str(), priority, width, height);
    return;
  }
  std::string path = image;
  // A leading "#" names a layer to copy, so it gets neither the flag nor the path check; a bare
  // "#" becomes "#BG".
  if (image[0] != '#') {
    SetMeFlag(image, true);
    if (!JoinPicturePath("visual", image, path)) {
      // A refused name takes down the layer's present picture instead of leaving the old image on
      // screen.
      RemovePictures(name.c_str());
      return;
    }
  } else if (path == "#") {
    path += "BG";
  }
  // Here w and h are floating-point tile counts, whereas the colour fill above truncates them to
  // pixels. Zero is passed on as zero; only a negative value selects the default.
  LoadLayer(path.c_str(), kPictureLayer, name.c_str(), priority, w >= 0 ? static_cast<float>(w) : 1,
            h >= 0 ? static_cast<float>(h) : 1);
}

void PatchLayerImage(const char* image, const char* layer, int32_t x, int32_t y) {
  image = TextOrEmpty(image);
  // The flag is set ahead of the checks, so it is set even when the patch is then skipped.
  SetMeFlag(image, true);
  std::string name;
  if (!JoinPicturePath("visual", image, name)) return;
  const char* target = TargetOrLastNamed(layer);
  // With the setting on, only the position is tested, not the image's size: x = 511 passes, x =
  // 512 drops the patch.
  if (Settings.LimitDifferenceCG != 0 && (x >= kDifferenceLimit || y >= kDifferenceLimit)) return;
  CLayer* found = FindLayer(target);
  if (found == nullptr || found->texture == nullptr) return;
  const char* built = BuildPath(PathKey::kBitmap, name.c_str());
  if (built == nullptr) {
    LogPrintf("visual: refused picture name \"%s\"", image);  // longer than a path holds
    return;
  }
  // Copied before the marker is made, because the marker's constructor calls BuildPath as well.
  const std::string path = built;
  // Must stay a named local: it lives until the function returns and so covers the load, while a
  // temporary would delete the file at once.
  const DifferenceMarker marker;
  // Managed textures keep a system-memory copy, so evicting them frees video memory for the load
  // and Direct3D uploads them again when they are next used.
  if (IDirect3DDevice9* device = D3DDevice()) device->EvictManagedResources();
  D3DTexture::LoadFileAt(path.c_str(), found->texture, x, y);
  Sleep(0);
}

// Unlike the transition command, an empty layer name does not fall back to the last named picture.
// Nothing checks whether the new name is already in use.
void RenameLayer(const char* layer, const char* newName) {
  PictureEntry* entry = FindPicture(TextOrEmpty(layer));
  if (entry == nullptr) return;
  entry->name = TextOrEmpty(newName);
  ThePictureState.lastNamed = entry->name;
}

void SetLayerPriority(const char* layer, int32_t priority) {
  layer = TextOrEmpty(layer);
  PictureEntry* entry = FindPicture(layer);
  if (entry == nullptr) return;
  // A negative priority keeps the old one, yet the picture still becomes the last named.
  if (priority >= 0) entry->priority = priority;
  ThePictureState.lastNamed = layer;
}

void ClearLayers(const char* name) {
  name = TextOrEmpty(name);
  // Requested before any picture is removed, for a single name as well as for a full clear.
  RequestThumbnail();
  if (*name != '\0') {
    RemovePictures(name);
    return;
  }
  ScenarioBackgroundColor = 0xFF000000;
  RemovePictures(nullptr);
}

// Effect and rule image are handled separately. With a rule but smooth 0, the effect is released
// while the rule is still loaded, which leaves the picture to the alpha test.
void SetLayerTransition(const char* layer, const char* rule, double smooth) {
  rule = TextOrEmpty(rule);
  PictureEntry* entry = FindPicture(TargetOrLastNamed(layer));
  if (entry == nullptr) return;
  if (*rule != '\0' && smooth > 0 && UsablePixelShader20()) {
    // An effect the entry already holds is reused; fetching it again would add a reference that
    // nobody releases.
    if (entry->effect == nullptr) entry->effect = TransitionEffect();
    entry->technique = entry->effect != nullptr && entry->effect->effect != nullptr
                           ? entry->effect->effect->GetTechniqueByName("universal")
                           : nullptr;
  } else {
    ReleaseTransition(*entry);
  }
  // The old rule goes first, so an empty rule or a failed load leaves the picture without one.
  if (entry->rule != nullptr) entry->rule->Release();
  entry->rule = nullptr;
  if (*rule != '\0') LoadRuleImage(*entry, rule);
  entry->smooth = smooth > 0 ? static_cast<float>(smooth) : 0.0f;
}

void CaptureToLayer(const char* layer, const char* source, int32_t priority, double factor,
                    double seconds) {
  source = TextOrEmpty(source);
  const std::string name = *TextOrEmpty(layer) != '\0' ? layer : "BG";
  // The pictures are drawn before the capture so that it can include changes made since the last
  // frame.
  DrawPictures(static_cast<float>(CanvasScale));
  // A negative priority means 1 here even for "BG", where ShowLayerImage would choose 0.
  CaptureLayer(name.c_str(), *source != '\0' ? source : nullptr, priority >= 0 ? priority : 1,
               static_cast<float>(factor));
  PictureState& p = ThePictureState;
  p.lastNamed = name;
  // There is one live capture at a time: a positive interval replaces the previous one and starts
  // its count from zero, while zero or less leaves a running one untouched.
  if (seconds > 0) {
    p.liveCaptureName = name;
    p.liveCaptureInterval = seconds;
    p.liveCaptureElapsed = 0;
  }
}

// Fills in the picture entries only and leaves the rest of the table as it was.
void InstallPictureCommandServices(scenario_services& table) {
  table.SetBackgroundColor = SetBackgroundColor;
  table.ShowLayerImage = ShowLayerImage;
  table.PatchLayerImage = PatchLayerImage;
  table.RenameLayer = RenameLayer;
  table.SetLayerPriority = SetLayerPriority;
  table.ClearLayers = ClearLayers;
  table.QueueLayerEffect = QueueLayerEffect;
  table.SetLayerTransition = SetLayerTransition;
  table.WaitLayer = WaitLayer;
  table.StandCommand = StandCommand;
  table.CaptureToLayer = CaptureToLayer;
  table.SpriteCommand = SpriteCommand;
  table.SetFace = SetFace;
  table.SetSpriteLink = SetSpriteLink;
}
