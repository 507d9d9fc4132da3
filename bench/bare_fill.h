// A bare GL program that fills the whole viewport with one colour: what the device's full-screen
// quads are measured against.
#pragma once

#include "bench/gl_program.h"

inline GLuint BareFillProgram() {
  const char* vertex =
      "#version 330 core\nvoid main() { vec2 p = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0 - "
      "1.0;"
      " gl_Position = vec4(p, 0.0, 1.0); }\n";
  const char* fragment = "#version 330 core\nout vec4 o; uniform vec4 c; void main() { o = c; }\n";
  return LinkGlProgram(vertex, fragment);
}
