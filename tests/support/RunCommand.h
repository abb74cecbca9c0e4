#pragma once
// Runs a shell command as a test would run the game: what it printed on stdout (add "2>&1" to
// the command for stderr too) and how it ended.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace sky::test
{
struct CommandResult
{
    int status = -1; // the exit status, or -1 when it did not exit (a signal, no shell)
    std::string output;
};

inline CommandResult RunCommand(const std::string& command)
{
    CommandResult r;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p))
        r.output.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}
} // namespace sky::test
