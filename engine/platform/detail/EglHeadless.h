#pragma once
// Private: a GL ES 3.0 context without any window system (Mesa's surfaceless platform), for
// headless runs where SDL's offscreen driver cannot make one; or a desktop OpenGL 4.3 core
// context on the same platform, which can count fragments and primitives (benchmarks).

#include <string>

namespace sky::platform
{
class EglHeadless
{
public:
    // Makes the context current. Empty string or the error.
    std::string Create(bool desktopGl = false);
    void Destroy();
    ~EglHeadless() { Destroy(); }

private:
    std::string CreateDesktop();
    void* m_Display = nullptr;
    void* m_Context = nullptr;
    void* m_Surface = nullptr;
};
} // namespace sky::platform
