// Draws: UP draws gathered into one batch while the state stays the same, buffer draws, and the GL
// state each draw needs (targets, viewport, depth, stencil, blending, program, textures).
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3d9/gl/gl_device.h"

namespace {

// Turns Direct3D draw calls into GL draws. Triangle UP draws are rewritten by AppendBatch as one
// indexed triangle list that grows until FlushBatch sends it; UP points and lines go through
// DrawDirect, and buffer draws are issued at once after a flush, so the order of draws is kept.
// Before drawing, ApplyDrawState derives targets, fixed state, program and textures from the
// device's shadowed values, and BindAttributes then describes the vertices. SampledBox and
// RecordSampling note which texels the batch reads, so BeforeImageWrite can flush only when a
// write would disturb it.
uint32_t VertexCount(D3DPRIMITIVETYPE type, uint32_t primitives) {
  // The indexed draws use the result as their index count. Four triangles need 12 entries as a
  // list and 6 as a strip or fan. An unknown type gives 0, which the draw calls refuse.
  switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    case D3DPT_LINESTRIP: return primitives + 1;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitives + 2;
    default: return 0;
  }
}

// Chooses the route of a UP draw: these three types can be rewritten as list triangles and share a
// batch, while points and lines cannot join a GL_TRIANGLES draw.
bool IsTriangles(D3DPRIMITIVETYPE type) {
  return type == D3DPT_TRIANGLELIST || type == D3DPT_TRIANGLESTRIP || type == D3DPT_TRIANGLEFAN;
}

// The default serves triangle lists. Unknown types do not get this far, as their vertex count of 0
// has already refused the draw.
GLenum GlMode(D3DPRIMITIVETYPE type) {
  switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
  }
}

// Triangle i of a strip or fan as list indices; strips keep their alternating winding.
void TriangleIndices(D3DPRIMITIVETYPE type, uint32_t i, uint32_t out[3]) {
  if (type == D3DPT_TRIANGLELIST) {
    out[0] = i * 3, out[1] = i * 3 + 1, out[2] = i * 3 + 2;
  } else if (type == D3DPT_TRIANGLEFAN) {
    // Every fan triangle starts at vertex 0: triangle 2 is 0, 3, 4.
    out[0] = 0, out[1] = i + 1, out[2] = i + 2;
  } else if ((i & 1u) == 0) {
    out[0] = i, out[1] = i + 1, out[2] = i + 2;
  } else {
    // An odd strip triangle has its first two corners exchanged, so that it faces the same way as
    // the even ones: triangle 0 is 0, 1, 2 and triangle 1 is 2, 1, 3. Without the exchange,
    // culling would drop every second triangle.
    out[0] = i + 1, out[1] = i, out[2] = i + 2;
  }
}

// D3DCMP_ALWAYS and values not listed both end in the default, which lets everything pass.
GLenum Compare(uint32_t func) {
  switch (func) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

// The two BLENDFACTOR cases read the constant that ApplyBlendAndDepth sets with glBlendColor.
// D3DBLEND_ONE and values not listed become GL_ONE.
GLenum BlendFactor(uint32_t blend) {
  switch (blend) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR: return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ONE;
  }
}

GLenum BlendOp(uint32_t op) {
  switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

// The names cross over: Direct3D's INCRSAT and DECRSAT clamp, as GL's plain GL_INCR and GL_DECR
// do, while its plain INCR and DECR wrap and need the _WRAP forms.
GLenum StencilOp(uint32_t op) {
  switch (op) {
    case D3DSTENCILOP_ZERO: return GL_ZERO;
    case D3DSTENCILOP_REPLACE: return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT: return GL_INCR;
    case D3DSTENCILOP_DECRSAT: return GL_DECR;
    case D3DSTENCILOP_INVERT: return GL_INVERT;
    case D3DSTENCILOP_INCR: return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}

GLint AddressMode(uint32_t mode) {
  switch (mode) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
  }
}

// Gives red, green, blue, alpha from 0xAARRGGBB: 0xFF336699 becomes 0.2, 0.4, 0.6, 1.0.
void Colour(D3DCOLOR colour, float out[4]) {
  out[0] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
  out[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<float>(colour & 0xFF) / 255.0f;
  out[3] = static_cast<float>(colour >> 24) / 255.0f;
}

// Row-vector product a x b.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX r{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
      r.m[i][j] = sum;
    }
  }
  return r;
}

// The inverse transpose of the upper 3x3, which carries normals; the upper 3x3 itself when singular.
void NormalMatrix(const D3DMATRIX& m, float out[9]) {
  const float a = m._11, b = m._12, c = m._13, d = m._21, e = m._22, f = m._23, g = m._31,
              h = m._32, i = m._33;
  // The nine cofactors of the 3x3. Dividing them by the determinant keeps normals perpendicular
  // under uneven scaling: a scale of 2 along x gives c11 = 1 and det = 2, so a normal's x is
  // halved.
  const float c11 = e * i - f * h, c12 = -(d * i - f * g), c13 = d * h - e * g;
  const float c21 = -(b * i - c * h), c22 = a * i - c * g, c23 = -(a * h - b * g);
  const float c31 = b * f - c * e, c32 = -(a * f - c * d), c33 = a * e - b * d;
  const float det = a * c11 + b * c12 + c * c13;
  // The threshold is tiny so that small but valid scales still invert: a uniform scale of 0.001
  // has a determinant of about 1e-9.
  if (std::fabs(det) < 1e-20f) {
    const float copy[9] = {a, b, c, d, e, f, g, h, i};
    std::memcpy(out, copy, sizeof(copy));
    return;
  }
  // (M^-1)^T is the cofactor matrix over the determinant.
  const float result[9] = {c11 / det, c12 / det, c13 / det, c21 / det, c22 / det,
                           c23 / det, c31 / det, c32 / det, c33 / det};
  std::memcpy(out, result, sizeof(result));
}

// Adds the translation row m[3] and does not divide by w, so the matrix must be affine, as a view
// matrix normally is.
void TransformPoint(const D3DVECTOR& p, const D3DMATRIX& m, float out[3]) {
  for (int j = 0; j < 3; ++j)
    out[j] = p.x * m.m[0][j] + p.y * m.m[1][j] + p.z * m.m[2][j] + m.m[3][j];
}

// Leaves out the translation row, since a direction has no position, and normalises the result. A
// zero direction stays zero instead of being divided by its length.
void TransformDirection(const D3DVECTOR& d, const D3DMATRIX& m, float out[3]) {
  for (int j = 0; j < 3; ++j) out[j] = d.x * m.m[0][j] + d.y * m.m[1][j] + d.z * m.m[2][j];
  const float length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
  if (length > 0.0f) {
    for (int j = 0; j < 3; ++j) out[j] /= length;
  }
}

}  // namespace

