// One frame of the sample field "meadow" at 1024 x 576 through every field pass, timed with
// glFinish: (a) with the shadow map and glare against the same frame drawn without them (their
// bits cleared and the scene and glare images set aside, so that neither is made anew between the
// rounds); (b) the glare composition alone in Mpixel/s against bare GL additive fills of the same
// pixels, plain and textured (the one judged). The rasterizer draws on the bench's own thread.
// Prints the figures and the ratios.
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/bare_fill.h"
#include "bench/bench_device.h"
#include "bench/best_ratio.h"
#include "bench/gl_program.h"
#include "bench/meadow_bench.h"
#include "bench/one_rasterizer_thread.h"
#include "core/pack.h"
#include "core/path_table.h"
#include "core/settings.h"
#include "media/device/d3d_texture.h"
#include "platform/fs/paths.h"
#include "scene/field/draw_field_map.h"
#include "scene/field/field_environment_apply.h"
#include "scene/field/field_map.h"
#include "scene/field/field_pass_plan.h"
#include "scene/field/field_scene_state.h"
#include "scene/field/glare_composition.h"

namespace {

constexpr int kFramesPerRound = 4;
constexpr int kCompositionsPerRound = 8;
constexpr uint32_t kWidth = 1024, kHeight = 576;

template <class Draw>
size_t Finished(GlDevice* device, int count, Draw draw) {
  for (int i = 0; i < count; ++i) draw();
  device->FlushBatch();
  glFinish();
  return static_cast<size_t>(count);
}

// The whole viewport filled with a texture times a colour.
GLuint BareTexturedProgram() {
  return LinkGlProgram(
      "#version 330 core\nout vec2 uv; void main() { vec2 p = vec2(gl_VertexID & 1, gl_VertexID "
      ">> 1); uv = p; gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0); }\n",
      "#version 330 core\nin vec2 uv; out vec4 o; uniform sampler2D t; uniform vec4 c; void main() "
      "{ o = texture(t, uv) * c; }\n");
}

GLuint BareTexture(uint32_t width, uint32_t height) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  std::vector<uint32_t> texels(size_t{width} * height, 0xFF404040);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width),
               static_cast<GLsizei>(height), 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

// The pixels the composition writes, each added: the reduced copy into the glare image's side, the
// scene's copy, and the glare quads over the whole screen. Plain: one colour; textured: images of
// the scene's and the glare image's sizes sampled point-wise, as the device's default sampler
// samples them here (on a unit the device leaves alone).
class BareFill {
 public:
  BareFill(uint32_t glareSide, int glareScreens)
      : glareSide_(glareSide),
        glareScreens_(glareScreens),
        sceneTexture_(BareTexture(kWidth, kHeight)),
        glareTexture_(BareTexture(glareSide, glareSide)) {
    glGenVertexArrays(1, &vertexArray_);
  }
  ~BareFill() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(plain_);
    glDeleteProgram(textured_);
    glDeleteTextures(1, &sceneTexture_);
    glDeleteTextures(1, &glareTexture_);
  }
  double Pixels() const {
    return double(glareSide_) * glareSide_ + double(1 + glareScreens_) * kWidth * kHeight;
  }
  void Draw(bool textured) const {
    const GLuint program = textured ? textured_ : plain_;
    glUseProgram(program);
    glBindVertexArray(vertexArray_);
    glUniform4f(glGetUniformLocation(program, "c"), 0.1f, 0.1f, 0.1f, 1.0f);
    glUniform1i(glGetUniformLocation(program, "t"), 7);
    glActiveTexture(GL_TEXTURE7);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindTexture(GL_TEXTURE_2D, sceneTexture_);
    glViewport(0, 0, static_cast<GLsizei>(glareSide_), static_cast<GLsizei>(glareSide_));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glViewport(0, 0, kWidth, kHeight);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindTexture(GL_TEXTURE_2D, glareTexture_);
    for (int i = 0; i < glareScreens_; ++i) glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glActiveTexture(GL_TEXTURE0);
  }

 private:
  uint32_t glareSide_;
  int glareScreens_;
  GLuint plain_ = BareFillProgram();
  GLuint textured_ = BareTexturedProgram();
  GLuint sceneTexture_, glareTexture_;
  GLuint vertexArray_ = 0;
};

}  // namespace

