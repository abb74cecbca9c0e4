#pragma once
// Private: the GL ES 3.0 headers and small helpers for the renderer's .cpp files.

#include <GLES3/gl3.h>

#include <string>

namespace sky::render
{
// Compiles and links; 0 with `error` set on failure. Attribute locations are in the sources.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const char* name, std::string* error);
} // namespace sky::render