// A declaration takes precedence over an FVF. The pointer refers to the device's own state, so it
// must not be kept past a change of either.
const VertexLayout* GlDevice::CurrentLayout() const {
  if (declaration_ != nullptr) return &declaration_->Layout();
  return fvf_ != 0 ? &fvfLayout_ : nullptr;
}

// Gathers the states that select a generated program; colours, matrices and other plain values
// travel as uniforms instead. States that have no effect are left at the key's defaults, such as
// the fog modes with fog off, so that they do not lead to separate programs.
FixedFunctionKey GlDevice::MakeKey(const VertexLayout& layout) const {
  FixedFunctionKey key;
  key.pretransformed = layout.pretransformed ? 1 : 0;
  key.hasNormal = layout.Has(kSlotNormal) ? 1 : 0;
  key.hasDiffuse = layout.Has(kSlotDiffuse) ? 1 : 0;
  key.hasSpecular = layout.Has(kSlotSpecular) ? 1 : 0;
  for (uint32_t set = 0; set < 8; ++set) {
    key.texComponents[set] =
        static_cast<uint8_t>(layout.Components(static_cast<VertexSlot>(kSlotTexCoord0 + set)));
  }
  // Pretransformed vertices are not lit, whatever the lighting state says.
  key.lighting = states_.Render(D3DRS_LIGHTING) != 0 && !layout.pretransformed ? 1 : 0;
  if (key.lighting != 0) {
    uint32_t count = 0;
    for (const auto& entry : lightEnabled_) {
      // ApplyFixedUniforms walks the same ordered map with the same test, so position n here and
      // slot n of its light arrays mean the same light; the two loops must stay alike. Enabled
      // lights beyond kMaxLights are passed over. An enabled index needs an entry in lights_,
      // because at() throws without one.
      if (!entry.second || count == kMaxLights) continue;
      key.lightTypes[count++] = static_cast<uint8_t>(lights_.at(entry.first).Type);
    }
    key.localViewer = states_.Render(D3DRS_LOCALVIEWER) != 0 ? 1 : 0;
    key.normalizeNormals = states_.Render(D3DRS_NORMALIZENORMALS) != 0 ? 1 : 0;
    key.colorVertex = states_.Render(D3DRS_COLORVERTEX) != 0 ? 1 : 0;
    key.diffuseSource = static_cast<uint8_t>(states_.Render(D3DRS_DIFFUSEMATERIALSOURCE));
    key.specularSource = static_cast<uint8_t>(states_.Render(D3DRS_SPECULARMATERIALSOURCE));
    key.ambientSource = static_cast<uint8_t>(states_.Render(D3DRS_AMBIENTMATERIALSOURCE));
    key.emissiveSource = static_cast<uint8_t>(states_.Render(D3DRS_EMISSIVEMATERIALSOURCE));
  }
  key.specularEnable = states_.Render(D3DRS_SPECULARENABLE) != 0 ? 1 : 0;
  key.fogEnable = states_.Render(D3DRS_FOGENABLE) != 0 ? 1 : 0;
  if (key.fogEnable != 0) {
    key.fogVertexMode = static_cast<uint8_t>(states_.Render(D3DRS_FOGVERTEXMODE));
    key.fogTableMode = static_cast<uint8_t>(states_.Render(D3DRS_FOGTABLEMODE));
    key.rangeFog = states_.Render(D3DRS_RANGEFOGENABLE) != 0 ? 1 : 0;
  }
  for (uint32_t s = 0; s < kFixedStages; ++s) {
    FixedFunctionKey::Stage& stage = key.stages[s];
    stage.colorOp = static_cast<uint8_t>(states_.Stage(s, D3DTSS_COLOROP));
    // The first disabled stage ends the texture cascade, so the stages after it are not read and
    // keep the key's defaults.
    if (stage.colorOp == D3DTOP_DISABLE) break;
    stage.colorArg1 = static_cast<uint8_t>(states_.Stage(s, D3DTSS_COLORARG1));
    stage.colorArg2 = static_cast<uint8_t>(states_.Stage(s, D3DTSS_COLORARG2));
    stage.alphaOp = static_cast<uint8_t>(states_.Stage(s, D3DTSS_ALPHAOP));
    stage.alphaArg1 = static_cast<uint8_t>(states_.Stage(s, D3DTSS_ALPHAARG1));
    stage.alphaArg2 = static_cast<uint8_t>(states_.Stage(s, D3DTSS_ALPHAARG2));
    stage.texCoordIndex = static_cast<uint8_t>(states_.Stage(s, D3DTSS_TEXCOORDINDEX) & 0xFFFF);
    // The count takes the low three bits. D3DTTFF_PROJECTED is 256 and would be lost in a byte, so
    // it is moved to 0x80: a count of 3 with projection, 259, is stored as 0x83.
    const uint32_t flags = states_.Stage(s, D3DTSS_TEXTURETRANSFORMFLAGS);
    stage.transformFlags =
        static_cast<uint8_t>((flags & 7u) | ((flags & D3DTTFF_PROJECTED) != 0 ? 0x80 : 0));
    stage.textured = textures_[s] != nullptr ? 1 : 0;
    // Without a texture, selecting the texture selects the other argument: untextured geometry keeps
    // its vertex colour and alpha under the default stage states.
    if (stage.textured == 0) {
      // The mask strips modifiers such as complement, so a modified texture argument is still
      // recognised as the texture.
      if (stage.colorOp == D3DTOP_SELECTARG1 &&
          (stage.colorArg1 & D3DTA_SELECTMASK) == D3DTA_TEXTURE) {
        stage.colorOp = D3DTOP_SELECTARG2;
      }
      if (stage.alphaOp == D3DTOP_SELECTARG1 &&
          (stage.alphaArg1 & D3DTA_SELECTMASK) == D3DTA_TEXTURE) {
        stage.alphaOp = D3DTOP_SELECTARG2;
      }
    }
  }
  // An alphaFunc of 0 means the test is off. The comparison functions run from 1 to 8, and the
  // clamp keeps a stored 0 from being taken for off while the test is on.
  if (states_.Render(D3DRS_ALPHATESTENABLE) != 0) {
    key.alphaFunc =
        static_cast<uint8_t>(std::clamp<uint32_t>(states_.Render(D3DRS_ALPHAFUNC), 1, 8));
  }
  // Only the bit of plane 0 counts here, and pretransformed vertices are not clipped by it.
  key.clipPlane =
      (states_.Render(D3DRS_CLIPPLANEENABLE) & 1u) != 0 && !layout.pretransformed ? 1 : 0;
  return key;
}

