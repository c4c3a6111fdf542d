#!/usr/bin/python3
"""Characters the CJK font must keep, and a check of a cut-down font.

    cjk_chars.py collect OUT DIR...   every non-ASCII character in the text
                                      files under DIR (sources, text tables,
                                      layouts), plus printable ASCII and the
                                      common CJK and general punctuation;
                                      OUT is rewritten only when it changes
    cjk_chars.py check FONT CHARS     fails when FONT lacks a glyph for a
                                      Han or CJK-punctuation character of CHARS
"""

import os
import sys

TEXT_EXT = {".cpp", ".h", ".hpp", ".json", ".plist", ".txt", ".csv", ".tsv", ".xml", ".lua", ".md"}

EXTRA = (
    [chr(c) for c in range(0x20, 0x7F)]
    + [chr(c) for c in range(0x3000, 0x3020)]          # 、。〈〉《》「」『』【】〔〕 ...
    + [chr(c) for c in range(0xFF01, 0xFF5F)]          # full-width ！＂＃ ... ～
    + list("\u00b7\u00d7\u00f7\u2014\u2013\u2018\u2019\u201c\u201d\u2026\u2022\u00a9\u00ae\u2122")
)


def collect(out, dirs):
    chars = set(EXTRA)
    for top in dirs:
        for dirpath, dirnames, files in os.walk(top):
            dirnames.sort()
            for name in sorted(files):
                if os.path.splitext(name)[1].lower() not in TEXT_EXT:
                    continue
                path = os.path.join(dirpath, name)
                try:
                    with open(path, encoding="utf-8") as f:
                        text = f.read()
                except (UnicodeDecodeError, OSError) as e:
                    print(f"cjk_chars: skipping {path}: {e}", file=sys.stderr)
                    continue
                chars.update(c for c in text if ord(c) > 0x7F and c.isprintable())
    text = "".join(sorted(chars)) + "\n"
    old = None
    if os.path.exists(out):
        with open(out, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)
    print(f"cjk_chars: {len(chars)} characters", file=sys.stderr)


def is_cjk(c):
    o = ord(c)
    return 0x3000 <= o <= 0x303F or 0x3400 <= o <= 0x9FFF or 0xFF00 <= o <= 0xFFEF


def check(font, chars_file):
    from fontTools.ttLib import TTFont

    cmap = TTFont(font, lazy=True).getBestCmap()
    with open(chars_file, encoding="utf-8") as f:
        wanted = [c for c in f.read() if is_cjk(c)]
    missing = [c for c in wanted if ord(c) not in cmap]
    if missing:
        sys.exit(f"cjk_chars: {font} lacks {len(missing)} characters: {''.join(missing[:40])}")


def main(argv):
    if len(argv) >= 3 and argv[1] == "collect":
        collect(argv[2], argv[3:])
    elif len(argv) == 4 and argv[1] == "check":
        check(argv[2], argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
