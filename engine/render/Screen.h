#pragma once
// The size of what the game draws into: the window's drawable area in pixels (on a high-DPI
// display, physical pixels), or the offscreen frame in headless runs. The platform layer
// sets it at start-up and on every resize; everything else only reads it. Camera screen
// points, pointer positions (Input) and the UI's screen rectangles use these pixels with
// (0, 0) at the bottom-left and y up; the renderer's 2-D draw lists use them from the
// top-left with y down.

namespace sky::Screen
{
int width();
int height();
// Dots per inch of the display (96 when the platform cannot tell, and in headless runs).
float dpi();
// Platform and tests only.
void SetSize(int width, int height, float dpi = 96.0f);
} // namespace sky::Screen