void GlDevice::BindTargets() {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  // The framebuffer is bound on each call because other work may have bound another; its
  // attachments are kept with it and are renewed only after a target has changed.
  if (!targetsDirty_) return;
  const auto& colour = renderTarget_->Storage();
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour->GlName(),
                         static_cast<GLint>(renderTarget_->Level()));
  // Empties the depth and the stencil point together. Otherwise, going from a format with stencil
  // to one without would leave the old surface's stencil attached.
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
  if (depthStencil_ != nullptr) {
    const auto& depth = depthStencil_->Storage();
    const GLenum attachment =
        depth->format->stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, depth->GlName(), 0);
  }
  targetsDirty_ = false;
}

// Marks the texture as newer than the processor's bytes, so that a later read fetches from GL. The
// levels must match those BindTargets attaches: the render target's own level, and level 0 for
// depth.
void GlDevice::MarkTargetsDrawn() {
  renderTarget_->Storage()->levels[renderTarget_->Level()].gpuNewer = true;
  if (depthStencil_ != nullptr) depthStencil_->Storage()->levels[0].gpuNewer = true;
}

void GlDevice::ApplyBlendAndDepth() {
  const bool hasDepth = depthStencil_ != nullptr;
  const bool hasStencil = hasDepth && depthStencil_->Storage()->format->stencil;
  // GL writes no depth while the depth test is off, so the other branch need not set the depth
  // mask.
  if (hasDepth && states_.Render(D3DRS_ZENABLE) != D3DZB_FALSE) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(Compare(states_.Render(D3DRS_ZFUNC)));
    glDepthMask(states_.Render(D3DRS_ZWRITEENABLE) != 0 ? GL_TRUE : GL_FALSE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  if (hasStencil && states_.Render(D3DRS_STENCILENABLE) != 0) {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(Compare(states_.Render(D3DRS_STENCILFUNC)),
                  static_cast<GLint>(states_.Render(D3DRS_STENCILREF)),
                  states_.Render(D3DRS_STENCILMASK));
    // GL's order is stencil fail, depth fail, then pass.
    glStencilOp(StencilOp(states_.Render(D3DRS_STENCILFAIL)),
                StencilOp(states_.Render(D3DRS_STENCILZFAIL)),
                StencilOp(states_.Render(D3DRS_STENCILPASS)));
    glStencilMask(states_.Render(D3DRS_STENCILWRITEMASK));
  } else {
    glDisable(GL_STENCIL_TEST);
  }
  if (states_.Render(D3DRS_ALPHABLENDENABLE) != 0) {
    glEnable(GL_BLEND);
    const GLenum source = BlendFactor(states_.Render(D3DRS_SRCBLEND));
    const GLenum destination = BlendFactor(states_.Render(D3DRS_DESTBLEND));
    if (states_.Render(D3DRS_SEPARATEALPHABLENDENABLE) != 0) {
      glBlendFuncSeparate(source, destination, BlendFactor(states_.Render(D3DRS_SRCBLENDALPHA)),
                          BlendFactor(states_.Render(D3DRS_DESTBLENDALPHA)));
      glBlendEquationSeparate(BlendOp(states_.Render(D3DRS_BLENDOP)),
                              BlendOp(states_.Render(D3DRS_BLENDOPALPHA)));
    } else {
      // These calls set colour and alpha alike, so they also undo separate alpha values left by an
      // earlier draw.
      glBlendFunc(source, destination);
      glBlendEquation(BlendOp(states_.Render(D3DRS_BLENDOP)));
    }
    float factor[4];
    Colour(states_.Render(D3DRS_BLENDFACTOR), factor);
    glBlendColor(factor[0], factor[1], factor[2], factor[3]);
  } else {
    glDisable(GL_BLEND);
  }
  const uint32_t mask = states_.Render(D3DRS_COLORWRITEENABLE);
  // The bits are red 1, green 2, blue 4 and alpha 8, so a mask of 7 leaves the target's alpha as
  // it was.
  glColorMask((mask & 1u) != 0, (mask & 2u) != 0, (mask & 4u) != 0, (mask & 8u) != 0);
  // The device's culling names the winding that is dropped, as seen on the top-down target.
  switch (states_.Render(D3DRS_CULLMODE)) {
    case D3DCULL_CW:
      glEnable(GL_CULL_FACE);
      glFrontFace(GL_CCW);
      break;
    case D3DCULL_CCW:
      glEnable(GL_CULL_FACE);
      glFrontFace(GL_CW);
      break;
    default: glDisable(GL_CULL_FACE); break;
  }
  glCullFace(GL_BACK);
  // Direct3D passes these floats as the bits of a 32-bit state value, so they are read through
  // RenderFloat and not converted as integers.
  const float bias = states_.RenderFloat(D3DRS_DEPTHBIAS);
  const float slope = states_.RenderFloat(D3DRS_SLOPESCALEDEPTHBIAS);
  if (bias != 0.0f || slope != 0.0f) {
    const bool deep = hasDepth && depthStencil_->Storage()->format->blockBytes >= 4;
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The bias is a fraction of the depth range, while GL counts units of about the smallest depth
    // step. The factor is 2^24 for depth formats of four bytes or more and 2^16 below: a bias of
    // 0.001 becomes about 16777 units or about 66.
    glPolygonOffset(slope, bias * (deep ? 16777216.0f : 65536.0f));
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  const uint32_t fill = states_.Render(D3DRS_FILLMODE);
  glPolygonMode(GL_FRONT_AND_BACK, fill == D3DFILL_POINT       ? GL_POINT
                                   : fill == D3DFILL_WIREFRAME ? GL_LINE
                                                               : GL_FILL);
}

// Uploads all the values a generated program may read, on each draw. glUniform calls act on the
// program in use, so ApplyDrawState must call glUseProgram first.
void GlDevice::ApplyFixedUniforms(const FixedProgram& p) {
  const D3DMATRIX& world = transforms_[D3DTS_WORLD];
  const D3DMATRIX& view = transforms_[D3DTS_VIEW];
  const D3DMATRIX worldView = Multiply(world, view);
  // D3D's matrices are rows of row vectors; GL reads the same memory as columns, so M * v in the
  // shader is v x M here.
  glUniformMatrix4fv(p.worldView, 1, GL_FALSE, &worldView.m[0][0]);
  glUniformMatrix4fv(p.projection, 1, GL_FALSE, &transforms_[D3DTS_PROJECTION].m[0][0]);
  glUniformMatrix4fv(p.world, 1, GL_FALSE, &world.m[0][0]);
  float normal[9];
  NormalMatrix(worldView, normal);
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, normal);
  glUniform4f(p.screen, static_cast<float>(viewport_.X), static_cast<float>(viewport_.Y),
              static_cast<float>(viewport_.Width), static_cast<float>(viewport_.Height));
  // Clamped in the same way as the glDepthRange call in ApplyDrawState, so that the program and GL
  // agree on the range.
  glUniform2f(p.depthRange, std::clamp(viewport_.MinZ, 0.0f, 1.0f),
              std::clamp(viewport_.MaxZ, 0.0f, 1.0f));
  glUniform4fv(p.materialDiffuse, 1, &material_.Diffuse.r);
  glUniform4fv(p.materialAmbient, 1, &material_.Ambient.r);
  glUniform4fv(p.materialSpecular, 1, &material_.Specular.r);
  glUniform4fv(p.materialEmissive, 1, &material_.Emissive.r);
  glUniform1f(p.materialPower, material_.Power);
  float colour[4];
  Colour(states_.Render(D3DRS_AMBIENT), colour);
  glUniform4fv(p.ambient, 1, colour);
  // The arrays start as zeros and are uploaded at full length, so slots without a light carry
  // zeros and not the lights of an earlier draw.
  float diffuse[kMaxLights][4] = {}, specular[kMaxLights][4] = {}, ambient[kMaxLights][4] = {};
  float position[kMaxLights][3] = {}, direction[kMaxLights][3] = {};
  float attenuation[kMaxLights][4] = {}, spot[kMaxLights][4] = {};
  uint32_t count = 0;
  for (const auto& entry : lightEnabled_) {
    if (!entry.second || count == kMaxLights) continue;
    const D3DLIGHT9& light = lights_.at(entry.first);
    std::memcpy(diffuse[count], &light.Diffuse, sizeof(diffuse[count]));
    std::memcpy(specular[count], &light.Specular, sizeof(specular[count]));
    std::memcpy(ambient[count], &light.Ambient, sizeof(ambient[count]));
    // Lights are given in world space. The view matrix alone takes them to the space into which
    // worldView takes the vertices.
    TransformPoint(light.Position, view, position[count]);
    TransformDirection(light.Direction, view, direction[count]);
    // A directional light has no range in Direct3D, so whatever its Range field holds is replaced
    // by a practically endless one.
    const float range = light.Type == D3DLIGHT_DIRECTIONAL ? 1e30f : light.Range;
    const float values[4] = {light.Attenuation0, light.Attenuation1, light.Attenuation2, range};
    std::memcpy(attenuation[count], values, sizeof(values));
    // Theta and Phi are full cone angles, so half of each is used. Their cosines can be compared
    // with a dot product directly: a Phi of 60 degrees gives cos 30, about 0.866.
    const float cone[4] = {std::cos(light.Theta * 0.5f), std::cos(light.Phi * 0.5f), light.Falloff,
                           0.0f};
    std::memcpy(spot[count], cone, sizeof(cone));
    ++count;
  }
  const auto n = static_cast<GLsizei>(kMaxLights);
  glUniform4fv(p.lightDiffuse, n, &diffuse[0][0]);
  glUniform4fv(p.lightSpecular, n, &specular[0][0]);
  glUniform4fv(p.lightAmbient, n, &ambient[0][0]);
  glUniform3fv(p.lightPosition, n, &position[0][0]);
  glUniform3fv(p.lightDirection, n, &direction[0][0]);
  glUniform4fv(p.lightAttenuation, n, &attenuation[0][0]);
  glUniform4fv(p.lightSpot, n, &spot[0][0]);
  Colour(states_.Render(D3DRS_FOGCOLOR), colour);
  glUniform4fv(p.fogColor, 1, colour);
  glUniform4f(p.fogParams, states_.RenderFloat(D3DRS_FOGSTART), states_.RenderFloat(D3DRS_FOGEND),
              states_.RenderFloat(D3DRS_FOGDENSITY), 0.0f);
  Colour(states_.Render(D3DRS_TEXTUREFACTOR), colour);
  glUniform4fv(p.textureFactor, 1, colour);
  glUniform1i(p.alphaRef, static_cast<GLint>(states_.Render(D3DRS_ALPHAREF)));
  for (uint32_t s = 0; s < kFixedStages; ++s) {
    glUniformMatrix4fv(p.textureMatrix[s], 1, GL_FALSE, &transforms_[D3DTS_TEXTURE0 + s].m[0][0]);
  }
  glUniform4fv(p.clipPlane, 1, clipPlanes_[0]);
}

// Clip plane 0 is kept in world space. The generated programs clip with it as it is; an effect's
// program that declares `u_clipPlane` receives it in view space (it has world-view, no world
// matrix) and clips with it; any other program does not clip. With the plane off, such a program
// gets a plane that keeps everything: a driver may keep clipping with what the program writes.
void GlDevice::ApplyClipPlane(const FixedFunctionKey& key) {
  const bool clipping = key.clipPlane != 0 && (externalProgram_ == 0 || external_.clipPlane >= 0);
  if (clipping) {
    glEnable(GL_CLIP_DISTANCE0);
  } else {
    glDisable(GL_CLIP_DISTANCE0);
  }
  if (externalProgram_ == 0 || external_.clipPlane < 0) return;
  // This plane gives a point with w = 1 a distance of 1, so nothing is cut unless the real plane
  // replaces it.
  float inView[4] = {0, 0, 0, 1};
  if (clipping) ViewSpaceClipPlane(inView);
  glUniform4fv(external_.clipPlane, 1, inView);
}

// In Direct3D the projection, the fog blend and the alpha test stay the device's around a
// program; here the program does them, with the device's values: the projection transform, the
// fog colour, the alpha test as (function, reference), function 0 when the test is off, and the
// fixed-function stages that would combine a texture (a bit per stage).
void GlDevice::ApplyExternalUniforms(const FixedFunctionKey& key) {
  // A location below 0 means that the program does not declare the uniform, and its value is then
  // not worked out.
  if (external_.projection >= 0)
    glUniformMatrix4fv(external_.projection, 1, GL_FALSE, &transforms_[D3DTS_PROJECTION].m[0][0]);
  if (external_.fogColor >= 0) {
    float colour[4];
    Colour(states_.Render(D3DRS_FOGCOLOR), colour);
    glUniform4fv(external_.fogColor, 1, colour);
  }
  if (external_.alphaTest >= 0)
    glUniform2i(external_.alphaTest, key.alphaFunc,
                static_cast<GLint>(states_.Render(D3DRS_ALPHAREF)));
  if (external_.fixedStages >= 0) {
    GLint combining = 0;
    for (uint32_t s = 0; s < kFixedStages; ++s)
      if (textures_[s] != nullptr && states_.Stage(s, D3DTSS_COLOROP) != D3DTOP_DISABLE)
        combining |= 1 << s;
    glUniform1i(external_.fixedStages, combining);
  }
}

// A view-space point x_v is x_w V, so the world plane p seen from there is V^-1 p.
void GlDevice::ViewSpaceClipPlane(float plane[4]) const {
  D3DXMATRIX inverseView;
  const auto* view = reinterpret_cast<const D3DXMATRIX*>(&transforms_[D3DTS_VIEW]);
  // A singular view matrix has no inverse, and the function returns null. The identity then passes
  // the world plane on unchanged.
  if (D3DXMatrixInverse(&inverseView, nullptr, view) == nullptr) D3DXMatrixIdentity(&inverseView);
  for (int j = 0; j < 4; ++j) {
    plane[j] = 0;
    for (int i = 0; i < 4; ++i) plane[j] += inverseView.m[j][i] * clipPlanes_[0][i];
  }
}

// BindStage and RecordSampling both take their limit from here. If they differed, the batch could
// read a texture that BeforeImageWrite knows nothing of.
uint32_t GlDevice::SampledStages() const {
  return externalProgram_ != 0 ? kTextureStages : kFixedStages;
}

// The stage's texture with its sampler states; a stage without a texture, or one the program does
// not sample, is left unbound.
void GlDevice::BindStage(uint32_t s) {
  glActiveTexture(GL_TEXTURE0 + s);
  auto* texture = s < SampledStages() ? static_cast<GlTexture*>(textures_[s]) : nullptr;
  if (texture == nullptr) {
    glBindTexture(GL_TEXTURE_2D, 0);
    return;
  }
  // A texture with a single level has no mip levels to choose between, so its mip filter state is
  // disregarded.
  const uint32_t mip =
      texture->GetLevelCount() > 1 ? states_.Sampler(s, D3DSAMP_MIPFILTER) : D3DTEXF_NONE;
  if (mip != D3DTEXF_NONE) texture->Storage()->MakeLevels();
  glBindTexture(GL_TEXTURE_2D, texture->Storage()->GlName());
  const GLuint sampler = samplers_[s];
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S,
                      AddressMode(states_.Sampler(s, D3DSAMP_ADDRESSU)));
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T,
                      AddressMode(states_.Sampler(s, D3DSAMP_ADDRESSV)));
  float border[4];
  Colour(states_.Sampler(s, D3DSAMP_BORDERCOLOR), border);
  glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
  const bool magLinear = states_.Sampler(s, D3DSAMP_MAGFILTER) >= D3DTEXF_LINEAR;
  const bool minLinear = states_.Sampler(s, D3DSAMP_MINFILTER) >= D3DTEXF_LINEAR;
  // GL joins the minifying and the mip filter in one value. A linear minifying filter with point
  // mip filtering gives GL_LINEAR_MIPMAP_NEAREST; without a mip filter it stays GL_LINEAR.
  GLint minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
  if (mip == D3DTEXF_POINT)
    minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  if (mip >= D3DTEXF_LINEAR)
    minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
  // The parameter comes from an extension, so it is touched only when the context reports more
  // than 1. The amount is written even when it is 1, because the sampler object would keep the
  // value of an earlier draw.
  if (context_->Limits().maxAnisotropy > 1) {
    const bool anisotropic = states_.Sampler(s, D3DSAMP_MINFILTER) == D3DTEXF_ANISOTROPIC ||
                             states_.Sampler(s, D3DSAMP_MAGFILTER) == D3DTEXF_ANISOTROPIC;
    const uint32_t amount = anisotropic
                                ? std::clamp<uint32_t>(states_.Sampler(s, D3DSAMP_MAXANISOTROPY), 1,
                                                       context_->Limits().maxAnisotropy)
                                : 1;
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(amount));
  }
  // A bound sampler object overrides the texture's own parameters, so two stages can sample the
  // same texture with different settings.
  glBindSampler(s, sampler);
}

