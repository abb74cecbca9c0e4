#pragma once
// Programmer mistakes: a call the code should never make (destroying a Transform, a parent
// that is its own child, a repeat rate of 0). Bad data is not a mistake; it gets a Status.
//
//   if (!SKY_ASSERT(rate > 0, "InvokeRepeating of " + name + ": the repeat rate must be above 0"))
//       return;
//
// SKY_ASSERT evaluates to whether the condition held; the message is built only when it did
// not. A failed assert always logs its message as an error. Where asserts are fatal (every
// build but a shipped one: the builds the tests run in) it then stops the program, so the
// mistake cannot go unseen; in a shipped build (SKYWARD_SHIPPING) it returns false and the
// caller returns safely.

#include <string_view>

namespace sky::Assert
{
// Logs the failed condition and its message; stops the program where asserts are fatal,
// otherwise returns false.
bool Failed(const char* condition, std::string_view message, const char* file, int line);
// Whether a failed assert stops the program. Tests of a mistake's safe return turn it off.
bool Fatal();
void SetFatal(bool fatal);

// Turns asserts non-fatal for one scope, so a test can see the shipped behaviour.
class ScopedNonFatal
{
public:
    ScopedNonFatal() : m_Was(Fatal()) { SetFatal(false); }
    ~ScopedNonFatal() { SetFatal(m_Was); }
    ScopedNonFatal(const ScopedNonFatal&) = delete;
    ScopedNonFatal& operator=(const ScopedNonFatal&) = delete;

private:
    bool m_Was;
};
} // namespace sky::Assert

#define SKY_ASSERT(condition, message)                                                                                 \
    (static_cast<bool>(condition) ? true : ::sky::Assert::Failed(#condition, (message), __FILE__, __LINE__))