int main() {
  // The glare's passes each wait for the one before; the rasterizer's own threads, woken for every
  // pass, would time how soon a loaded machine wakes them rather than the drawing.
  RasterizeOnCallingThread();
  if (!MountBenchSamplePack()) return 1;
  GlDevice* device = OpenBenchDevice(true);
  if (device == nullptr) return 1;
  PlaceMeadowCamera();
  SFieldEnv environment;
  LoadFieldEnvironment(BenchMeshPath("map\\meadow\\meadow_env.txt").c_str(), &environment);
  ApplyFieldEnvironment(environment);
  PlaceMeadowCamera();
  const std::string meadow = BenchMeshPath("map\\meadow\\meadow");
  auto* map = new CFieldMap;
  CFieldMap::Load(map, meadow.c_str(), LoadModelExtension(meadow.c_str()).get(), &environment,
                  false);
  DrawFieldMap(&environment, nullptr, map);  // the targets, images and effects made
  const uint32_t prepared = FieldFeatureMask;
  const bool shadow = TheShadowMap.Get() != nullptr;
  D3DTexture* scene = FieldTarget(FIELD_TARGET_SCENE);
  D3DTexture* glare = FieldTarget(FIELD_TARGET_GLARE);

  const auto withAll = [&] { DrawFieldMap(&environment, nullptr, map); };
  const auto without = [&] {
    FieldFeatureMask = prepared & ~(kFeatureShadowCast | kFeatureShadowReceive | kFeatureGlare);
    FieldTargets[FIELD_TARGET_SCENE].Keep(nullptr);
    FieldTargets[FIELD_TARGET_GLARE].Keep(nullptr);
    DrawFieldMap(nullptr, nullptr, map);
    FieldTargets[FIELD_TARGET_SCENE].Keep(scene);
    FieldTargets[FIELD_TARGET_GLARE].Keep(glare);
    FieldFeatureMask = prepared;
  };
  const best_times_t frames =
      BestTimes([&] { return Finished(device, kFramesPerRound, withAll); },
                [&] { return Finished(device, kFramesPerRound, without); }, 20);
  std::printf("shadow map %s, glare %s, reflection %s, under-water %s\n", shadow ? "on" : "off",
              glare != nullptr ? "on" : "off",
              FieldTarget(FIELD_TARGET_REFLECT) != nullptr ? "on" : "off",
              FieldTarget(FIELD_TARGET_UNDER) != nullptr ? "on" : "off");
  std::printf(
      "(a) meadow frame with shadow map and glare: %.3f ms, without: %.3f ms, %.2fx "
      "(at most 8x)\n",
      frames.a * 1e3 / kFramesPerRound, frames.b * 1e3 / kFramesPerRound, frames.ratio());

  if (scene != nullptr && glare != nullptr) {
    const RECT rect{0, 0, kWidth, kHeight};
    // The scene's copy is one of the quads; a final pass would be another.
    const int glareScreens =
        static_cast<int>(GlareQuads(environment, rect, kWidth, kHeight).size()) +
        (environment.glareFinal > 0 ? 1 : 0);
    const BareFill bare(glare->width, glareScreens);
    const auto compose = [&] {
      return Finished(device, kCompositionsPerRound,
                      [&] { ComposeGlare(environment, rect, scene, glare); });
    };
    // The composition samples its screens as the textured fill does, which is the goal's
    // comparison; the plain fill is the rasterizer's ceiling, reported beside.
    for (const bool textured : {false, true}) {
      const best_times_t times = BestTimes(
          compose,
          [&] { return Finished(device, kCompositionsPerRound, [&] { bare.Draw(textured); }); },
          40);
      const double pixels = bare.Pixels() * kCompositionsPerRound / 1e6;
      std::printf(
          "(b) glare composition (%d screens): %.1f Mpixel/s, bare GL additive %s fill "
          "%.1f Mpixel/s, ratio %.2f%s\n",
          1 + glareScreens, pixels / times.a, textured ? "textured" : "plain", pixels / times.b,
          times.b / times.a, textured ? " (at least 0.85)" : ", reported");
    }
  }
  device->EndScene();
  map->Release();
  D3D_ReleaseAllObjects();
  D3D_DestroyApplication();
  return 0;
}
