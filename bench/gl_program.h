// A GL program linked from a vertex and a fragment shader's source, for the benches' bare GL paths.
#pragma once

#include <epoxy/gl.h>

#include <utility>

inline GLuint LinkGlProgram(const char* vertex, const char* fragment) {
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
