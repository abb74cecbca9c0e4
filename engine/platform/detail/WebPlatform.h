#pragma once
// Private: the browser backend's part of the platform layer. The window, GL context, input
// events and clock are SDL's, as on the desktop; this adds what only a page has: a frame loop
// the browser drives, the device's tilt, and the saved game written through to the browser's
// persistent storage (see pre.js and platform.js beside this file).

#include <functional>

namespace sky::Platform
{
// Starts the next frame's delta afresh (Platform.cpp).
void ResumeClock();
} // namespace sky::Platform

namespace sky::platform::web
{
// Hands the frame loop to the browser: frame() runs once per display frame until it returns
// an exit status (0 or more); after the tab was hidden, paused(true) and paused(false) run
// before the next frame (the game has been away). Does not return.
[[noreturn]] void RunFrames(std::function<int()> frame, std::function<void(bool)> paused);
// Feeds the latest tilt reading into engine/input (the platform's input pump calls this).
void FeedSensors();
} // namespace sky::platform::web