// Sets the GL state for one draw from the device's current values; the context must be current
// already. On false the caller must not draw, since no program matches the layout and states.
bool GlDevice::ApplyDrawState(const VertexLayout& layout) {
  BindTargets();
  glViewport(static_cast<GLint>(viewport_.X), static_cast<GLint>(viewport_.Y),
             static_cast<GLsizei>(viewport_.Width), static_cast<GLsizei>(viewport_.Height));
  glDepthRange(std::clamp(viewport_.MinZ, 0.0f, 1.0f), std::clamp(viewport_.MaxZ, 0.0f, 1.0f));
  if (states_.Render(D3DRS_SCISSORTESTENABLE) != 0) {
    glEnable(GL_SCISSOR_TEST);
    // An inverted scissor rectangle becomes one of size zero, which draws nothing. A negative size
    // would be an error and leave the old box in place.
    glScissor(scissor_.left, scissor_.top, std::max(0, scissor_.right - scissor_.left),
              std::max(0, scissor_.bottom - scissor_.top));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  ApplyBlendAndDepth();
  const FixedFunctionKey key = MakeKey(layout);
  if (externalProgram_ != 0) {
    glUseProgram(externalProgram_);
    ApplyExternalUniforms(key);
  } else {
    const FixedProgram* program = programs_.Get(key);
    if (program == nullptr) return false;
    glUseProgram(program->program);
    ApplyFixedUniforms(*program);
  }
  // Comes after glUseProgram, because it may write a uniform of the program in use.
  ApplyClipPlane(key);
  for (uint32_t s = 0; s < kTextureStages; ++s) BindStage(s);
  // BindStage leaves its own unit active, so unit 0 is selected again for code that binds textures
  // without choosing one.
  glActiveTexture(GL_TEXTURE0);
  return true;
}

// Attribute pointers of the layout; base is an offset into the bound array buffer.
void GlDevice::BindAttributes(const VertexLayout& layout, uint32_t stride, const uint8_t* base) {
  // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER, so the caller binds that
  // first. The index buffer binding belongs to the vertex array, so the caller must bind it after
  // this call.
  glBindVertexArray(vertexArray_);
  // Slots that an earlier layout enabled would otherwise go on reading through their old pointers.
  for (GLuint slot = 0; slot < kSlotCount; ++slot) glDisableVertexAttribArray(slot);
  for (const VertexAttribute& attribute : layout.attributes) {
    const uint8_t* at = base + attribute.offset;
    const GLuint slot = attribute.slot;
    glEnableVertexAttribArray(slot);
    const auto s = static_cast<GLsizei>(stride);
    switch (attribute.type) {
      case D3DDECLTYPE_D3DCOLOR:
        // A D3DCOLOR lies in memory as blue, green, red, alpha. GL_BGRA puts the channels in
        // order, and it is only allowed with normalised values.
        glVertexAttribPointer(slot, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, s, at);
        break;
      case D3DDECLTYPE_UBYTE4:
        glVertexAttribPointer(slot, 4, GL_UNSIGNED_BYTE, GL_FALSE, s, at);
        break;
      case D3DDECLTYPE_UBYTE4N:
        glVertexAttribPointer(slot, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, at);
        break;
      case D3DDECLTYPE_SHORT2: glVertexAttribPointer(slot, 2, GL_SHORT, GL_FALSE, s, at); break;
      case D3DDECLTYPE_SHORT4: glVertexAttribPointer(slot, 4, GL_SHORT, GL_FALSE, s, at); break;
      case D3DDECLTYPE_SHORT2N: glVertexAttribPointer(slot, 2, GL_SHORT, GL_TRUE, s, at); break;
      case D3DDECLTYPE_SHORT4N: glVertexAttribPointer(slot, 4, GL_SHORT, GL_TRUE, s, at); break;
      case D3DDECLTYPE_USHORT2N:
        glVertexAttribPointer(slot, 2, GL_UNSIGNED_SHORT, GL_TRUE, s, at);
        break;
      case D3DDECLTYPE_USHORT4N:
        glVertexAttribPointer(slot, 4, GL_UNSIGNED_SHORT, GL_TRUE, s, at);
        break;
      case D3DDECLTYPE_FLOAT16_2:
        glVertexAttribPointer(slot, 2, GL_HALF_FLOAT, GL_FALSE, s, at);
        break;
      case D3DDECLTYPE_FLOAT16_4:
        glVertexAttribPointer(slot, 4, GL_HALF_FLOAT, GL_FALSE, s, at);
        break;
      default:
        // FLOAT1 to FLOAT4 arrive here and differ only in their number of components.
        glVertexAttribPointer(slot, static_cast<GLint>(DeclTypeComponents(attribute.type)),
                              GL_FLOAT, GL_FALSE, s, at);
        break;
    }
  }
}

// Draws the gathered triangles with one call and leaves the batch empty, even when no program
// could be made and nothing was drawn.
void GlDevice::FlushBatch() {
  if (batchIndices_.empty()) return;
  std::vector<uint32_t> indices;
  // The indices are taken out before any other work. batchIndices_ then reads as empty, so a
  // FlushBatch or BeforeImageWrite reached while drawing returns at once and does not send the
  // batch again.
  indices.swap(batchIndices_);
  context_->MakeCurrent();
  // The batch is drawn with the values it was gathered under, the newer ones put back after.
  const bool changedSince = !batchStates_.Empty();
  // Exchanges the logged values with the current ones, and the same call after the draw exchanges
  // them back. Only states, transforms and textures are covered; anything else the draw reads,
  // such as the viewport or the targets, must not change while a batch is pending.
  if (changedSince) batchStates_.Swap(states_, transforms_, textures_.data());
  if (ApplyDrawState(batchLayout_)) {
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchVertices_.size()),
                 batchVertices_.data(), GL_STREAM_DRAW);
    BindAttributes(batchLayout_, batchStride_, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++glDrawCalls_;
    MarkTargetsDrawn();
  }
  if (changedSince) batchStates_.Swap(states_, transforms_, textures_.data());
  batchStates_.Clear();
  batchVertices_.clear();
  batchVertexCount_ = 0;
  indices.clear();
  // Hands the emptied vector back so that the next batch reuses its memory.
  batchIndices_.swap(indices);
  for (BatchSampling& sampling : batchSampling_) {
    sampling.storage = nullptr;
    sampling.whole = false;
    sampling.filtered = false;
    sampling.boxes.clear();
  }
}

