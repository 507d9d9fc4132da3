// One scenario picture frame at 1024 x 576, timed with glFinish: a background, two standing
// pictures, a sprite and a rule transition at half progress updated and drawn through the picture
// list, against the same quads drawn directly; and the update alone as a share of the frame.
// Prints the figures and the ratios they are judged by.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_device.h"
#include "core/canvas.h"
#include "core/path_table.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_effect.h"
#include "media/device/d3d_texture.h"
#include "platform/d3d9/gl/gl_device.h"
#include "platform/d3dx/d3dx_tex.h"
#include "platform/fs/paths.h"
#include "scenario/pictures.h"
#include "scenario/sprite_draw.h"
#include "scenario/sprite_player.h"

namespace {

// Generated images are written to disk, loaded back by name into the picture list, and joined
// there by a rule, an effect and a sprite. Each frame is then drawn twice in turn, by PictureFrame
// through the list and by DirectFrame with hand-placed quads that share the scene's textures,
// effect and sprite. Both end in Finish, so their times include the drawing itself. A change to
// the layout in MakePictures must be repeated in DirectFrame, or the ratio compares different
// work.
constexpr double kFrameStep = 1.0 / 60;
constexpr int kFramesPerRound = 30;

double Seconds(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The device's batch has to be flushed first, since glFinish waits only for commands that GL has
// already been given.
void Finish(GlDevice* device) {
  device->FlushBatch();
  glFinish();
}

// A texture of the size filled by the colour function of (x, y).
template <typename Colour>
D3DTexture* MakeTexture(uint32_t width, uint32_t height, Colour colour) {
  // The caller owns the returned reference; a failed creation gives null, which MakeImages checks.
  D3DTexture* texture = nullptr;
  if (FAILED(D3D_CreateTexture(&texture, width, height, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED)))
    return nullptr;
  D3DLOCKED_RECT locked{};
  texture->texture->LockRect(0, &locked, nullptr, 0);
  for (uint32_t y = 0; y < height; ++y) {
    // Rows are stepped by Pitch in bytes, because a locked row may be longer than width * 4.
    auto* row = reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
    for (uint32_t x = 0; x < width; ++x) row[x] = colour(x, y);
  }
  texture->texture->UnlockRect(0);
  return texture;
}

// The texture as bmp\picture_bench\<name>.png beside the program.
bool WriteImage(D3DTexture* texture, const char* name) {
  IDirect3DSurface9* surface = nullptr;
  texture->texture->GetSurfaceLevel(0, &surface);
  const std::string path = std::string("bmp\\picture_bench\\") + name + ".png";
  const HRESULT hr = D3DXSaveSurfaceToFileA(BuildPath(PathKey::kProgramFile, path.c_str()),
                                            D3DXIFF_PNG, surface, nullptr, nullptr);
  // GetSurfaceLevel added a reference, which is given back whether or not the save succeeded.
  surface->Release();
  return SUCCEEDED(hr);
}

// Holds one reference to each texture and to the effect, released at the end of main; the picture
// list is given references of its own.
struct Scene {
  D3DTexture* background = nullptr;
  D3DTexture* stand = nullptr;
  D3DTexture* rule = nullptr;
  D3DEffect* effect = nullptr;
  CSprite* sprite = nullptr;
};

bool MakeImages(Scene& scene) {
  std::filesystem::create_directories(
      platform::ToDiskPath(BuildPath(PathKey::kProgramFile, "bmp\\picture_bench")));
  scene.background = MakeTexture(1024, 576, [](uint32_t x, uint32_t y) {
    return 0xFF000000u | (x / 4) << 16 | (y / 3) << 8 | 0x40;
  });
  // An opaque ellipse with half-axes of 180 and 270 pixels (90 * 2 and 90 * 3), which fits inside
  // 400 x 560 and leaves the corners fully transparent.
  scene.stand = MakeTexture(400, 560, [](uint32_t x, uint32_t y) {
    const int dx = static_cast<int>(x) - 200, dy = static_cast<int>(y) - 280;
    const bool inside = dx * dx / 4 + dy * dy / 9 < 90 * 90;
    return inside ? 0xFFE0C0A0u : 0x00000000u;
  });
  // The ramp lies in the alpha byte alone and repeats along the diagonal every 256 steps. It is
  // not written to disk, since MakePictures hands this texture to the entry directly.
  scene.rule = MakeTexture(400, 560, [](uint32_t x, uint32_t y) { return ((x + y) % 256) << 24; });
  return scene.background != nullptr && scene.stand != nullptr && scene.rule != nullptr &&
         WriteImage(scene.background, "bg") && WriteImage(scene.stand, "stand");
}

// The pictures of the scene in the list: the transition is on the second standing picture.
bool MakePictures(Scene& scene) {
  if (FAILED(LoadLayer("picture_bench\\bg", kPictureLayer, "BG", 0, 1, 1)) ||
      FAILED(LoadLayer("picture_bench\\stand", kPictureStanding, "ST1", 108, 1, 1)) ||
      FAILED(LoadLayer("picture_bench\\stand", kPictureStanding, "ST2", 109, 1, 1)))
    return false;
  // These are the centres of the 400-pixel-wide quads in DirectFrame: 56 to 456 and 568 to 968.
  FindLayer("ST1")->position[0] = 256;
  FindLayer("ST2")->position[0] = 768;
  PictureEntry& second = *FindPicture("ST2");
  // The entry gets its own reference to the rule, and below to the effect, because main still
  // releases the scene's after RemovePictures.
  scene.rule->AddRef();
  second.rule = scene.rule;
  scene.effect->AddRef();
  second.effect = scene.effect;
  second.technique = scene.effect->effect->GetTechniqueByName("universal");
  second.smooth = 0.1f;
  // Alpha 0x80 is 128 of 255, about half; DirectFrame passes the same colour for its second
  // standing picture.
  second.layer->colour = 0x80FFFFFF;
  second.layer->flags |= kPlaneAlphaChanged;
  for (const char* name : {"ST1", "ST2"}) FindLayer(name)->flags |= kPlanePositionChanged;
  scene.sprite = CreateScenarioSprite("walker", "SP");
  if (scene.sprite == nullptr) return false;
  scene.sprite->x = 512;
  scene.sprite->y = 400;
  PlayAnimation(scene.sprite, "WALK", kSpritePlaying | kSpriteLoop, 0);
  return true;
}

// The update is timed before any drawing, from the same start as the whole frame, so its time is
// part of the returned total.
double PictureFrame(GlDevice* device, double* update) {
  const auto start = std::chrono::steady_clock::now();
  UpdatePictures(kFrameStep);
  *update = Seconds(start);
  DrawPictures(1.0f);
  Finish(device);
  return Seconds(start);
}

// The same quads with the same states, textures and effect, drawn one after another.
double DirectFrame(GlDevice* device, const Scene& scene) {
  const auto start = std::chrono::steady_clock::now();
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 0.0f, 0);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // Quads are left, top, right, bottom, drawn from back to front so that the blending lays each
  // one over those before it.
  const float whole[4] = {0, 0, 1024, 576};
  D3DTexture::DrawQuad(0xFFFFFFFF, nullptr, scene.background, whole);
  const float first[4] = {56, 16, 456, 576};
  D3DTexture::DrawQuad(0xFFFFFFFF, nullptr, scene.stand, first);
  ID3DXEffect* effect = scene.effect->effect;
  effect->SetTechnique("universal");
  scene.effect->Begin();
  effect->BeginPass(0);
  // Smooth is set inside the pass, so it needs CommitChanges to reach the shader before the quad
  // is drawn.
  effect->SetFloat("Smooth", 0.1f);
  effect->CommitChanges();
  D3D_SetTexture(scene.rule, 1);
  const float second[4] = {568, 16, 968, 576};
  D3DTexture::DrawQuad(0x80FFFFFF, nullptr, scene.stand, second);
  effect->EndPass();
  effect->End();
  // The pass was ended on the raw effect rather than through the wrapper whose Begin opened it, so
  // ActiveEffect is reset by hand. Stage 1 is emptied too, so the rule is not left bound for the
  // sprite.
  ActiveEffect = nullptr;
  D3D_SetTexture(nullptr, 1);
  DrawSprite(scene.sprite, true);
  Finish(device);
  return Seconds(start);
}

}  // namespace

