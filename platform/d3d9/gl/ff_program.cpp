// GLSL for the fixed-function pipeline: transforms with row vectors, the pixel-centre rule of
// pre-transformed vertices, lights with material sources, fog, two combiner stages and alpha test.
#include "platform/d3d9/gl/ff_program.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <string>

#include "platform/d3d9/d3d9_types.h"
#include "platform/d3d9/gl/program_store.h"
#include "platform/win32/debug_output.h"

namespace {

std::string Num(int value) { return std::to_string(value); }

// The fragment variable holding a stage's texel ("t0", "t1"). Appended to, not prefixed: GCC 12
// takes a literal inserted in front of a fresh string for an overlapping copy (-Wrestrict).
std::string TexelName(uint32_t stage) {
  std::string name = "t";
  name += Num(static_cast<int>(stage));
  return name;
}

// The texture coordinate set a stage reads, as a vec4 of the vertex input.
std::string TexCoordInput(const FixedFunctionKey& key, uint32_t set) {
  // A set the vertex lacks has no a_tex input declared, so naming it would not compile; it reads
  // as zeros instead.
  if (set >= 8 || key.texComponents[set] == 0) return "vec4(0.0, 0.0, 0.0, 0.0)";
  const std::string name = "a_tex" + Num(static_cast<int>(set));
  switch (key.texComponents[set]) {
    // The padding puts a 1 right after the last given component. A two-component set becomes (u,
    // v, 1, 0), so the third column of the texture matrix applied in StageTexCoordCode acts as a
    // translation.
    case 1: return "vec4(" + name + ", 1.0, 0.0, 0.0)";
    case 2: return "vec4(" + name + ", 1.0, 0.0)";
    case 3: return "vec4(" + name + ", 1.0)";
    default: return name;
  }
}

std::string TexCoordDeclaration(const FixedFunctionKey& key) {
  std::string out;
  for (int set = 0; set < 8; ++set) {
    const int components = key.texComponents[set];
    if (components == 0) continue;
    // GLSL has no vec1, so a single component is declared as a float.
    const std::string type = components == 1 ? "float" : "vec" + Num(components);
    // The location follows the set number, not the count of sets present: a vertex with sets 0 and
    // 2 uses kSlotTexCoord0 and kSlotTexCoord0 + 2.
    out += "layout(location = " + Num(kSlotTexCoord0 + set) + ") in " + type + " a_tex" + Num(set) +
           ";\n";
  }
  return out;
}

// Material colour by its source: the material, or a vertex colour when the vertex has it.
std::string MaterialColour(const FixedFunctionKey& key, uint8_t source, const char* material) {
  // A vertex colour needs colorVertex on, a source that names it and a vertex that carries it. If
  // one of these is missing the uniform is used, so the code does not name an undeclared input.
  if (key.colorVertex != 0 && source == D3DMCS_COLOR1 && key.hasDiffuse != 0) return "a_diffuse";
  if (key.colorVertex != 0 && source == D3DMCS_COLOR2 && key.hasSpecular != 0) return "a_specular";
  return material;
}

// Emits per-vertex lighting in eye space. Each light adds to three running sums inside its own
// braces, so the local names can repeat, and the material colours are applied once at the end. The
// text reads eyePos, which FixedVertexSource must have declared before it.
std::string LightingCode(const FixedFunctionKey& key) {
  std::string out;
  out +=
      "  vec4 matDiffuse = " + MaterialColour(key, key.diffuseSource, "u_materialDiffuse") + ";\n";
  out +=
      "  vec4 matAmbient = " + MaterialColour(key, key.ambientSource, "u_materialAmbient") + ";\n";
  out += "  vec4 matSpecular = " + MaterialColour(key, key.specularSource, "u_materialSpecular") +
         ";\n";
  out += "  vec4 matEmissive = " + MaterialColour(key, key.emissiveSource, "u_materialEmissive") +
         ";\n";
  // Without a normal, n is zero and its dot products are zero, which leaves only emissive and
  // ambient light. The next line tests hasNormal too, because a zero vector cannot be normalized.
  out += key.hasNormal != 0 ? "  vec3 n = u_normalMatrix * a_normal;\n" : "  vec3 n = vec3(0.0);\n";
  if (key.normalizeNormals != 0 && key.hasNormal != 0) out += "  n = normalize(n);\n";
  out +=
      "  vec3 diffuseSum = vec3(0.0);\n  vec3 specularSum = vec3(0.0);\n  vec3 ambientSum = "
      "vec3(0.0);\n";
  // The eye sits at the origin of eye space, so -eyePos points to it. Without localViewer one
  // constant direction serves all vertices.
  out += key.localViewer != 0 ? "  vec3 toEye = normalize(-eyePos.xyz);\n"
                              : "  vec3 toEye = vec3(0.0, 0.0, -1.0);\n";
  // Lights are packed from index 0 and the first zero type ends the list. Element i of the light
  // uniform arrays must therefore hold the i-th enabled light, in the key's order.
  for (uint32_t i = 0; i < kMaxLights && key.lightTypes[i] != 0; ++i) {
    const std::string l = Num(static_cast<int>(i));
    out += "  {\n    vec3 toLight;\n    float atten = 1.0;\n    float spot = 1.0;\n";
    if (key.lightTypes[i] == D3DLIGHT_DIRECTIONAL) {
      out += "    toLight = -u_lightDirection[" + l + "];\n";
    } else {
      out += "    vec3 d = u_lightPosition[" + l + "] - eyePos.xyz;\n    float dist = length(d);\n";
      // A light exactly on the vertex gets a zero direction instead of a division by zero, and so
      // adds no diffuse light.
      out += "    toLight = dist > 0.0 ? d / dist : vec3(0.0);\n";
      out += "    vec4 at = u_lightAttenuation[" + l + "];\n";
      out += "    float denom = at.x + at.y * dist + at.z * dist * dist;\n";
      // Here at.w is the range, and x, y and z are the constant, linear and quadratic factors.
      // With (1, 0, 0.01, 100), a vertex 10 away gets 1 / (1 + 1) = 0.5 and one 101 away gets 0.
      // If the factors sum to zero the light keeps full strength.
      out += "    atten = dist > at.w ? 0.0 : (denom > 0.0 ? 1.0 / denom : 1.0);\n";
      if (key.lightTypes[i] == D3DLIGHT_SPOT) {
        out += "    vec4 sp = u_lightSpot[" + l + "];\n";
        out += "    float rho = dot(-toLight, u_lightDirection[" + l + "]);\n";
        // sp.x and sp.y bound the cosine rho for the inner and outer cone, and sp.z shapes the
        // falloff between them. With sp = (0.9, 0.7, 1), a rho of 0.8 gives 0.1 / 0.2 = 0.5.
        out +=
            "    spot = rho > sp.x ? 1.0 : (rho <= sp.y ? 0.0 : pow(max((rho - sp.y) / max(sp.x - "
            "sp.y, 1e-6), 0.0), sp.z));\n";
      }
    }
    out += "    float k = atten * spot;\n";
    out += "    ambientSum += k * u_lightAmbient[" + l + "].rgb;\n";
    out += "    float nl = max(dot(n, toLight), 0.0);\n";
    out += "    diffuseSum += k * nl * u_lightDiffuse[" + l + "].rgb;\n";
    if (key.specularEnable != 0) {
      out += "    vec3 h = normalize(toEye + toLight);\n";
      out += "    float nh = max(dot(n, h), 0.0);\n";
      // The nl test keeps highlights off surfaces turned away from the light. The power test also
      // avoids pow(0, 0), which GLSL leaves undefined.
      out +=
          "    if (nl > 0.0 && u_materialPower > 0.0) specularSum += k * pow(nh, u_materialPower) "
          "* u_lightSpecular[" +
          l + "].rgb;\n";
    }
    out += "  }\n";
  }
  // The clamp comes after the lights are summed, so their order does not change the result: two
  // that each add 0.7 end at 1.0.
  out +=
      "  v_diffuse.rgb = clamp(matEmissive.rgb + matAmbient.rgb * (u_ambient.rgb + ambientSum) + "
      "matDiffuse.rgb * diffuseSum, 0.0, 1.0);\n";
  out += "  v_diffuse.a = clamp(matDiffuse.a, 0.0, 1.0);\n";
  out += "  v_specular = vec4(clamp(matSpecular.rgb * specularSum, 0.0, 1.0), " +
         std::string(key.hasSpecular != 0 ? "a_specular.a" : "1.0") + ");\n";
  return out;
}

// The fog factor of a vertex (1 is no fog), where the vertex computes it.
std::string VertexFogCode(const FixedFunctionKey& key) {
  if (key.fogEnable == 0) return "  v_fog = 1.0;\n";
  // Pre-transformed vertices have no eye position to measure a distance from. This test precedes
  // the table fog one, so v_fog can hold a specular alpha while table fog is on; TableFogCode then
  // ignores v_fog and works from v_depth.
  if (key.pretransformed != 0 ||
      (key.fogVertexMode == D3DFOG_NONE && key.fogTableMode == D3DFOG_NONE)) {
    // The application's own fog factor, in the specular alpha.
    return key.hasSpecular != 0 ? "  v_fog = a_specular.a;\n" : "  v_fog = 1.0;\n";
  }
  if (key.fogTableMode != D3DFOG_NONE) return "  v_fog = 1.0;\n";
  std::string out =
      key.rangeFog != 0 ? "  float fd = length(eyePos.xyz);\n" : "  float fd = abs(eyePos.z);\n";
  switch (key.fogVertexMode) {
    case D3DFOG_EXP: out += "  v_fog = exp(-u_fogParams.z * fd);\n"; break;
    case D3DFOG_EXP2:
      out += "  v_fog = exp(-(u_fogParams.z * fd) * (u_fogParams.z * fd));\n";
      break;
    default:
      // Linear fog, with the start in x and the end in y. From 10 to 50, a distance of 20 gives 30
      // / 40 = 0.75; the clamp below handles distances outside that span.
      out += "  v_fog = (u_fogParams.y - fd) / max(u_fogParams.y - u_fogParams.x, 1e-6);\n";
      // Equal start and end make a hard step: no fog nearer than that distance, full fog from it
      // on.
      out += "  if (u_fogParams.y == u_fogParams.x) v_fog = fd < u_fogParams.x ? 1.0 : 0.0;\n";
      break;
  }
  out += "  v_fog = clamp(v_fog, 0.0, 1.0);\n";
  return out;
}

std::string StageTexCoordCode(const FixedFunctionKey& key, uint32_t stage) {
  const FixedFunctionKey::Stage& s = key.stages[stage];
  const std::string out = "v_tex" + Num(static_cast<int>(stage));
  // The varying is written even when unused, so the fragment shader's matching input has a defined
  // value.
  if (s.textured == 0) return "  " + out + " = vec4(0.0);\n";
  // The set comes from texCoordIndex, not from the stage number, so both stages may read the same
  // set.
  std::string code = "  " + out + " = " + TexCoordInput(key, s.texCoordIndex) + ";\n";
  // The low seven bits are the component count and 0x80 asks for projection: 0x83 means count 3,
  // so x and y are divided by z. The whole 4 x 4 matrix is applied whatever the count, which only
  // picks the divisor.
  const int count = s.transformFlags & 0x7F;
  if (count != 0) {
    code += "  " + out + " = u_textureMatrix" + Num(static_cast<int>(stage)) + " * " + out + ";\n";
    if ((s.transformFlags & 0x80) != 0 && count >= 2) {
      const char* last = count == 2 ? "y" : count == 3 ? "z" : "w";
      code += "  " + out + ".xy = " + out + ".xy / " + out + "." + last + ";\n";
    }
  }
  return code;
}

// Builds one combiner argument as GLSL text. The complement is applied before the alpha is
// replicated, so the texture argument with D3DTA_COMPLEMENT in an alpha operation of stage 1
// becomes (vec4(1.0) - t1).aaaa, which is one minus the texture's alpha in all four channels.
std::string Arg(uint8_t argument, uint32_t stage, bool alpha) {
  std::string value;
  switch (argument & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE: value = "v_diffuse"; break;
    case D3DTA_CURRENT: value = stage == 0 ? "v_diffuse" : "cur"; break;
    case D3DTA_TEXTURE: value = TexelName(stage); break;
    case D3DTA_TFACTOR: value = "u_textureFactor"; break;
    case D3DTA_SPECULAR: value = "v_specular"; break;
    default: value = "vec4(1.0)"; break;
  }
  if ((argument & D3DTA_COMPLEMENT) != 0) value = "(vec4(1.0) - " + value + ")";
  if ((argument & D3DTA_ALPHAREPLICATE) != 0 || alpha) value = value + ".aaaa";
  return value;
}

// The combiner operation on two arguments; the result is clamped by the caller.
std::string Op(uint8_t op, const std::string& a1, const std::string& a2, uint32_t stage) {
  const std::string t = TexelName(stage);
  const std::string current = stage == 0 ? "v_diffuse" : "cur";
  switch (op) {
    // CombinerCode appends .rgb or .a to the returned text, so a compound expression needs its
    // outer parentheses; without them the suffix would bind to the last operand alone.
    case D3DTOP_SELECTARG1: return a1;
    case D3DTOP_SELECTARG2: return a2;
    case D3DTOP_MODULATE2X: return "(" + a1 + " * " + a2 + " * 2.0)";
    case D3DTOP_MODULATE4X: return "(" + a1 + " * " + a2 + " * 4.0)";
    case D3DTOP_ADD: return "(" + a1 + " + " + a2 + ")";
    // The 0.5 offset lets an argument darken as well as brighten: 0.6 with 0.3 gives 0.4, and 0.6
    // with 0.7 gives 0.8.
    case D3DTOP_ADDSIGNED: return "(" + a1 + " + " + a2 + " - 0.5)";
    case D3DTOP_ADDSIGNED2X: return "((" + a1 + " + " + a2 + " - 0.5) * 2.0)";
    case D3DTOP_SUBTRACT: return "(" + a1 + " - " + a2 + ")";
    case D3DTOP_ADDSMOOTH: return "(" + a1 + " + " + a2 + " - " + a1 + " * " + a2 + ")";
    // mix(a2, a1, x) returns a1 at x = 1, so an alpha of 0.25 gives a quarter of a1 and three
    // quarters of a2.
    case D3DTOP_BLENDDIFFUSEALPHA: return "mix(" + a2 + ", " + a1 + ", v_diffuse.a)";
    case D3DTOP_BLENDTEXTUREALPHA: return "mix(" + a2 + ", " + a1 + ", " + t + ".a)";
    case D3DTOP_BLENDFACTORALPHA: return "mix(" + a2 + ", " + a1 + ", u_textureFactor.a)";
    // The first argument is taken as already multiplied by its alpha, so only the second is
    // scaled.
    case D3DTOP_BLENDTEXTUREALPHAPM: return "(" + a1 + " + " + a2 + " * (1.0 - " + t + ".a))";
    case D3DTOP_BLENDCURRENTALPHA: return "mix(" + a2 + ", " + a1 + ", " + current + ".a)";
    // D3DTOP_MODULATE has no case of its own and lands here.
    default: return "(" + a1 + " * " + a2 + ")";
  }
}

std::string CombinerCode(const FixedFunctionKey& key) {
  std::string out = "  vec4 cur = v_diffuse;\n";
  for (uint32_t stage = 0; stage < kFixedStages; ++stage) {
    const FixedFunctionKey::Stage& s = key.stages[stage];
    // The first disabled stage ends the chain, even if the next one has an operation. With stage 0
    // disabled the pixel keeps the diffuse colour.
    if (s.colorOp == D3DTOP_DISABLE || s.colorOp == 0) break;
    const std::string t = TexelName(stage);
    // A stage with no texture reads the texture as opaque white.
    out += s.textured != 0 ? "  vec4 " + t + " = texture(u_sampler" + Num(static_cast<int>(stage)) +
                                 ", v_tex" + Num(static_cast<int>(stage)) + ".xy);\n"
                           : "  vec4 " + t + " = vec4(1.0);\n";
    const std::string colour =
        Op(s.colorOp, Arg(s.colorArg1, stage, false), Arg(s.colorArg2, stage, false), stage);
    // Clamping in each stage stops an overshoot from reaching the next one: MODULATE2X of 0.8 and
    // 0.8 is 1.28 and is passed on as 1.0.
    out += "  vec3 c" + Num(static_cast<int>(stage)) + " = clamp(" + colour + ".rgb, 0.0, 1.0);\n";
    if (s.alphaOp != D3DTOP_DISABLE && s.alphaOp != 0) {
      const std::string alpha =
          Op(s.alphaOp, Arg(s.alphaArg1, stage, true), Arg(s.alphaArg2, stage, true), stage);
      out += "  float a" + Num(static_cast<int>(stage)) + " = clamp(" + alpha + ".a, 0.0, 1.0);\n";
    } else {
      out += "  float a" + Num(static_cast<int>(stage)) + " = cur.a;\n";
    }
    // cur is replaced only after both colour and alpha are computed, since the arguments of either
    // may read the previous stage's value.
    out += "  cur = vec4(c" + Num(static_cast<int>(stage)) + ", a" + Num(static_cast<int>(stage)) +
           ");\n";
  }
  return out;
}

std::string AlphaTestCode(uint8_t func) {
  // The alpha as a byte against the reference as a whole number, so 256 lets nothing pass.
  static const char* const kPass[] = {"",      "false",  "a < r",  "a == r", "a <= r",
                                      "a > r", "a != r", "a >= r", "true"};
  // The table is indexed by the D3DCMPFUNC value, from 1 (never) to 8 (always), so other values
  // must return before the lookup.
  if (func == 0 || func > D3DCMP_ALWAYS) return "";
  // Adding 0.5 before floor rounds to the nearest byte: an alpha of 0.5 is 127.5, which becomes
  // 128 and passes "a >= r" with a reference of 128.
  return std::string(
             "  {\n    int a = int(floor(cur.a * 255.0 + 0.5));\n    int r = u_alphaRef;\n") +
         "    if (!(" + kPass[func] + ")) discard;\n  }\n";
}

std::string TableFogCode(const FixedFunctionKey& key) {
  if (key.fogEnable == 0) return "";
  // A factor of 1 keeps the pixel and 0 gives pure fog colour. Alpha is left alone in both fog
  // paths.
  if (key.fogTableMode == D3DFOG_NONE) return "  cur.rgb = mix(u_fogColor.rgb, cur.rgb, v_fog);\n";
  // Table fog is worked out per fragment from v_depth, which is the absolute eye-space z, or the
  // reciprocal of the position's w for pre-transformed vertices.
  std::string out = "  float fd = v_depth;\n  float f;\n";
  switch (key.fogTableMode) {
    case D3DFOG_EXP: out += "  f = exp(-u_fogParams.z * fd);\n"; break;
    case D3DFOG_EXP2: out += "  f = exp(-(u_fogParams.z * fd) * (u_fogParams.z * fd));\n"; break;
    default:
      out += "  f = (u_fogParams.y - fd) / max(u_fogParams.y - u_fogParams.x, 1e-6);\n";
      break;
  }
  out += "  cur.rgb = mix(u_fogColor.rgb, cur.rgb, clamp(f, 0.0, 1.0));\n";
  return out;
}

// Both shaders take their varyings from this one list, so the out and in declarations match. Each
// line, the last included, must end with a newline, because WithQualifier looks for it to find the
// next start.
const char* kVaryings =
    "vec4 v_diffuse;\n"
    "vec4 v_specular;\n"
    "vec4 v_tex0;\n"
    "vec4 v_tex1;\n"
    "float v_fog;\n"
    "float v_depth;\n";

std::string WithQualifier(const char* qualifier) {
  std::string out;
  std::string lines = kVaryings;
  size_t start = 0;
  while (start < lines.size()) {
    const size_t end = lines.find('\n', start);
    out += std::string(qualifier) + " " + lines.substr(start, end - start) + "\n";
    start = end + 1;
  }
  return out;
}

// The block goes into each vertex shader whatever the key. The array size 8 must stay equal to
// kMaxLights, and u_fogParams must keep the type the fragment shader gives it, as the linked
// program shares one uniform.
const char* kUniforms =
    "uniform mat4 u_worldView;\n"
    "uniform mat4 u_projection;\n"
    "uniform mat4 u_world;\n"
    "uniform mat3 u_normalMatrix;\n"
    "uniform vec4 u_screen;\n"
    "uniform vec2 u_depthRange;\n"
    "uniform vec4 u_materialDiffuse;\n"
    "uniform vec4 u_materialAmbient;\n"
    "uniform vec4 u_materialSpecular;\n"
    "uniform vec4 u_materialEmissive;\n"
    "uniform float u_materialPower;\n"
    "uniform vec4 u_ambient;\n"
    "uniform vec4 u_lightDiffuse[8];\n"
    "uniform vec4 u_lightSpecular[8];\n"
    "uniform vec4 u_lightAmbient[8];\n"
    "uniform vec3 u_lightPosition[8];\n"
    "uniform vec3 u_lightDirection[8];\n"
    "uniform vec4 u_lightAttenuation[8];\n"
    "uniform vec4 u_lightSpot[8];\n"
    "uniform vec4 u_fogParams;\n"
    "uniform mat4 u_textureMatrix0;\n"
    "uniform mat4 u_textureMatrix1;\n"
    "uniform vec4 u_clipPlane;\n";

}  // namespace

