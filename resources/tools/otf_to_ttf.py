#!/usr/bin/env python3
"""Build-time tool: turns an OpenType font with CFF (cubic) outlines into a
TrueType font (quadratic outlines in glyf/loca), which is what GDI+ draws.

    otf_to_ttf.py <input.otf> <output.ttf>

Names, metrics, cmap and the other tables are kept; the outlines are
approximated by quadratic splines to within max_err font units. The result
is the same for the same input, so builds are reproducible.
"""
import sys

from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable

# One font unit of error in a 1000-unit em: far below a pixel at any size
# the editor draws.
MAX_ERR = 1.0


def convert(source, target):
    font = TTFont(source)
    if "CFF " not in font:
        raise SystemExit(f"{source}: no CFF outlines to convert")
    order = font.getGlyphOrder()
    glyphs = font.getGlyphSet()

    glyf = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = {}
    for name in order:
        pen = TTGlyphPen(glyphs)
        # CFF contours run anticlockwise, TrueType ones clockwise.
        glyphs[name].draw(Cu2QuPen(pen, MAX_ERR, reverse_direction=True))
        glyf.glyphs[name] = pen.glyph()
    font["glyf"] = glyf
    font["loca"] = newTable("loca")
    del font["CFF "]
    if "VORG" in font:
        del font["VORG"]

    maxp = font["maxp"]
    maxp.tableVersion = 0x00010000
    for field in ("maxZones",):
        setattr(maxp, field, 1)
    for field in ("maxTwilightPoints", "maxStorage", "maxFunctionDefs", "maxInstructionDefs",
                  "maxStackElements", "maxSizeOfInstructions", "maxComponentElements",
                  "maxComponentDepth", "maxPoints", "maxContours", "maxCompositePoints",
                  "maxCompositeContours"):
        setattr(maxp, field, 0)

    font["head"].glyphDataFormat = 0
    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = order

    font.sfntVersion = "\x00\x01\x00\x00"
    # Fixed timestamps keep the bytes the same from build to build.
    font.recalcTimestamp = False
    font.save(target, reorderTables=True)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    convert(sys.argv[1], sys.argv[2])
