// Drawing a movie picture on the 3D device: the picture goes into a texture kept for the movie, is
// stretched over the destination rectangle on a black back buffer and presented. The states it
// changes are put back, so the scene drawn after the movie finds them as it left them.
#include <cstring>

#include "media/device/d3d_application.h"
#include "media/movie/movie.h"
#include "platform/dshow/video_present.h"

namespace {

struct PictureVertex {
  float x, y, z, rhw;
  float u, v;
};
constexpr uint32_t kPictureFvf = D3DFVF_XYZRHW | D3DFVF_TEX1;

IDirect3DTexture9* pictureTexture = nullptr;
int32_t textureWidth = 0;
int32_t textureHeight = 0;

struct SavedRenderState {
  D3DRENDERSTATETYPE state;
  uint32_t value;
  uint32_t saved;
};

struct SavedStageState {
  D3DTEXTURESTAGESTATETYPE state;
  uint32_t value;
  uint32_t saved;
};

// The texture at the picture's size, made anew when the size changes.
bool UploadPicture(IDirect3DDevice9* device, const VideoImage& image) {
  if (pictureTexture == nullptr || textureWidth != image.width || textureHeight != image.height) {
    ReleaseMoviePresenter();
    if (FAILED(device->CreateTexture(static_cast<uint32_t>(image.width),
                                     static_cast<uint32_t>(image.height), 1, 0, D3DFMT_A8R8G8B8,
                                     D3DPOOL_MANAGED, &pictureTexture, nullptr))) {
      pictureTexture = nullptr;
      return false;
    }
    textureWidth = image.width;
    textureHeight = image.height;
  }
  D3DLOCKED_RECT locked{};
  if (FAILED(pictureTexture->LockRect(0, &locked, nullptr, 0))) return false;
  const size_t row = static_cast<size_t>(image.width) * 4;
  for (int32_t y = 0; y < image.height; ++y) {
    std::memcpy(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                image.bgra.data() + static_cast<size_t>(y) * row, row);
  }
  pictureTexture->UnlockRect(0);
  return true;
}

void DrawPicture(IDirect3DDevice9* device, const RECT& destination) {
  SavedRenderState renderStates[] = {{D3DRS_ZENABLE, D3DZB_FALSE, 0},
                                     {D3DRS_ALPHABLENDENABLE, 0, 0},
                                     {D3DRS_ALPHATESTENABLE, 0, 0},
                                     {D3DRS_LIGHTING, 0, 0},
                                     {D3DRS_CULLMODE, D3DCULL_NONE, 0}};
  SavedStageState stageStates[] = {{D3DTSS_COLOROP, D3DTOP_SELECTARG1, 0},
                                   {D3DTSS_COLORARG1, D3DTA_TEXTURE, 0},
                                   {D3DTSS_ALPHAOP, D3DTOP_DISABLE, 0}};
  for (SavedRenderState& s : renderStates) {
    device->GetRenderState(s.state, &s.saved);
    device->SetRenderState(s.state, s.value);
  }
  for (SavedStageState& s : stageStates) {
    device->GetTextureStageState(0, s.state, &s.saved);
    device->SetTextureStageState(0, s.state, s.value);
  }
  uint32_t savedMin = 0, savedMag = 0;
  device->GetSamplerState(0, D3DSAMP_MINFILTER, &savedMin);
  device->GetSamplerState(0, D3DSAMP_MAGFILTER, &savedMag);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);

  // Half a pixel back, so that texels land on pixel centres.
  const float left = static_cast<float>(destination.left) - 0.5f;
  const float top = static_cast<float>(destination.top) - 0.5f;
  const float right = static_cast<float>(destination.right) - 0.5f;
  const float bottom = static_cast<float>(destination.bottom) - 0.5f;
  const PictureVertex quad[4] = {{left, top, 0, 1, 0, 0},
                                 {right, top, 0, 1, 1, 0},
                                 {left, bottom, 0, 1, 0, 1},
                                 {right, bottom, 0, 1, 1, 1}};
  device->SetTexture(0, pictureTexture);
  device->SetFVF(kPictureFvf);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(PictureVertex));
  device->SetTexture(0, nullptr);

  device->SetSamplerState(0, D3DSAMP_MINFILTER, savedMin);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, savedMag);
  for (const SavedStageState& s : stageStates) device->SetTextureStageState(0, s.state, s.saved);
  for (const SavedRenderState& s : renderStates) device->SetRenderState(s.state, s.saved);
}

// Without a device (or with a lost one) nothing is drawn: the next picture tries again.
HRESULT PresentPicture(HWND window, const VideoImage& image, const RECT& destination) {
  (void)window;
  if (TheD3DApplication == nullptr || TheD3DApplication->device == nullptr) return S_FALSE;
  IDirect3DDevice9* device = TheD3DApplication->device;
  if (FAILED(device->TestCooperativeLevel())) return S_FALSE;
  if (!UploadPicture(device, image)) return S_FALSE;
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  if (SUCCEEDED(device->BeginScene())) {
    DrawPicture(device, destination);
    device->EndScene();
  }
  device->Present(nullptr, nullptr, nullptr, nullptr);
  return S_OK;
}

}  // namespace

void InstallMoviePresenter() { SetVideoPresentHook(&PresentPicture); }

void ReleaseMoviePresenter() {
  if (pictureTexture != nullptr) pictureTexture->Release();
  pictureTexture = nullptr;
  textureWidth = 0;
  textureHeight = 0;
}
