#!/usr/bin/env python3
"""Build gfx/fonts/hershey_data.cpp, the stroked fonts, from Hershey .jhf files.

Usage: python3 tools/gen_hershey.py [JHF_DIR] [-o OUTPUT]

JHF_DIR holds rowmant.jhf (Roman triplex, font 1) and rowmans.jhf (Roman
simplex, font 2); it defaults to /usr/share/hershey-fonts, where Debian's
hershey-fonts-data package puts them. Without -o the C++ goes to stdout.

A few glyphs are mended on the way (see mend_*): the texts we draw need
plain ASCII shapes, and one glyph has broken bounds.
"""

import argparse
import os
import sys

FONT_FIRST = 32
FONT_COUNT = 96
PEN_UP = -128

ACKNOWLEDGEMENT = """\
The Hershey Fonts were originally created by Dr. A. V. Hershey while
working at the U. S. National Bureau of Standards.
The format of the Font data in this distribution was originally created by
James Hurt, Cognition, Inc., 900 Technology Park Drive, Billerica, MA 01821
(mit-eddie!ci-dandelion!hurt)."""


class Glyph:
    def __init__(self, number, left, right, strokes):
        self.number = number      # Hershey glyph number
        self.left = left
        self.right = right
        self.strokes = strokes    # list of polylines, each a list of (x, y)
        self.mended = None        # why it was changed, if it was

    def extent(self):
        pts = [p for s in self.strokes for p in s]
        if not pts:
            return None
        xs = [x for x, _ in pts]
        ys = [y for _, y in pts]
        return min(xs), max(xs), min(ys), max(ys)


def coord(c):
    return ord(c) - ord('R')


def read_jhf(path):
    """The glyphs of a .jhf file, in file order."""
    try:
        with open(path, encoding='ascii', newline='') as f:
            lines = [l.rstrip('\r\n') for l in f]
    except OSError as e:
        sys.exit(f'{path}: {e.strerror}')
    glyphs = []
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if not line.strip():
            continue
        number = int(line[0:5])
        pairs = int(line[5:8])
        data = line[8:]
        # Some Hershey files wrap long glyphs; the pair count tells us.
        # Only the line break goes: leading spaces may be pen-up pairs.
        while len(data) < 2 * pairs and i < len(lines):
            data += lines[i]
            i += 1
        if len(data) < 2 * pairs:
            sys.exit(f'{path}: glyph {number} is cut short')
        if data[2 * pairs:].strip():
            print(f'{path}: glyph {number}: ignoring trailing '
                  f'{data[2 * pairs:]!r}', file=sys.stderr)
        data = data[:2 * pairs]
        left, right = coord(data[0]), coord(data[1])
        strokes = [[]]
        for k in range(2, len(data), 2):
            pair = data[k:k + 2]
            if pair == ' R':
                strokes.append([])
            else:
                strokes[-1].append((coord(pair[0]), coord(pair[1])))
        strokes = [s for s in strokes if s]
        glyphs.append(Glyph(number, left, right, strokes))
    if len(glyphs) != FONT_COUNT:
        sys.exit(f'{path}: {len(glyphs)} glyphs, expected {FONT_COUNT}')
    return glyphs


def glyph(font, ch):
    return font[ord(ch) - FONT_FIRST]


# Each mend takes the font and whether it is the triplex one; the triplex
# shapes get a second, parallel stroke so they weigh like their neighbours.

def mend_zero_width(font, triplex):
    # Triplex 'J' comes with bounds "JJ" (no advance) although its strokes
    # span -6..6; give it the 2-unit side bearings of I, H and N.
    for g in font:
        ext = g.extent()
        if ext and g.right <= g.left:
            old = (g.left, g.right)
            g.left, g.right = ext[0] - 2, ext[1] + 2
            g.mended = f'bounds {old} -> {(g.left, g.right)}'


def mend_caret(font, triplex):
    # '^' is an up arrow reaching down to the base line; we need a caret.
    g = glyph(font, '^')
    g.strokes = [[(-5, -7), (0, -12), (5, -7)]]
    if triplex:
        g.strokes.append([(-4, -7), (0, -11), (4, -7)])
    g.mended = 'caret'


def mend_quotes(font, triplex):
    # '`' and '\'' are curly typographic quotes; ASCII wants a straight
    # grave accent and a vertical apostrophe, as tall as '"'.
    g = glyph(font, '`')
    if triplex:      # bounds -5..6: centre on 0.5
        g.strokes = [[(-2, -12), (2, -7)], [(-1, -12), (3, -7)]]
    else:
        g.strokes = [[(-2, -12), (2, -7)]]
    g.mended = 'straight grave'
    g = glyph(font, "'")
    if triplex:
        g.strokes = [[(0, -12), (0, -5)], [(1, -12), (1, -5)]]
    else:
        g.strokes = [[(0, -12), (0, -5)]]
    g.mended = 'straight apostrophe'


