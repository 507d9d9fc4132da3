// Billboards: 10,000 billboards of one texture updated, built and drawn per frame through their
// layer's manager at 1024 x 576, against the same quads drawn from prebuilt vertices in bare GL draws
// of 256 quads; both timed with glFinish. Prints billboards per second and the ratio it is judged by
// (bare time / manager time, at least 0.5 wanted).
#include <epoxy/gl.h>

#include <cstdio>
#include <vector>

#include "bench/bench_device.h"
#include "bench/best_ratio.h"
#include "bench/gl_program.h"
#include "bench/glow_texture.h"
#include "media/device/d3d_texture.h"
#include "scene/effects/billboard.h"
#include "scene/effects/billboard_vertices.h"
#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/vertex_batch.h"
#include "scene/effects/vertex_manager.h"

namespace {

constexpr int kBillboards = 10000;
constexpr int32_t kLayer = 3;
constexpr double kStep = 1.0 / 60;

// A field of billboards drifting slowly, each with its own place and colour.
void AddBillboards(D3DTexture* texture) {
  for (int i = 0; i < kBillboards; ++i) {
    BillboardSpawn s;
    s.position[0] = static_cast<float>(i % 100) * 0.2f - 10;
    s.position[1] = static_cast<float>(i / 100) * 0.12f - 6;
    s.position[2] = static_cast<float>(i % 7);
    s.halfSize[0] = s.halfSize[1] = 0.15f;
    s.color = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    auto* b = new CBillboard(s, 1e9, kLayer);
    b->positionTrack.function = DriftVec3;
    b->positionTrack.data1[1] = 0.01f;
    CVertexMgr::AddBillboard(b);
    texture->AddRef();
    b->texture = texture;
  }
}

size_t ManagerFrame(GlDevice* device) {
  UpdateEffects(kStep);
  DrawEffects(kLayer, 0xFFFFFFFF);
  device->FlushBatch();
  glFinish();
  return 1;
}

// The billboards' vertices of this moment, built once, as the bare draws' input.
std::vector<ScreenVertex> PrebuiltVertices() {
  std::vector<ScreenVertex> vertices(static_cast<size_t>(kBillboards) * 4);
  CaptureEffectView();
  size_t n = 0;
  for (CBillboard* b : g_billboardManagers[kLayer]->billboards)
    n += b->BuildVertices(reinterpret_cast<uint8_t*>(vertices.data() + n));
  vertices.resize(n);
  return vertices;
}

GLuint BareProgram() {
  const char* vertex =
      "#version 330 core\n"
      "layout(location = 0) in vec4 p; layout(location = 1) in vec4 c; layout(location = 2) in "
      "vec2 t;\n"
      "out vec4 colour; out vec2 uv;\n"
      "void main() { colour = c.bgra; uv = t;\n"
      "  gl_Position = vec4(p.x / 512.0 - 1.0, 1.0 - p.y / 288.0, p.z, 1.0); }\n";
  const char* fragment =
      "#version 330 core\nin vec4 colour; in vec2 uv; out vec4 o; uniform sampler2D s;\n"
      "void main() { o = texture(s, uv) * colour * 2.0; }\n";
  return LinkGlProgram(vertex, fragment);
}

// The prebuilt quads in a vertex buffer with the shared index list, drawn 256 quads a call.
struct BareQuads {
  GLuint program = 0, array = 0, buffer = 0, indices = 0, texture = 0;
  GLsizei quads = 0;

  explicit BareQuads(const std::vector<ScreenVertex>& vertices) {
    program = BareProgram();
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(ScreenVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, kBatchQuads * 6 * sizeof(uint16_t), QuadIndexList(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(ScreenVertex));
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(ScreenVertex, diffuse)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ScreenVertex, u)));
    for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    glBindVertexArray(0);
    std::vector<uint32_t> pixels(32 * 32, 0xFFFFFFFF);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    quads = static_cast<GLsizei>(vertices.size() / 4);
  }

  size_t Frame() const {
    glUseProgram(program);
    glBindVertexArray(array);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (GLsizei first = 0; first < quads; first += kBatchQuads) {
      const GLsizei count = std::min<GLsizei>(kBatchQuads, quads - first);
      glDrawElementsBaseVertex(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr, first * 4);
    }
    glBindVertexArray(0);
    glFinish();
    return 1;
  }
};

}  // namespace

int main() {
  GlDevice* device = OpenBenchDevice(true);
  if (device == nullptr) return 1;
  SetFrontCamera(device, D3DBLEND_INVSRCALPHA);
  D3DTexture* texture = GlowTexture();
  if (texture == nullptr) return 1;
  AddBillboards(texture);
  ManagerFrame(device);  // the managers' first step, the programs and the texture made
  ManagerFrame(device);
  const BareQuads bare(PrebuiltVertices());
  bare.Frame();
  const uint64_t before = device->GlDrawCalls();
  ManagerFrame(device);
  const uint64_t calls = device->GlDrawCalls() - before;
  const best_times_t best =
      BestTimes([&] { return ManagerFrame(device); }, [&] { return bare.Frame(); }, 60);
  std::printf(
      "10000 billboards: manager %.3f ms a frame (%.0f billboards/s, %llu GL draws), bare GL "
      "%.3f ms in %d draws; ratio %.2f (at least 0.5 wanted)\n",
      best.a * 1e3, kBillboards / best.a, static_cast<unsigned long long>(calls), best.b * 1e3,
      (bare.quads + int(kBatchQuads) - 1) / int(kBatchQuads), best.b / best.a);
  ClearAllEffects();
  texture->Release();
  D3D_DestroyApplication();
  return 0;
}
