effect 1
// The field's material effect. DefaultMap and DefaultMap2 draw a subset as the fixed-function
// pipeline does (the device's lights in object space, the material, the vertex colour as diffuse,
// linear range fog, the stage operations of one texture, of a second layer on stage 1, or of two
// scroll layers of one texture); NormalMap and ParallaxMap light each pixel with the normal map's
// normal in the subset's tangent frame (ParallaxMap shifting the texture by the map's alpha as
// height); ReflectMap, WaterMap, UnderMap and WaterUnderMap add the reflection and under-water
// images, sampled at the pixel's screen point moved by the normal map's normal.
//
// A light of "LightObj" carries its kind in range, falloff, theta and phi: directional lights have
// theta 1 (phi 1 when lighting is off: the vertex colour as it is), point lights range 1 and no
// direction, spot lights their own values, unused lights black.
float4x4 mWV
float4 vEyePos
float4 AmbientColor
raw LightObj 832
raw Material 68
float4 LightSpecular
float Power
float4 vFog
float4x4 mTex0
float4x4 mTex1
texture DecaleTex : 0
// The second layer is the device's texture of stage 1, as the fixed-function stages have it.
texture MultiTex : 1
texture NormalMap : 4
texture ReflectMap : 5
texture UnderMap : 6
float Aspect = 1
float WaterWave = 0.06
float UnderWave = 0.02
bool ReflectEnable = false
float HeightScale = 0.03

program lighting
uniform vec4 vEyePos;
uniform vec4 AmbientColor;
uniform float LightObj[208];
uniform float Material[17];
uniform vec4 LightSpecular;
uniform float Power;

const int kNoLight = 0;
const int kDirectional = 1;
const int kUnlit = 2;
const int kPoint = 3;
const int kSpot = 4;

struct Light {
  vec3 diffuse;
  vec3 specular;
  vec3 ambient;
  vec3 position;
  vec3 direction;
  float range;
  float falloff;
  vec3 attenuation;
  float theta;
  float phi;
};

vec3 LightVector(int at) { return vec3(LightObj[at], LightObj[at + 1], LightObj[at + 2]); }

Light ReadLight(int index) {
  int b = index * 26;
  Light l;
  l.diffuse = LightVector(b + 1);
  l.specular = LightVector(b + 5);
  l.ambient = LightVector(b + 9);
  l.position = LightVector(b + 13);
  l.direction = LightVector(b + 16);
  l.range = LightObj[b + 19];
  l.falloff = LightObj[b + 20];
  l.attenuation = LightVector(b + 21);
  l.theta = LightObj[b + 24];
  l.phi = LightObj[b + 25];
  return l;
}

int LightKind(Light l) {
  if (l.range == 0.0 && l.falloff == 0.0 && l.theta == 1.0 && l.phi == 0.0) return kDirectional;
  if (l.range == 0.0 && l.theta == 0.0 && l.phi == 1.0) return kUnlit;
  if (l.range == 1.0 && l.falloff == 0.0 && l.theta == 0.0 && l.phi == 0.0 &&
      l.direction == vec3(0.0))
    return kPoint;
  if (l.range > 0.0) return kSpot;
  return kNoLight;
}

vec3 MaterialColour(int at) { return vec3(Material[at], Material[at + 1], Material[at + 2]); }

// The light's share at the point: attenuation and spot cone.
float LightShare(Light l, int kind, vec3 position, out vec3 toLight) {
  if (kind == kDirectional) {
    toLight = -l.direction;
    return 1.0;
  }
  vec3 d = l.position - position;
  float dist = length(d);
  toLight = dist > 0.0 ? d / dist : vec3(0.0);
  float denom = dot(l.attenuation, vec3(1.0, dist, dist * dist));
  float share = denom > 0.0 ? 1.0 / denom : 1.0;
  if (kind != kSpot) return share;
  if (dist > l.range) return 0.0;
  float rho = dot(-toLight, normalize(l.direction));
  float inner = cos(l.theta * 0.5);
  float outer = cos(l.phi * 0.5);
  if (rho > inner) return share;
  if (rho <= outer) return 0.0;
  return share * pow(max((rho - outer) / max(inner - outer, 1e-6), 0.0), l.falloff);
}

struct Lit {
  vec4 diffuse;
  vec3 specular;
};

