// A bare GL program that fills the whole viewport with one colour: what the device's full-screen
// quads are measured against.
#pragma once

#include <epoxy/gl.h>

#include <utility>

inline GLuint BareFillProgram() {
  const char* vertex =
      "#version 330 core\nvoid main() { vec2 p = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0 - "
      "1.0;"
      " gl_Position = vec4(p, 0.0, 1.0); }\n";
  const char* fragment = "#version 330 core\nout vec4 o; uniform vec4 c; void main() { o = c; }\n";
  const GLuint program = glCreateProgram();
  for (auto [type, source] :
       {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
  }
  glLinkProgram(program);
  return program;
}
