#!/usr/bin/python3
"""Writes the game's fonts for the browser build, cut down to the characters the game can show.

The desktop reads the whole system fonts; a page downloads them, and the Chinese font alone is
5 MB. Every text the game shows comes from its content files or its source, so the characters
found there (plus the Latin ranges, for names and numbers) are all the page needs.

    web-fonts.py OUT_DIR SOURCE_ROOT
"""
import logging
import os
import sys

from fontTools import subset

FONTS = [
    # (file the game looks for, system file, keep the Latin ranges)
    ("DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", True),
    ("DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", True),
    ("wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", False),
]
# Latin, its accents, punctuation, currency, arrows, a few symbols; the CJK punctuation and
# full-width forms go with the Chinese font.
LATIN = [(0x20, 0x24F), (0x2000, 0x206F), (0x20A0, 0x20CF), (0x2100, 0x215F), (0x2190, 0x21FF), (0x25A0, 0x25FF)]
CJK_EXTRA = [(0x3000, 0x303F), (0xFF00, 0xFFEF)]
TEXT_SUFFIXES = (".json", ".cpp", ".h", ".txt")
SKIP_DIRS = {"build", "build-web", "build-asan", ".git", "node_modules", "tests", "bench"}


def characters_in(root):
    found = set()
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in SKIP_DIRS and not d.startswith("build")]
        for name in files:
            if name.endswith(TEXT_SUFFIXES):
                with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                    found.update(ord(c) for c in f.read() if ord(c) > 0x7E)
    return found


def main():
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    out, root = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    used = characters_in(root)
    for file, system, latin in FONTS:
        unicodes = set(used)
        for low, high in (LATIN if latin else CJK_EXTRA):
            unicodes.update(range(low, high + 1))
        if not latin:
            unicodes.update(range(0x20, 0x7F))
        options = subset.Options()
        options.font_number = 0
        options.hinting = False
        options.legacy_kern = True  # the game kerns with the classic table
        options.layout_features = []
        options.name_IDs = [1, 2]
        options.notdef_outline = True
        options.desubroutinize = True
        font = subset.load_font(system, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=unicodes)
        subsetter.subset(font)
        # Saved as a single font under the name the game looks for (stb_truetype reads either).
        subset.save_font(font, os.path.join(out, file), options)


if __name__ == "__main__":
    main()
