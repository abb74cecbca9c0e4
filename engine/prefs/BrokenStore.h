#pragma once
// Private to engine/prefs: moving a store that cannot be trusted out of the way, so that the
// player's old file survives for inspection while the game starts on a fresh one.

#include <ctime>
#include <filesystem>
#include <string>

namespace sky::prefs
{
// "<file>.broken-YYYYMMDD-HHMMSS" (local time), then with "-1", "-2"... while that name or its
// -wal/-shm companion is taken. Empty if no free name was found.
std::filesystem::path AsideName(const std::filesystem::path& file, std::time_t when);

// Renames the file, then its -wal and -shm companions, to AsideName(file, when). movedTo is set
// once the main file has moved. A companion that cannot follow is deleted instead, because a
// stale log beside a fresh store would be replayed into it; false (with `error`) if even that
// fails or the main file cannot move.
bool MoveAside(const std::filesystem::path& file, std::time_t when, std::filesystem::path& movedTo, std::string& error);
} // namespace sky::prefs