// The lighting equation of the fixed-function pipeline at a point with normal n (object space).
Lit LightPoint(vec3 position, vec3 n, vec4 vertexColour) {
  vec3 ambientSum = vec3(0.0);
  vec3 diffuseSum = vec3(0.0);
  vec3 specularSum = vec3(0.0);
  vec3 toEye = normalize(vEyePos.xyz - position);
  bool unlit = false;
  for (int i = 0; i < 8; ++i) {
    Light l = ReadLight(i);
    int kind = LightKind(l);
    if (kind == kUnlit) unlit = true;
    if (kind == kNoLight || kind == kUnlit) continue;
    vec3 toLight;
    float share = LightShare(l, kind, position, toLight);
    ambientSum += share * l.ambient;
    float nl = max(dot(n, toLight), 0.0);
    diffuseSum += share * nl * l.diffuse;
    if (nl > 0.0 && Power > 0.0)
      specularSum += share * pow(max(dot(n, normalize(toEye + toLight)), 0.0), Power) * l.specular;
  }
  Lit lit;
  if (unlit) {
    lit.diffuse = vertexColour;
    lit.specular = vec3(0.0);
    return lit;
  }
  lit.diffuse.rgb = clamp(MaterialColour(12) + MaterialColour(4) * (AmbientColor.rgb + ambientSum) +
                              vertexColour.rgb * diffuseSum,
                          0.0, 1.0);
  lit.diffuse.a = clamp(vertexColour.a, 0.0, 1.0);
  lit.specular = clamp(LightSpecular.rgb * specularSum, 0.0, 1.0);
  return lit;
}
end

program material_vertex
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_diffuse;
layout(location = 4) in vec2 a_tex0;
layout(location = 5) in vec2 a_tex1;
layout(location = 12) in vec3 a_tangent;
layout(location = 13) in vec3 a_binormal;
uniform mat4 mWV;
uniform mat4 u_projection;
uniform vec4 u_clipPlane;
uniform vec4 vFog;
uniform mat4 mTex0;
uniform mat4 mTex1;
include lighting
out vec4 v_colour;
out vec4 v_diffuse;
out vec3 v_specular;
out vec2 v_tex0;
out vec2 v_tex1;
out float v_fog;
out vec3 v_position;
out vec3 v_normal;
out vec3 v_tangent;
out vec3 v_binormal;
out vec4 v_screen;
void main() {
  vec4 eye = mWV * vec4(a_position.xyz, 1.0);
  gl_Position = u_projection * eye;
  gl_ClipDistance[0] = dot(u_clipPlane, eye);
  v_tex0 = (mTex0 * vec4(a_tex0, 1.0, 0.0)).xy;
#if TECHNIQUE == 0
  v_tex1 = (mTex1 * vec4(a_tex1, 1.0, 0.0)).xy;  // the second layer's own coordinates
#else
  v_tex1 = (mTex1 * vec4(a_tex0, 1.0, 0.0)).xy;  // the second scroll layer
#endif
  bool fog = vFog.x != 0.0 || vFog.y != 0.0;
  v_fog = fog ? clamp(vFog.x + vFog.y * length(eye.xyz), 0.0, 1.0) : 1.0;
  Lit lit = LightPoint(a_position.xyz, a_normal, a_diffuse);
  v_colour = a_diffuse;
  v_diffuse = lit.diffuse;
  v_specular = lit.specular;
  v_position = a_position.xyz;
  v_normal = a_normal;
  v_tangent = a_tangent;
  v_binormal = a_binormal;
  v_screen = gl_Position;
}
end

program material_fragment
in vec4 v_colour;
in vec4 v_diffuse;
in vec3 v_specular;
in vec2 v_tex0;
in vec2 v_tex1;
in float v_fog;
in vec3 v_position;
in vec3 v_normal;
in vec3 v_tangent;
in vec3 v_binormal;
in vec4 v_screen;
uniform sampler2D DecaleTex;
uniform sampler2D MultiTex;
uniform sampler2D NormalMap;
uniform sampler2D ReflectMap;
uniform sampler2D UnderMap;
uniform float Aspect;
uniform float WaterWave;
uniform float UnderWave;
uniform bool ReflectEnable;
uniform float HeightScale;
uniform int u_fixedStages;
uniform ivec2 u_alphaTest;
uniform vec4 u_fogColor;
include lighting
layout(location = 0) out vec4 o_colour;

bool AlphaPasses(float alpha) {
  int a = int(floor(alpha * 255.0 + 0.5));
  int r = u_alphaTest.y;
  switch (u_alphaTest.x) {
    case 1: return false;
    case 2: return a < r;
    case 3: return a == r;
    case 4: return a <= r;
    case 5: return a > r;
    case 6: return a != r;
    case 7: return a >= r;
    default: return true;
  }
}

