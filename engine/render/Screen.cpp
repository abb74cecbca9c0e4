/*
 * Keeps the current drawing size and density in globals, with sizes held to at least 1 so
 * divisions by them stay finite.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace sky::Screen
{
namespace
{
int g_Width = 1280;
int g_Height = 720;
float g_Dpi = 96.0f;
} // namespace

int width() { return g_Width; }
int height() { return g_Height; }
float dpi() { return g_Dpi; }

void SetSize(int w, int h, float d)
{
    g_Width = std::max(1, w);
    g_Height = std::max(1, h);
    g_Dpi = d > 0 ? d : 96.0f;
}
} // namespace sky::Screen
