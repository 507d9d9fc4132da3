effect 1
// The rule transition: the picture (stage 0) appears where the rule image (stage 1) is ahead of
// the progress, which is the picture's vertex alpha: nothing at 0, all of it at 1. "Smooth" is
// the width of the soft edge in rule values. The rule value is the rule image's alpha, as in the
// drawing without effects.
float Smooth = 0.05
texture Picture : 0
texture Rule : 1

technique universal
pass p0
vertex
#version 330 core
layout(location = 0) in vec4 a_position;
layout(location = 2) in vec4 a_diffuse;
layout(location = 4) in vec2 a_tex0;
uniform vec4 u_screen;
uniform vec2 u_depthRange;
out vec4 v_diffuse;
out vec2 v_tex0;
void main() {
  // Pre-transformed vertices: pixel centres sit on whole coordinates.
  float w = a_position.w != 0.0 ? 1.0 / a_position.w : 1.0;
  vec2 p = (a_position.xy + 0.5 - u_screen.xy) / u_screen.zw;
  float range = u_depthRange.y - u_depthRange.x;
  float z = range != 0.0 ? (a_position.z - u_depthRange.x) / range : 0.0;
  gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, z, 1.0) * w;
  v_diffuse = a_diffuse;
  v_tex0 = a_tex0;
}
end
fragment
#version 330 core
in vec4 v_diffuse;
in vec2 v_tex0;
uniform sampler2D Picture;
uniform sampler2D Rule;
uniform float Smooth;
layout(location = 0) out vec4 o_colour;
void main() {
  vec4 picture = texture(Picture, v_tex0);
  float rule = texture(Rule, v_tex0).a;
  float progress = v_diffuse.a;
  float smoothness = max(Smooth, 0.0001);
  float shown = clamp((rule - 1.0 + progress * (1.0 + smoothness)) / smoothness, 0.0, 1.0);
  o_colour = vec4(picture.rgb * v_diffuse.rgb, picture.a * shown);
}
end