// The box of a stage's texture coordinates over the vertices; false when the stage does not read
// plain coordinates in 0..1 straight from the vertices (a program of an effect, generated or
// transformed coordinates, wrapping), so that all of the texture counts as sampled.
bool GlDevice::SampledBox(uint32_t stage, const uint8_t* vertices, uint32_t vertexCount,
                          uint32_t stride, std::array<float, 4>* box) const {
  // The decision rests on the device's current states, which are the batch's own here, as
  // AppendBatch flushes first if any have changed.
  if (externalProgram_ != 0 ||
      states_.Stage(stage, D3DTSS_TEXTURETRANSFORMFLAGS) != D3DTTFF_DISABLE)
    return false;
  const uint32_t index = states_.Stage(stage, D3DTSS_TEXCOORDINDEX);
  // Generated coordinates are flagged in the upper bits of this state, so their values are 8 or
  // more and fail along with sets that do not exist.
  if (index >= 8) return false;
  const VertexAttribute* coordinates = nullptr;
  for (const VertexAttribute& attribute : batchLayout_.attributes) {
    if (attribute.slot == kSlotTexCoord0 + index) coordinates = &attribute;
  }
  // The box is read as two floats, so only FLOAT2 to FLOAT4 from stream 0 qualify, and the 8 bytes
  // must lie within the stride.
  if (coordinates == nullptr || coordinates->stream != 0 ||
      coordinates->type > D3DDECLTYPE_FLOAT4 || coordinates->type == D3DDECLTYPE_FLOAT1 ||
      coordinates->offset + 8u > stride) {
    return false;
  }
  // Starting from an inverted box makes the first vertex set both ends. Interpolated coordinates
  // stay between those of the corners, so the box over the vertices holds for the pixels between
  // them.
  float low[2] = {1, 1}, high[2] = {0, 0};
  for (uint32_t v = 0; v < vertexCount; ++v) {
    float uv[2];
    std::memcpy(uv, vertices + static_cast<size_t>(v) * stride + coordinates->offset, sizeof(uv));
    for (int axis = 0; axis < 2; ++axis) {
      // Written as a negation so that NaN, which fails every comparison, is rejected too.
      if (!(uv[axis] >= 0.0f && uv[axis] <= 1.0f)) return false;
      low[axis] = std::min(low[axis], uv[axis]);
      high[axis] = std::max(high[axis], uv[axis]);
    }
  }
  *box = {low[0], low[1], high[0], high[1]};
  return true;
}

