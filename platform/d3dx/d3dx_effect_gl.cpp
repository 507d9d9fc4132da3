// Effects on the GL device: each pass a linked GL program whose uniforms are set by name; a pending
// batch of the device is drawn first, since it was meant with the values before. Pre-transformed
// vertices need the viewport, which a pass's program receives as `u_screen` (x, y, width, height)
// and `u_depthRange` (MinZ, MaxZ), as the device's own programs do.
#include "platform/d3dx/d3dx_effect_gl.h"

#include <epoxy/gl.h>

#include <map>

#include "platform/d3d9/gl/gl_device.h"
#include "platform/d3d9/gl/gl_resources.h"

namespace {

class GlEffectProgram final : public EffectProgram {
 public:
  GlEffectProgram(GlDevice* device, GLuint program) : device_(device), program_(program) {}
  // Deleted with the device's next batch of deletions, on its own context: an effect may outlive
  // the window whose context happens to be current.
  ~GlEffectProgram() override { QueueGlProgramDeletion(program_); }

  GLuint name() const { return program_; }

  void SetFloats(const std::string& name, const float* values, uint32_t count) override {
    const GLint at = Prepare(name);
    if (at < 0) return;
    GLint size = 0;
    GLenum type = 0;
    Describe(at, name, &size, &type);
    const GLsizei n = GLsizei(count);
    switch (type) {
      case GL_FLOAT_VEC2: glUniform2fv(at, std::max(1, n / 2), values); break;
      case GL_FLOAT_VEC3: glUniform3fv(at, std::max(1, n / 3), values); break;
      case GL_FLOAT_VEC4: glUniform4fv(at, std::max(1, n / 4), values); break;
      default: glUniform1fv(at, std::min(n, size), values); break;
    }
  }

  void SetInts(const std::string& name, const int32_t* values, uint32_t count) override {
    const GLint at = Prepare(name);
    if (at >= 0) glUniform1iv(at, GLsizei(count), values);
  }

  void SetMatrix(const std::string& name, const float* values) override {
    const GLint at = Prepare(name);
    if (at >= 0) glUniformMatrix4fv(at, 1, GL_FALSE, values);
  }

  void SetViewport(const D3DVIEWPORT9& viewport) {
    const float screen[4] = {float(viewport.X), float(viewport.Y), float(viewport.Width),
                             float(viewport.Height)};
    SetFloats("u_screen", screen, 4);
    const float depth[2] = {viewport.MinZ, viewport.MaxZ};
    SetFloats("u_depthRange", depth, 2);
  }

 private:
  GLint Prepare(const std::string& name) {
    device_->FlushBatch();
    glUseProgram(program_);
    const auto found = locations_.find(name);
    if (found != locations_.end()) return found->second;
    const GLint at = glGetUniformLocation(program_, name.c_str());
    locations_.emplace(name, at);
    return at;
  }

  // The declared type and array size of a uniform (a raw block is a float array).
  void Describe(GLint, const std::string& name, GLint* size, GLenum* type) {
    GLint count = 0;
    glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
      char text[128];
      GLsizei length = 0;
      glGetActiveUniform(program_, GLuint(i), sizeof text, &length, size, type, text);
      std::string active(text, size_t(length));
      if (active.ends_with("[0]")) active.resize(active.size() - 3);
      if (active == name) return;
    }
    *size = 1;
    *type = GL_FLOAT;
  }

  GlDevice* device_;
  GLuint program_;
  std::map<std::string, GLint> locations_;
};

GLuint CompileStage(GLenum stage, const std::string& source, std::string* errors) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  *errors = log;
  glDeleteShader(shader);
  return 0;
}

std::unique_ptr<EffectProgram> D3dxEffectGlCompile(IDirect3DDevice9* device,
                                                   const std::string& vertex,
                                                   const std::string& fragment,
                                                   std::string* errors) {
  auto* gl = dynamic_cast<GlDevice*>(device);
  if (gl == nullptr) return nullptr;
  if (vertex.empty() || fragment.empty()) {
    *errors = "a pass needs a vertex and a fragment program";
    return nullptr;
  }
  const GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex, errors);
  if (vs == 0) return nullptr;
  const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragment, errors);
  if (fs == 0) {
    glDeleteShader(vs);
    return nullptr;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    *errors = log;
    glDeleteProgram(program);
    return nullptr;
  }
  return std::make_unique<GlEffectProgram>(gl, program);
}

void Use(IDirect3DDevice9* device, EffectProgram* program) {
  auto* gl = dynamic_cast<GlDevice*>(device);
  if (gl == nullptr) return;
  auto* ours = static_cast<GlEffectProgram*>(program);
  gl->SetExternalProgram(ours != nullptr ? ours->name() : 0);
  if (ours == nullptr) return;
  D3DVIEWPORT9 viewport{};
  if (SUCCEEDED(gl->GetViewport(&viewport))) ours->SetViewport(viewport);
}

}  // namespace

EffectDeviceHooks GlEffectHooksFor(IDirect3DDevice9* device) {
  if (dynamic_cast<GlDevice*>(device) == nullptr) return {};
  return {D3dxEffectGlCompile, Use};
}