// Assembles the vertex shader in an order the pieces depend on: the position branch declares
// eyePos, which the lighting and fog code may read. Optional inputs are declared under the same
// key fields that later guard their use.
std::string FixedVertexSource(const FixedFunctionKey& key) {
  std::string out = "#version 330 core\n";
  out += "layout(location = 0) in vec4 a_position;\n";
  if (key.hasNormal != 0) out += "layout(location = 1) in vec3 a_normal;\n";
  if (key.hasDiffuse != 0) out += "layout(location = 2) in vec4 a_diffuse;\n";
  if (key.hasSpecular != 0) out += "layout(location = 3) in vec4 a_specular;\n";
  out += TexCoordDeclaration(key);
  out += kUniforms;
  out += WithQualifier("out");
  out += "void main() {\n";
  if (key.pretransformed != 0) {
    // Pixel centres sit on whole coordinates: the vertex moves half a pixel to GL's centres, less a
    // sliver so that an edge through a centre keeps D3D's rule (the top and left edges fill).
    out += "  float w = a_position.w != 0.0 ? 1.0 / a_position.w : 1.0;\n";
    // u_screen holds the viewport's origin in xy and its size in zw. With origin 0 and width 640,
    // an x of 320 gives 320.484375 / 640, about 0.50076, which ends at about 0.0015 in GL's -1 to
    // 1 range.
    out += "  vec2 p = (a_position.xy + (0.5 - 1.0 / 64.0) - u_screen.xy) / u_screen.zw;\n";
    out += "  float range = u_depthRange.y - u_depthRange.x;\n";
    out += "  float z = range != 0.0 ? (a_position.z - u_depthRange.x) / range : 0.0;\n";
    // The y axis is flipped because D3D's screen y grows downwards. GL's divide by w cancels the
    // multiplication, but carrying w makes the varyings interpolate with perspective.
    out += "  gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, z, 1.0) * w;\n";
    out += "  v_depth = w;\n";
    out += "  vec4 eyePos = vec4(0.0);\n";
  } else {
    out += "  vec4 eyePos = u_worldView * vec4(a_position.xyz, 1.0);\n";
    out += "  gl_Position = u_projection * eyePos;\n";
    out += "  v_depth = abs(eyePos.z);\n";
    // The distance is taken in world space, so u_clipPlane must be given there. Negative distances
    // are cut away, and only while GL_CLIP_DISTANCE0 is enabled.
    if (key.clipPlane != 0)
      out += "  gl_ClipDistance[0] = dot(u_clipPlane, u_world * vec4(a_position.xyz, 1.0));\n";
  }
  if (key.lighting != 0 && key.pretransformed == 0) {
    out += LightingCode(key);
  } else {
    // The defaults are neutral: white diffuse leaves a modulated texture unchanged, and zero
    // specular adds nothing.
    out += key.hasDiffuse != 0 ? "  v_diffuse = a_diffuse;\n" : "  v_diffuse = vec4(1.0);\n";
    out += key.hasSpecular != 0 ? "  v_specular = a_specular;\n" : "  v_specular = vec4(0.0);\n";
  }
  out += VertexFogCode(key);
  for (uint32_t stage = 0; stage < kFixedStages; ++stage) out += StageTexCoordCode(key, stage);
  out += "}\n";
  return out;
}