// Adds one draw's sampling to the record of the batch. It relies on batchLayout_, so AppendBatch
// sets the layout of a new batch before calling it.
void GlDevice::RecordSampling(const uint8_t* vertices, uint32_t vertexCount, uint32_t stride) {
  // A batch this long is judged by the union of its boxes rather than box by box.
  constexpr size_t kMostBoxes = 1024;
  for (uint32_t s = 0; s < kTextureStages; ++s) {
    BatchSampling& sampling = batchSampling_[s];
    auto* texture = s < SampledStages() ? static_cast<GlTexture*>(textures_[s]) : nullptr;
    sampling.storage = texture != nullptr ? texture->Storage().get() : nullptr;
    // Once a stage counts as sampled whole, no box could add anything.
    if (sampling.storage == nullptr || sampling.whole) continue;
    // The flag stays set for the rest of the batch: a single filtered draw widens the reach of all
    // the stage's boxes. That can cause a needless flush but not a missed one.
    sampling.filtered = sampling.filtered ||
                        states_.Sampler(s, D3DSAMP_MINFILTER) != D3DTEXF_POINT ||
                        states_.Sampler(s, D3DSAMP_MAGFILTER) != D3DTEXF_POINT ||
                        (sampling.storage->levels.size() > 1 &&
                         states_.Sampler(s, D3DSAMP_MIPFILTER) != D3DTEXF_NONE);
    std::array<float, 4> box{};
    if (!SampledBox(s, vertices, vertexCount, stride, &box)) {
      sampling.whole = true;
      sampling.boxes.clear();
      continue;
    }
    // At 1024 boxes they are folded into their union, and the new box becomes the second entry.
    // This bounds the work in BatchSamples; the larger union can only lead to extra flushes.
    if (sampling.boxes.size() >= kMostBoxes) {
      std::array<float, 4>& all = sampling.boxes.front();
      for (const auto& b : sampling.boxes)
        all = {std::min(all[0], b[0]), std::min(all[1], b[1]), std::max(all[2], b[2]),
               std::max(all[3], b[3])};
      sampling.boxes.resize(1);
    }
    sampling.boxes.push_back(box);
  }
}

