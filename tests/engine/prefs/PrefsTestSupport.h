#pragma once
// Shared by the preferences tests: scratch folders, log capture, and child processes that run
// this same test binary in a helper mode (see PrefsTestMain.cpp).

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/LogCapture.h"

namespace sky::test
{
// A fresh folder under $TMPDIR, removed with everything in it at the end of the scope.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::string Str() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

// Values of every type, edge values included, that a child writes and a later process checks.
std::vector<PlayerPrefs::Entry> SampleValues();

// The burst writes key i with a value whose type cycles through int, float, string.
std::string BurstKey(int i);
void WriteBurstValue(int i);
// Empty when key i holds its value, else what is wrong.
std::string CheckBurstValue(int i);

// Runs this test binary as "--prefs-child <args...>" and waits; returns the wait status.
int RunChild(const std::vector<std::string>& args);
// Starts it without waiting; returns its pid. Descriptors made by plain pipe() are inherited.
int StartChild(const std::vector<std::string>& args);

// The helper modes; returns the child's exit code.
int ChildMain(const std::vector<std::string>& args);

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
} // namespace sky::test