// Each step rewrites or tests cur, so the order decides the picture: combiners, specular, alpha
// test, then fog, which therefore also covers the added highlight.
std::string FixedFragmentSource(const FixedFunctionKey& key) {
  std::string out = "#version 330 core\n";
  out += WithQualifier("in");
  out += "uniform sampler2D u_sampler0;\nuniform sampler2D u_sampler1;\n";
  out +=
      "uniform vec4 u_textureFactor;\nuniform int u_alphaRef;\nuniform vec4 u_fogColor;\nuniform "
      "vec4 u_fogParams;\n";
  out += "layout(location = 0) out vec4 o_colour;\n";
  out += "void main() {\n";
  out += CombinerCode(key);
  // Only rgb is touched, so the alpha test still sees the combiner's alpha.
  if (key.specularEnable != 0) out += "  cur.rgb = clamp(cur.rgb + v_specular.rgb, 0.0, 1.0);\n";
  out += AlphaTestCode(key.alphaFunc);
  out += TableFogCode(key);
  out += "  o_colour = cur;\n}\n";
  return out;
}

namespace {

// On success the caller owns the shader and must delete it. On failure the log goes to the debug
// output, cut to the buffer's size, and 0 is returned with nothing left to free.
GLuint Compile(GLenum type, const std::string& source) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != 0) return shader;
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
  OutputDebugStringA(log);
  glDeleteShader(shader);
  return 0;
}

