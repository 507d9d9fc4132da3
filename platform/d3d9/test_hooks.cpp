/*
 * Holds process-wide overrides, each in a static behind a setter and a getter, plus one callable
 * that is installed and run through a pair of functions; a value stays until it is set again, so a
 * test that changes one has to put the default back.
 */
#include "platform/d3d9/test_hooks.h"

#include <atomic>
#include <utility>

namespace {

std::atomic<bool> depthStencilPresent{true};
std::atomic<D3DFORMAT> depthStencilFormat{D3DFMT_UNKNOWN};
std::atomic<bool> scissorOffered{true};
std::atomic<bool> vertexFogRefused{false};
std::atomic<bool> blendOpOffered{true};
std::function<void()> windowPresented;  // main thread only

}  // namespace

void SetDepthStencilReportForTest(bool present, D3DFORMAT format) {
  depthStencilPresent = present;
  depthStencilFormat = format;
}
bool DepthStencilPresentForTest() { return depthStencilPresent; }
D3DFORMAT DepthStencilFormatForTest() { return depthStencilFormat; }

void SetScissorCapForTest(bool offered) { scissorOffered = offered; }
bool ScissorCapForTest() { return scissorOffered; }

void SetBlendOpCapForTest(bool offered) { blendOpOffered = offered; }
bool BlendOpCapForTest() { return blendOpOffered; }

void SetVertexFogRefusedForTest(bool refused) { vertexFogRefused = refused; }
bool VertexFogRefusedForTest() { return vertexFogRefused; }

void SetWindowPresentedHookForTest(std::function<void()> hook) {
  windowPresented = std::move(hook);
}
void RunWindowPresentedHookForTest() {
  // An empty std::function throws when called, so with no hook this does nothing.
  if (windowPresented) windowPresented();
}