// Whether the pending batch may read texels of the area through the stage. Filtering reaches one
// texel beyond the coordinates (a box near an edge may wrap to the other side); point sampling
// reads only the texels the box covers.
bool GlDevice::BatchSamples(uint32_t stage, const ImageStorage& storage, uint32_t level,
                            const RECT* area) const {
  const BatchSampling& sampling = batchSampling_[stage];
  if (sampling.storage != &storage) return false;
  // Without an area or a known level there is nothing to compare, so the answer is the cautious
  // one.
  if (sampling.whole || area == nullptr || level >= storage.levels.size()) return true;
  const float width = static_cast<float>(storage.levels[level].width);
  const float height = static_cast<float>(storage.levels[level].height);
  const float reach = sampling.filtered ? 1.0f : 0.0f;
  const float written[4] = {static_cast<float>(area->left), static_cast<float>(area->top),
                            static_cast<float>(area->right), static_cast<float>(area->bottom)};
  const float size[2] = {width, height};
  for (const auto& box : sampling.boxes) {
    bool overlaps = true;
    for (int axis = 0; axis < 2 && overlaps; ++axis) {
      // On a level 64 texels wide, a filtered box from 0.25 to 0.5 covers 15 to 33, so a write
      // from 33 to 40 does not touch it. A filtered box that starts at 0 would reach -1, so it
      // takes the whole axis.
      float low = box[axis] * size[axis] - reach, high = box[axis + 2] * size[axis] + reach;
      if (low < 0 || high > size[axis]) low = 0, high = size[axis];
      overlaps = written[axis] < high && low < written[axis + 2];
    }
    if (overlaps) return true;
  }
  return false;
}

// Only the device's own thread can send the batch; a write from another thread is not ordered
// with this thread's draws anyway, and must not even look at the batch the device thread fills.
void GlDevice::BeforeImageWrite(const ImageStorage& storage, uint32_t level, const RECT* area) {
  // The thread is compared first so that another thread returns before it reads batchIndices_.
  if (std::this_thread::get_id() != thread_ || batchIndices_.empty()) return;
  // A lock of the surface the batch draws into must see those draws.
  if ((renderTarget_ != nullptr && &storage == renderTarget_->Storage().get()) ||
      (depthStencil_ != nullptr && &storage == depthStencil_->Storage().get())) {
    FlushBatch();
    return;
  }
  for (uint32_t s = 0; s < kTextureStages; ++s) {
    if (!BatchSamples(s, storage, level, area)) continue;
    // One flush sends everything pending, so the remaining stages need no check.
    FlushBatch();
    return;
  }
}

// Adds a draw to the batch as list triangles. The caller must have checked that a layout is set,
// because CurrentLayout() is dereferenced without a test. The vertices are copied, since a UP
// draw's memory belongs to the caller again after the return.
void GlDevice::AppendBatch(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const uint8_t* vertices,
                           uint32_t vertexCount, uint32_t stride, const uint32_t* indices,
                           uint32_t indexCount) {
  // A state set since the batch began is seen from this draw on.
  if (!batchIndices_.empty() &&
      (stride != batchStride_ || !batchStates_.Empty() || !(*CurrentLayout() == batchLayout_)))
    FlushBatch();
  if (batchIndices_.empty()) {
    batchLayout_ = *CurrentLayout();
    batchStride_ = stride;
  }
  RecordSampling(vertices, vertexCount, stride);
  // New indices are shifted past the vertices already held. With 4 vertices in the batch, a strip
  // of two triangles adds 4, 5, 6 and 6, 5, 7.
  const uint32_t base = batchVertexCount_;
  batchVertices_.insert(batchVertices_.end(), vertices,
                        vertices + static_cast<size_t>(vertexCount) * stride);
  batchVertexCount_ += vertexCount;
  uint32_t triangle[3];
  for (uint32_t i = 0; i < primitiveCount; ++i) {
    TriangleIndices(type, i, triangle);
    for (uint32_t corner : triangle) {
      const uint32_t index = indices != nullptr && corner < indexCount ? indices[corner] : corner;
      batchIndices_.push_back(base + index);
    }
  }
}

// Draws unindexed vertices at once from the stream buffer. The flush comes first so that triangles
// batched earlier are drawn before these vertices.
HRESULT GlDevice::DrawDirect(D3DPRIMITIVETYPE type, uint32_t primitiveCount,
                             const uint8_t* vertices, uint32_t vertexCount, uint32_t stride) {
  (void)primitiveCount;
  FlushBatch();
  const VertexLayout* layout = CurrentLayout();
  if (layout == nullptr) return D3DERR_INVALIDCALL;
  context_->MakeCurrent();
  if (!ApplyDrawState(*layout)) return D3DERR_DRIVERINTERNALERROR;
  glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(static_cast<size_t>(vertexCount) * stride),
               vertices, GL_STREAM_DRAW);
  BindAttributes(*layout, stride, nullptr);
  glDrawArrays(GlMode(type), 0, static_cast<GLsizei>(vertexCount));
  ++glDrawCalls_;
  MarkTargetsDrawn();
  return D3D_OK;
}

