#pragma once
// The outcome of something that can fail on bad data (a content file, a saved game, a flag,
// a device that will not open): success, or the one-line message that says what to fix.
//
//   Status  success or a message; returned by calls that produce nothing else.
//   Result<T>  a value or a message.
//
// Both are [[nodiscard]]: a caller either handles the failure or says why it may ignore it
// (`(void)`, or `.IgnoreError()` where the call is known to have logged already). A failure's
// message is the text the caller shows or logs as it stands; an empty message is still a
// failure. Programmer mistakes are not reported this way: they are SKY_ASSERTs (Assert.h).
//
//   Status Load(...)            { if (bad) return Fail("scenes/a.json: expected a number"); return {}; }
//   Result<int> Parse(...)      { if (bad) return Fail(why); return 42; }
//   if (Status s = Load(...); !s) Debug::LogError(s.Error());

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace sky
{
// A failure on its way to becoming a Status or a Result<T> of any T.
struct [[nodiscard]] Failure
{
    std::string message;
};
inline Failure Fail(std::string message) { return Failure{std::move(message)}; }

class [[nodiscard]] Status
{
public:
    Status() = default; // success
    Status(Failure f) : m_Failed(true), m_Error(std::move(f.message)) {}

    bool IsOk() const { return !m_Failed; }
    explicit operator bool() const { return !m_Failed; }
    // The message of a failure; empty on success.
    const std::string& Error() const { return m_Error; }
    // For callers that have nothing to add: the failure was already reported.
    void IgnoreError() const {}

private:
    bool m_Failed = false;
    std::string m_Error;
};

template <class T> class [[nodiscard]] Result
{
    static_assert(!std::is_reference_v<T>, "a Result holds its value");

public:
    Result(T value) : m_Value(std::move(value)) {}
    template <class U>
    requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, Result> &&
             !std::is_same_v<std::remove_cvref_t<U>, Failure> && !std::is_same_v<std::remove_cvref_t<U>, T>)
        Result(U&& value)
        : m_Value(std::forward<U>(value))
    {
    }
    Result(Failure f) : m_Error(std::move(f.message)) {}

    bool IsOk() const { return m_Value.has_value(); }
    explicit operator bool() const { return m_Value.has_value(); }
    const std::string& Error() const { return m_Error; }

    // The value; only on success (the caller checked IsOk()).
    T& Value() & { return *m_Value; }
    const T& Value() const& { return *m_Value; }
    T&& Value() && { return std::move(*m_Value); }
    T* operator->() { return &*m_Value; }
    const T* operator->() const { return &*m_Value; }
    T& operator*() & { return *m_Value; }
    const T& operator*() const& { return *m_Value; }

    T ValueOr(T fallback) const& { return m_Value ? *m_Value : std::move(fallback); }
    T ValueOr(T fallback) && { return m_Value ? std::move(*m_Value) : std::move(fallback); }
    // The outcome without the value.
    Status ToStatus() const { return IsOk() ? Status() : Status(Fail(m_Error)); }
    void IgnoreError() const {}

private:
    std::optional<T> m_Value;
    std::string m_Error;
};
} // namespace sky
