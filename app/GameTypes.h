#pragma once
// Registers every component type content files may name: the engine's and every game
// folder's. Call once at start-up (the game, tests, benchmarks); calling again does nothing.

namespace sky
{
void RegisterGameTypes();
} // namespace sky