HRESULT GlDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount,
                                  const void* vertices, uint32_t stride) {
  const uint32_t vertexCount = VertexCount(type, primitiveCount);
  if (vertices == nullptr || vertexCount == 0 || stride == 0 || CurrentLayout() == nullptr)
    return D3DERR_INVALIDCALL;
  if (Lost()) return D3D_OK;
  const auto* bytes = static_cast<const uint8_t*>(vertices);
  // Points and lines are drawn now, while triangles only join the batch and reach GL at a later
  // flush.
  if (!IsTriangles(type)) return DrawDirect(type, primitiveCount, bytes, vertexCount, stride);
  AppendBatch(type, primitiveCount, bytes, vertexCount, stride, nullptr, 0);
  return D3D_OK;
}

HRESULT GlDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minIndex,
                                         uint32_t numVertices, uint32_t primitiveCount,
                                         const void* indices, D3DFORMAT indexFormat,
                                         const void* vertices, uint32_t stride) {
  const uint32_t indexCount = VertexCount(type, primitiveCount);
  if (indices == nullptr || vertices == nullptr || indexCount == 0 || numVertices == 0 ||
      stride == 0 || CurrentLayout() == nullptr ||
      (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32)) {
    return D3DERR_INVALIDCALL;
  }
  // Indices are taken relative to the vertex range they name; one outside it refuses the draw.
  std::vector<uint32_t> relative(indexCount);
  for (uint32_t i = 0; i < indexCount; ++i) {
    const uint32_t index = indexFormat == D3DFMT_INDEX16 ? static_cast<const uint16_t*>(indices)[i]
                                                         : static_cast<const uint32_t*>(indices)[i];
    // The first test keeps the unsigned subtraction from wrapping. With minIndex 10 and 4
    // vertices, indices 10 to 13 pass, and 12 becomes 2.
    if (index < minIndex || index - minIndex >= numVertices) return D3DERR_INVALIDCALL;
    relative[i] = index - minIndex;
  }
  if (Lost()) return D3D_OK;
  // Skips to the first vertex of the named range, which matches the relative indices and keeps
  // unused leading vertices out of the batch.
  const auto* bytes =
      static_cast<const uint8_t*>(vertices) + static_cast<size_t>(minIndex) * stride;
  if (!IsTriangles(type)) {
    // DrawDirect takes no indices, so the vertices are laid out in index order, repeated where an
    // index repeats.
    std::vector<uint8_t> expanded(static_cast<size_t>(indexCount) * stride);
    for (uint32_t i = 0; i < indexCount; ++i) {
      std::memcpy(expanded.data() + static_cast<size_t>(i) * stride,
                  bytes + static_cast<size_t>(relative[i]) * stride, stride);
    }
    return DrawDirect(type, primitiveCount, expanded.data(), indexCount, stride);
  }
  AppendBatch(type, primitiveCount, bytes, numVertices, stride, relative.data(), indexCount);
  return D3D_OK;
}

HRESULT GlDevice::DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex,
                                uint32_t primitiveCount) {
  const uint32_t vertexCount = VertexCount(type, primitiveCount);
  const VertexLayout* layout = CurrentLayout();
  if (stream_ == nullptr || vertexCount == 0 || layout == nullptr || streamStride_ == 0) {
    return D3DERR_INVALIDCALL;
  }
  // Computed in 64 bits so that a large start or count cannot wrap past the check. Start 100 with
  // 6 vertices of 32 bytes ends at byte 3392, which must lie within the buffer.
  const uint64_t end =
      streamOffset_ + (static_cast<uint64_t>(startVertex) + vertexCount) * streamStride_;
  if (end > stream_->Storage().bytes.size()) return D3DERR_INVALIDCALL;
  if (Lost()) return D3D_OK;
  FlushBatch();
  context_->MakeCurrent();
  if (!ApplyDrawState(*layout)) return D3DERR_DRIVERINTERNALERROR;
  // The result is dropped: the call is here so that the stream's buffer is bound when
  // BindAttributes records its pointers.
  stream_->Storage().GlName(GL_ARRAY_BUFFER);
  BindAttributes(*layout, streamStride_,
                 reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(streamOffset_)));
  glDrawArrays(GlMode(type), static_cast<GLint>(startVertex), static_cast<GLsizei>(vertexCount));
  ++glDrawCalls_;
  MarkTargetsDrawn();
  return D3D_OK;
}

HRESULT GlDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t baseVertex, uint32_t minIndex,
                                       uint32_t numVertices, uint32_t startIndex,
                                       uint32_t primitiveCount) {
  (void)minIndex, (void)numVertices;
  const uint32_t indexCount = VertexCount(type, primitiveCount);
  const VertexLayout* layout = CurrentLayout();
  if (stream_ == nullptr || indices_ == nullptr || indexCount == 0 || layout == nullptr ||
      streamStride_ == 0) {
    return D3DERR_INVALIDCALL;
  }
  const uint32_t indexSize = indices_->Format() == D3DFMT_INDEX16 ? 2 : 4;
  // Also in 64 bits: 16-bit indices 6 to 11 need (6 + 6) * 2 = 24 bytes.
  if ((static_cast<uint64_t>(startIndex) + indexCount) * indexSize >
      indices_->Storage().bytes.size()) {
    return D3DERR_INVALIDCALL;
  }
  if (Lost()) return D3D_OK;
  FlushBatch();
  context_->MakeCurrent();
  if (!ApplyDrawState(*layout)) return D3DERR_DRIVERINTERNALERROR;
  stream_->Storage().GlName(GL_ARRAY_BUFFER);
  BindAttributes(*layout, streamStride_,
                 reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(streamOffset_)));
  // Follows BindAttributes because the index buffer binding is stored in the vertex array bound
  // there.
  indices_->Storage().GlName(GL_ELEMENT_ARRAY_BUFFER);
  const GLenum indexType = indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  // With a bound index buffer GL takes this pointer as a byte offset, so start index 6 of 16-bit
  // indices becomes 12.
  const auto* offset =
      reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * indexSize);
  // GL adds baseVertex to each index after reading it, so it may be negative and the index buffer
  // needs no rewriting.
  glDrawElementsBaseVertex(GlMode(type), static_cast<GLsizei>(indexCount), indexType, offset,
                           baseVertex);
  ++glDrawCalls_;
  MarkTargetsDrawn();
  return D3D_OK;
}