int main() {
  GlDevice* device = OpenBenchDevice(false);
  if (device == nullptr) return 1;
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  // At scale 1 with a 1024 x 576 rectangle, canvas units match the pixel coordinates used in
  // DirectFrame.
  CanvasScale = 1.0;
  LetterboxRect = RECT{0, 0, 1024, 576};
  Scene scene;
  const std::string effectPath =
      platform::ToGamePath(CORVALIS_SOURCE_DIR "/data/pack/shader/transition.fx");
  // The order matters: MakePictures loads the images that MakeImages has just written and adds a
  // reference to the loaded effect.
  if (!MakeImages(scene) || FAILED(D3D_LoadEffect(&scene.effect, effectPath.c_str())) ||
      !MakePictures(scene)) {
    std::printf("the scene's images, effect or sprite (sprite\\walker.spr) are missing\n");
    return 1;
  }
  double pictureBest = 1e9, directBest = 1e9, updateBest = 1e9;
  // Both paths alternate frame by frame, so a slow spell of the machine touches both. Each round
  // gives a mean over 30 frames, and the lowest of 20 means is kept for each figure separately, so
  // the three may come from different rounds.
  for (int round = 0; round < 20; ++round) {
    double pictures = 0, direct = 0, update = 0;
    for (int frame = 0; frame < kFramesPerRound; ++frame) {
      double step = 0;
      pictures += PictureFrame(device, &step);
      update += step;
      direct += DirectFrame(device, scene);
    }
    pictureBest = std::min(pictureBest, pictures / kFramesPerRound);
    directBest = std::min(directBest, direct / kFramesPerRound);
    updateBest = std::min(updateBest, update / kFramesPerRound);
  }
  device->EndScene();
  std::printf(
      "picture frame: %.3f ms; the same quads drawn directly: %.3f ms; ratio %.2f (at most "
      "1.25)\n",
      pictureBest * 1e3, directBest * 1e3, pictureBest / directBest);
  std::printf("the update alone: %.4f ms; %.2f %% of the frame (under 3 %%)\n", updateBest * 1e3,
              100.0 * updateBest / pictureBest);
  // The list lets go of its pictures before the scene's own references are released, and the
  // application is destroyed last.
  RemovePictures(nullptr);
  for (D3DTexture* texture : {scene.background, scene.stand, scene.rule}) texture->Release();
  scene.effect->Release();
  D3D_DestroyApplication();
  return 0;
}
