#!/usr/bin/env python3
"""Writes the layout golden files of the C source writer tests.

This is a second, deliberately naive implementation of the C source format,
kept apart from the C++ writer so that the golden files do not come from the
code they check. The two worked-example files (example_*.c) are written by hand
and are not touched here.

Run from this folder: python3 generate.py
"""

CRLF = b"\r\n"
RULE = "// " + "-" * 33

LAYOUTS = ["byte_array", "byte_array_with_code", "word_array", "code_and_data"]

# Segment i goes to bit 15 - i, except n, which shares bit 5 with m; bits 0, 1
# and 4 get no segment.
SPECIAL_ASSIGNMENT = [15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 5, 3, 2]

SPECIAL_ENTRIES = [
    (0x41, 0x0477),  # A: a b c e f g m
    (0x27, 0x0100),  # apostrophe: j
    (0x5C, 0x2080),  # backslash: h r
    (0x0A, 0x3FFF),  # not printable, every segment
    (0xA7, 0xC009),  # section sign; bits 14 and 15 besides a and d
    (0x20, 0x0C00),  # blank, not printable; m and n share one bit
    (0xB0, 0x0000),  # degree sign, no segment
    (0xB4, 0x8000),  # acute accent, last; bit 15 only, so nothing
]

SPECIAL_SETTINGS = {
    "name": "seg14_font",
    "preceding": "#include <stdint.h>\n#define FONT_SECTION",
    "succeeding": "/* end */",
    "date": "01.02.2024 09:05:00",
    "assignment": SPECIAL_ASSIGNMENT,
}

EMPTY_SETTINGS = {
    "name": "charset",
    "preceding": "",
    "succeeding": "",
    "date": "15.03.2010 16:41:07",
    "assignment": list(range(14)),
}


def printable(code):
    return 33 <= code <= 126 or code in (167, 176, 180)


def mapped(word, assignment):
    result = 0
    for segment in range(14):
        if word & (1 << segment):
            result |= 1 << assignment[segment]
    return result


def hx(value):
    return "0x%02X" % value


def line(out, text):
    out.append(text.encode("latin-1") + CRLF)


def code_text(out, text):
    # The memo text, its own line breaks as CR LF, then one CR LF.
    text = text.replace("\r\n", "\n")
    out.append(text.replace("\n", "\r\n").encode("latin-1") + CRLF)


def entry(out, body, last, code):
    raw = ("    " + body + (" " if last else ",")).encode("latin-1")
    if code is not None and printable(code):
        raw += b"          // '" + bytes([code]) + b"'"
    out.append(raw + CRLF)


def render(layout, high_first, entries, s):
    name = s["name"]
    values = []
    for code, word in entries:
        m = mapped(word, s["assignment"])
        h, l = m >> 8, m & 0xFF
        first, second = (h, l) if high_first else (l, h)
        values.append((code, first, second))
    order = "high-byte first" if high_first else "low-byte first"
    pair = "data high-byte, data low-byte" if high_first else "data low-byte, data high-byte"

    out = []
    line(out, RULE)
    line(out, '// Exported charset from "Vexilpad"')
    line(out, RULE)
    line(out, "// " + s["date"])
    for _ in range(3):
        line(out, "")
    if layout == "code_and_data":
        line(out, "// Code part of charset '" + name + "'")
    else:
        line(out, "// Format:")
        if layout == "byte_array":
            line(out, "//   " + pair)
        elif layout == "byte_array_with_code":
            line(out, "//   code, " + pair)
        else:
            line(out, "//   16 bit values with " + order)
    code_text(out, s["preceding"])
    if layout == "word_array":
        line(out, "const unsigned int " + name + "[] =")
    elif layout == "code_and_data":
        line(out, "const unsigned char " + name + "_code[] =")
    else:
        line(out, "const unsigned char " + name + "[] =")
    line(out, "{")
    for k, (code, first, second) in enumerate(values):
        last = k == len(values) - 1
        if layout == "byte_array":
            entry(out, hx(first) + ", " + hx(second), last, None)
        elif layout == "byte_array_with_code":
            entry(out, hx(code) + ", " + hx(first) + ", " + hx(second), last, code)
        elif layout == "word_array":
            entry(out, hx(first) + "%02X" % second, last, None)
        else:
            entry(out, hx(code), last, code)
    line(out, "};")
    code_text(out, s["succeeding"])
    if layout == "code_and_data":
        line(out, "")
        line(out, "")
        line(out, "// Data part of charset '" + name + "'")
        line(out, "// Format:")
        line(out, "//   16 bit values with " + order)
        code_text(out, s["preceding"])
        line(out, "const unsigned int " + name + "_data[] =")
        line(out, "{")
        for k, (code, first, second) in enumerate(values):
            entry(out, hx(first) + "%02X" % second, k == len(values) - 1, code)
        line(out, "};")
        code_text(out, s["succeeding"])
    for _ in range(3):
        line(out, "")
    return b"".join(out)


def main():
    for index, layout in enumerate(LAYOUTS):
        for high_first in (True, False):
            order = "high" if high_first else "low"
            with open("special_%d_%s_%s.c" % (index, layout, order), "wb") as f:
                f.write(render(layout, high_first, SPECIAL_ENTRIES, SPECIAL_SETTINGS))
        with open("empty_%d_%s.c" % (index, layout), "wb") as f:
            f.write(render(layout, True, [], EMPTY_SETTINGS))


if __name__ == "__main__":
    main()