// The program must be linked already. A uniform it does not use gets location -1, which glUniform
// calls ignore, and an array's name gives the location of its first element.
void FindUniforms(FixedProgram* p) {
  auto at = [p](const char* name) { return glGetUniformLocation(p->program, name); };
  p->worldView = at("u_worldView");
  p->projection = at("u_projection");
  p->world = at("u_world");
  p->normalMatrix = at("u_normalMatrix");
  p->screen = at("u_screen");
  p->depthRange = at("u_depthRange");
  p->materialDiffuse = at("u_materialDiffuse");
  p->materialAmbient = at("u_materialAmbient");
  p->materialSpecular = at("u_materialSpecular");
  p->materialEmissive = at("u_materialEmissive");
  p->materialPower = at("u_materialPower");
  p->ambient = at("u_ambient");
  p->lightDiffuse = at("u_lightDiffuse");
  p->lightSpecular = at("u_lightSpecular");
  p->lightAmbient = at("u_lightAmbient");
  p->lightPosition = at("u_lightPosition");
  p->lightDirection = at("u_lightDirection");
  p->lightAttenuation = at("u_lightAttenuation");
  p->lightSpot = at("u_lightSpot");
  p->fogColor = at("u_fogColor");
  p->fogParams = at("u_fogParams");
  p->textureFactor = at("u_textureFactor");
  p->alphaRef = at("u_alphaRef");
  p->textureMatrix[0] = at("u_textureMatrix0");
  p->textureMatrix[1] = at("u_textureMatrix1");
  p->sampler[0] = at("u_sampler0");
  p->sampler[1] = at("u_sampler1");
  p->clipPlane = at("u_clipPlane");
}

}  // namespace