// The stages of the fixed-function pipeline over the lit vertex colour.
vec4 FixedStages() {
  vec4 t0 = texture(DecaleTex, v_tex0);
#if TECHNIQUE == 1
  vec4 t1 = texture(DecaleTex, v_tex1);
  vec4 cur = vec4(clamp(t0.rgb * v_diffuse.rgb, 0.0, 1.0), clamp(t0.a * v_diffuse.a * 2.0, 0.0, 1.0));
  cur = vec4(clamp(t1.rgb * cur.rgb, 0.0, 1.0), clamp(t1.a * cur.a * 2.0, 0.0, 1.0));
#else
  vec4 cur = clamp(t0 * v_diffuse, 0.0, 1.0);
  if ((u_fixedStages & 2) != 0) cur = clamp(texture(MultiTex, v_tex1) * cur, 0.0, 1.0);
#endif
  cur.rgb = clamp(cur.rgb + v_specular, 0.0, 1.0);
  return cur;
}

vec3 TangentNormal(vec2 uv) { return texture(NormalMap, uv).rgb * 2.0 - 1.0; }

// The pixel's point on the screen images, moved by the wave.
vec2 ScreenPoint(vec2 wave) {
  vec2 p = v_screen.xy / v_screen.w;
  return vec2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5) + wave * vec2(1.0, Aspect);
}

// Each pixel lit with the normal map's normal in the tangent frame, then the screen images.
vec4 NormalMapped() {
  mat3 frame = mat3(normalize(v_tangent), normalize(v_binormal), normalize(v_normal));
  vec3 toEye = normalize(vEyePos.xyz - v_position);
  vec2 uv = v_tex0;
#if TECHNIQUE == 3
  float height = texture(NormalMap, uv).a * HeightScale - HeightScale * 0.5;
  uv += height * (transpose(frame) * toEye).xy;
#endif
  vec3 tangentNormal = TangentNormal(uv);
#if TECHNIQUE >= 5
  tangentNormal = normalize(tangentNormal + TangentNormal(v_tex1));
#endif
  vec3 n = normalize(frame * tangentNormal);
  Lit lit = LightPoint(v_position, n, v_colour);
  vec4 cur = clamp(texture(DecaleTex, uv) * lit.diffuse, 0.0, 1.0);
  cur.rgb = clamp(cur.rgb + lit.specular, 0.0, 1.0);
#if TECHNIQUE == 6 || TECHNIQUE == 7
  vec3 under = texture(UnderMap, ScreenPoint(tangentNormal.xy * UnderWave)).rgb;
  cur = vec4(mix(under, cur.rgb, cur.a), 1.0);
#endif
#if TECHNIQUE == 4 || TECHNIQUE == 5 || TECHNIQUE == 7
  if (ReflectEnable) {
    vec3 reflection = texture(ReflectMap, ScreenPoint(tangentNormal.xy * WaterWave)).rgb;
    float glancing = 1.0 - max(dot(n, toEye), 0.0);
    cur.rgb = mix(cur.rgb, reflection, mix(0.3, 0.8, glancing * glancing));
  }
#endif
  return cur;
}

void main() {
#if TECHNIQUE < 2
  vec4 cur = FixedStages();
#else
  vec4 cur = NormalMapped();
#endif
  if (!AlphaPasses(cur.a)) discard;
  o_colour = vec4(mix(u_fogColor.rgb, cur.rgb, v_fog), cur.a);
}
end

technique DefaultMap
pass p0
vertex
#version 330 core
#define TECHNIQUE 0
include material_vertex
end
fragment
#version 330 core
#define TECHNIQUE 0
include material_fragment
end

technique DefaultMap2
pass p0
vertex
#version 330 core
#define TECHNIQUE 1
include material_vertex
end
fragment
#version 330 core
#define TECHNIQUE 1
include material_fragment
end

technique NormalMap
pass p0
vertex
#version 330 core
#define TECHNIQUE 2
include material_vertex
end
fragment
#version 330 core
#define TECHNIQUE 2
include material_fragment
end

technique ParallaxMap
pass p0
vertex
#version 330 core
#define TECHNIQUE 3
include material_vertex
end
fragment
#version 330 core
#define TECHNIQUE 3
include material_fragment
end

technique ReflectMap
pass p0
vertex
#version 330 core
#define TECHNIQUE 4
include material_vertex
end
fragment
#version 330 core
#define TECHNIQUE 4
include material_fragment
end

technique WaterMap
pass p0
vertex
#version 330 core
#define TECHNIQUE 5
include material_vertex
end
fragment
#version 330 core
#define TECHNIQUE 5
include material_fragment
end

technique UnderMap
pass p0
vertex
#version 330 core
#define TECHNIQUE 6
include material_vertex
end
fragment
#version 330 core
#define TECHNIQUE 6
include material_fragment
end

technique WaterUnderMap
pass p0
vertex
#version 330 core
#define TECHNIQUE 7
include material_vertex
end
fragment
#version 330 core
#define TECHNIQUE 7
include material_fragment
end
