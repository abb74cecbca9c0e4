#include "engine/render/detail/Gl.h"

#include <vector>

namespace sky::render
{
namespace
{
GLuint Compile(GLenum kind, const char* source, const char* name, std::string* error)
{
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        if (error)
            *error = std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                     " shader does not compile: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

GLuint LinkProgram(const char* vs, const char* fs, const char* name, std::string* error)
{
    GLuint v = Compile(GL_VERTEX_SHADER, vs, name, error);
    if (!v)
        return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name, error);
    if (!f)
    {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, static_cast<GLsizei>(log.size()), nullptr, log.data());
        if (error)
            *error = std::string(name) + " shaders do not link: " + log.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}
} // namespace sky::render
