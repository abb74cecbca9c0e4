#pragma once
// Private: a GL ES 3.0 context without any window system (Mesa's surfaceless platform), for
// headless runs where SDL's offscreen driver cannot make one.

#include <string>

namespace sky::platform
{
class EglHeadless
{
public:
    // Makes the context current. Empty string or the error.
    std::string Create();
    void Destroy();
    ~EglHeadless() { Destroy(); }

private:
    void* m_Display = nullptr;
    void* m_Context = nullptr;
    void* m_Surface = nullptr;
};
} // namespace sky::platform