def mend_underscore(font, triplex):
    # '_' sits two units under the base line; we want it on the line, just
    # under the letters, across the full advance.
    g = glyph(font, '_')
    if triplex:
        g.strokes = [[(g.left, 9), (g.right, 9)], [(g.left, 10), (g.right, 10)]]
    else:
        g.strokes = [[(g.left, 10), (g.right, 10)]]
    g.mended = 'moved up to the base line'


def mend_equals(font, triplex):
    # The small font's '=' has its bars 6 units apart: at the panel's size
    # they land on adjacent rows and read as one thick dash ("A1=", "P1=").
    # 8 units apart keeps a blank row between them at every size.
    if triplex:
        return
    g = glyph(font, '=')
    g.strokes = [[(-9, -4), (9, -4)], [(-9, 4), (9, 4)]]
    g.mended = 'bars 8 units apart'


MENDS = (mend_zero_width, mend_caret, mend_quotes, mend_underscore, mend_equals)


def char_name(code):
    ch = chr(code)
    if code == 127:
        return 'degree'
    if ch == "'":
        return "'\\''"
    if ch == '\\':
        return "'\\\\'"
    return f"'{ch}'"


def emit_font(out, name, font_id, font):
    pts = []
    rows = []
    for idx, g in enumerate(font):
        first = len(pts)
        for n, stroke in enumerate(g.strokes):
            if n:
                pts.append((PEN_UP, PEN_UP))
            pts.extend(stroke)
        rows.append((idx, g, first, len(pts) - first))
    if len(pts) > 0xFFFF:
        sys.exit(f'{name}: {len(pts)} points do not fit uint16_t')
    for x, y in pts:
        if not -128 <= x <= 127 or not -128 <= y <= 127:
            sys.exit(f'{name}: point {(x, y)} out of int8_t range')

    def fmt(p):
        return '{PEN_UP, PEN_UP}' if p[0] == PEN_UP else f'{{{p[0]}, {p[1]}}}'

    out.write(f'static const int8_t {name}_pt[][2] = {{\n')
    for idx, g, first, count in rows:
        if not count:
            continue
        note = f' (mended: {g.mended})' if g.mended else ''
        out.write(f'    // {char_name(FONT_FIRST + idx)} Hershey {g.number}{note}\n')
        line = '   '
        for p in pts[first:first + count]:
            item = ' ' + fmt(p) + ','
            if len(line) + len(item) > 79:
                out.write(line + '\n')
                line = '   '
            line += item
        out.write(line + '\n')
    out.write('};\n\n')

    out.write(f'static const StrokeGlyph {name}_glyph[FONT_COUNT] = {{\n')
    for idx, g, first, count in rows:
        out.write(f'    {{{g.left}, {g.right}, {first}, {count}}},'
                  f'  // {char_name(FONT_FIRST + idx)}\n')
    out.write('};\n\n')
    out.write(f'const StrokeFont {name}_font = {{{font_id}, {name}_glyph, {name}_pt}};\n')


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('jhf_dir', nargs='?', default='/usr/share/hershey-fonts',
                    help='directory holding rowmant.jhf and rowmans.jhf')
    ap.add_argument('-o', '--output', help='write here instead of stdout')
    args = ap.parse_args()

    fonts = []
    for name, font_id, file in (('triplex', 1, 'rowmant.jhf'),
                                ('small', 2, 'rowmans.jhf')):
        font = read_jhf(os.path.join(args.jhf_dir, file))
        for mend in MENDS:
            mend(font, name == 'triplex')
        fonts.append((name, font_id, file, font))

    out = open(args.output, 'w', newline='\n') if args.output else sys.stdout
    out.write('// Generated by tools/gen_hershey.py from the Hershey fonts '
              '(rowmant.jhf,\n// rowmans.jhf). Do not edit: change the '
              'generator and run it again.\n//\n')
    for l in ACKNOWLEDGEMENT.splitlines():
        out.write(f'// {l}\n')
    out.write('\n#include "gfx/fonts/fonts.h"\n\n')
    for n, (name, font_id, file, font) in enumerate(fonts):
        if n:
            out.write('\n')
        out.write(f'// Font {font_id}, from {file}.\n')
        emit_font(out, name, font_id, font)
    if out is not sys.stdout:
        out.close()


if __name__ == '__main__':
    main()
