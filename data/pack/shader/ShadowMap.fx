effect 1
// Shadows of the field. Pass 0 renders the casters from the light: each texel of the float target
// holds the nearest light-space depth (cleared to 1, the far end). Pass 1 draws the receivers over
// the frame, which is multiplied by the result: 1 where the light reaches, "LightAmbient" where a
// caster is nearer the light than the point less "Bias", blended over the 2 x 2 texels around the
// point (the texture is "TexSize" texels a side). Texels of the receiver's own texture whose alpha
// is below the field's alpha reference (0x60) are holes: they neither cast nor receive.
float4x4 mWVP
float4x4 mWV
float4x4 mP
float4x4 mLVP
float4x4 mTex0
float TexSize = 1024
float Bias = 0.01
float LightAmbient = 0.3
texture SceneTex : 0
texture ShadowTex : 7

technique RenderShadowScene
pass cast
vertex
#version 330 core
layout(location = 0) in vec4 a_position;
layout(location = 4) in vec2 a_tex0;
uniform mat4 mWVP;
uniform mat4 mTex0;
out vec2 v_tex0;
out vec2 v_depth;
void main() {
  gl_Position = mWVP * vec4(a_position.xyz, 1.0);
  v_depth = gl_Position.zw;
  v_tex0 = (mTex0 * vec4(a_tex0, 1.0, 0.0)).xy;
}
end
fragment
#version 330 core
in vec2 v_tex0;
in vec2 v_depth;
uniform sampler2D SceneTex;
layout(location = 0) out vec4 o_colour;
void main() {
  if (texture(SceneTex, v_tex0).a < 96.0 / 255.0) discard;
  o_colour = vec4(v_depth.x / v_depth.y, 0.0, 0.0, 1.0);
}
end
pass receive
vertex
#version 330 core
layout(location = 0) in vec4 a_position;
layout(location = 4) in vec2 a_tex0;
uniform mat4 mWV;
uniform mat4 mP;
uniform mat4 mLVP;
uniform mat4 mTex0;
uniform vec4 u_clipPlane;
out vec2 v_tex0;
out vec4 v_light;
void main() {
  vec4 eye = mWV * vec4(a_position.xyz, 1.0);
  gl_Position = mP * eye;
  gl_ClipDistance[0] = dot(u_clipPlane, eye);
  v_light = mLVP * vec4(a_position.xyz, 1.0);
  v_tex0 = (mTex0 * vec4(a_tex0, 1.0, 0.0)).xy;
}
end
fragment
#version 330 core
in vec2 v_tex0;
in vec4 v_light;
uniform sampler2D SceneTex;
uniform sampler2D ShadowTex;
uniform float TexSize;
uniform float Bias;
uniform float LightAmbient;
layout(location = 0) out vec4 o_colour;

// 1 when the texel's caster lies no nearer the light than the point (less the bias).
float Lit(ivec2 texel, float depth) {
  ivec2 last = textureSize(ShadowTex, 0) - 1;
  float nearest = texelFetch(ShadowTex, clamp(texel, ivec2(0), last), 0).r;
  return depth - Bias <= nearest ? 1.0 : 0.0;
}

// How much of the light reaches the point, 0 to 1; points outside the light's view are lit.
float LightReaching() {
  if (v_light.w <= 0.0) return 1.0;
  vec3 p = v_light.xyz / v_light.w;
  vec2 uv = vec2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5);
  if (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0))) || p.z > 1.0) return 1.0;
  vec2 at = uv * max(TexSize, 1.0) - 0.5;
  vec2 corner = floor(at);
  vec2 f = at - corner;
  ivec2 c = ivec2(corner);
  float top = mix(Lit(c, p.z), Lit(c + ivec2(1, 0), p.z), f.x);
  float bottom = mix(Lit(c + ivec2(0, 1), p.z), Lit(c + ivec2(1, 1), p.z), f.x);
  return mix(top, bottom, f.y);
}

void main() {
  if (texture(SceneTex, v_tex0).a < 96.0 / 255.0) discard;
  float shade = mix(LightAmbient, 1.0, LightReaching());
  o_colour = vec4(shade, shade, shade, 1.0);
}
end
