#pragma once
// The interface's fonts: DejaVu Sans (regular and bold) for Latin text and WenQuanYi Micro Hei
// for the Chinese texts. Each character is drawn from the first face that has it: the DejaVu
// face of the wanted weight, then the CJK face (which has no bold; it is used as is).
//
// The font files are read on first use and kept for the whole process, from
// "<content>/fonts/" if present there, else from the system font folders. Glyphs are
// rasterised on demand at the exact pixel size they are drawn at, into one-byte coverage atlases
// (512 x 512 pages shared by every size) that live for the whole process.

#include <string>

namespace sky::Fonts
{
enum Face
{
    kRegular = 0,
    kBold = 1,
    kCjk = 2,
    kFaceCount = 3
};

// The face that draws `codepoint`, or -1 when no face has it (nothing is drawn for it).
int FaceFor(char32_t codepoint, bool bold);
// "DejaVu Sans", "DejaVu Sans Bold", "WenQuanYi Micro Hei".
const char* FaceName(int face);
bool FaceAvailable(int face);
// Why a face could not be loaded (empty when all loaded).
std::string LoadErrors();
// Line height (ascent - descent + gap) of the Latin face at this pixel size.
float LineHeight(float pixelSize);
// Number of atlas textures made so far (diagnostics, tests).
int AtlasPageCount();
} // namespace sky::Fonts