// FixedProgram does not free its GL name itself, so it is done here, with the context that made
// the programs still current. Keys that failed hold program 0.
FixedProgramCache::~FixedProgramCache() {
  for (auto& entry : programs_) {
    if (entry.second && entry.second->program != 0) glDeleteProgram(entry.second->program);
  }
}

const FixedProgram* FixedProgramCache::Get(const FixedFunctionKey& key) {
  const std::string bytes = key.Bytes();
  auto found = programs_.find(bytes);
  // A key that failed before is found here with program 0 and returns null at once, without
  // another compile.
  if (found != programs_.end()) return found->second->program != 0 ? found->second.get() : nullptr;
  auto made = std::make_unique<FixedProgram>();
  const std::string vertexSource = FixedVertexSource(key);
  const std::string fragmentSource = FixedFragmentSource(key);
  const bool kept = ProgramBinariesKept();
  // The store key is made from the generated sources rather than the key's bytes, so a change in
  // the generated text is part of what it is built from.
  const std::string storeKey = kept ? ProgramBinaryKey(vertexSource, fragmentSource) : "";
  GLuint program = glCreateProgram();
  // A binary kept at an earlier start spares the compile; the driver refuses one it cannot use.
  bool linked = kept && LoadProgramBinary(storeKey, program);
  if (!linked) {
    glDeleteProgram(program);
    program = 0;
    // Both shaders are compiled before either result is tested, so errors in both are logged.
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (vertex != 0 && fragment != 0) {
      program = glCreateProgram();
      glAttachShader(program, vertex);
      glAttachShader(program, fragment);
      // The hint must be set before the link, as it takes effect only at the next one.
      if (kept) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
      glLinkProgram(program);
      GLint ok = 0;
      glGetProgramiv(program, GL_LINK_STATUS, &ok);
      linked = ok != 0;
      if (linked && kept) StoreProgramBinary(storeKey, program);
      if (!linked) {
        glDeleteProgram(program);
        program = 0;
      }
    }
    // An attached shader is only marked for deletion and goes away with its program, so this suits
    // both success and failure.
    if (vertex != 0) glDeleteShader(vertex);
    if (fragment != 0) glDeleteShader(fragment);
  }
  if (linked) {
    made->program = program;
    FindUniforms(made.get());
    // glUniform1i writes to the current program, so it is bound first. Sampler units are stored in
    // the program and need setting only once: stage 0 reads unit 0 and stage 1 unit 1. A newly
    // made program stays bound on return, while a cached one is returned without binding.
    glUseProgram(program);
    if (made->sampler[0] >= 0) glUniform1i(made->sampler[0], 0);
    if (made->sampler[1] >= 0) glUniform1i(made->sampler[1], 1);
  }
  // The pointer is taken before the move empties made. The map holds the object through a
  // unique_ptr, so its address survives a rehash and stays valid as long as the cache. Failures
  // are stored as well.
  FixedProgram* result = made->program != 0 ? made.get() : nullptr;
  programs_.emplace(bytes, std::move(made));
  return result;
}
