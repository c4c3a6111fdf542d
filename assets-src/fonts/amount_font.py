#!/usr/bin/python3
"""The font of counted amounts: digits, with the slash drawn as a times sign.

    amount_font.py LATIN OUT

Reads the rounded Latin font LATIN and writes OUT: its digits, its plus and
minus, and its multiplication sign in the slash's place, so a label that
reads "/30" shows "×30" beside a coin. The source font's name is reserved
by its licence, so the result carries a name of its own.
"""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Wordwheel Amounts"
KEEP = "0123456789+-/\u00d7 "


def main(src, out):
    font = TTFont(src)
    times = font.getBestCmap().get(0xD7)
    if times is None:
        sys.exit(f"{src} has no multiplication sign")
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap[0x2F] = times
    opts = subset.Options()
    opts.name_IDs = []
    opts.layout_features = []
    opts.notdef_outline = True
    sub = subset.Subsetter(opts)
    sub.populate(text=KEEP)
    sub.subset(font)
    name = font["name"]
    name.names = []
    style = "Bold"
    for nid, text in ((1, FAMILY), (2, style), (3, f"{FAMILY} {style}"), (4, f"{FAMILY} {style}"),
                      (6, FAMILY.replace(" ", "") + "-" + style),
                      (13, "Modified from a font under the SIL Open Font License 1.1; "
                           "see Comfortaa-OFL.txt.")):
        name.setName(text, nid, 3, 1, 0x409)
    font.save(out)
    check = TTFont(out).getBestCmap()
    if check.get(0x2F) != check.get(0xD7) or any(ord(c) not in check for c in "0123456789"):
        sys.exit(f"{out}: the slash or a digit is missing")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
