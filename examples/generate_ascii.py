#!/usr/bin/env python3
"""Writes ascii.chs, the starter charset: the printable ASCII characters 0x20 to
0x7E in code order, each drawn with the 14 segments of the display.

The segments, by letter (bit i of the segment word is letter i of
"abcdefghjkmnpr"):

        aaaaaaaaa
       f h  j  k b        a top bar           g middle bar, left half
       f  h j k  b        b upper right       m middle bar, right half
       f   hjk   b        c lower right       h upper left diagonal
        gggg mmmm         d bottom bar        j upper centre vertical
       e   rpn   c        e lower left        k upper right diagonal
       e  r p n  c        f upper left        n lower right diagonal
       e r  p  n c                            p lower centre vertical
        ddddddddd                             r lower left diagonal

Lower-case letters get a lower-case design where one reads well on a real
display (b c d h n o r t u); the others are shown in upper case for both cases.
Without a decimal point some marks must share a shape: "(" and "<", ")" and ">",
"[" and "C". The colon is the two centre verticals, so the bar "|" is the left
edge; the full stop is the lower centre vertical and the comma the lower left
diagonal.

Run from this folder: python3 generate_ascii.py
Then draw the sheet: vexilpad-cli render ascii.chs -o ascii.png --scale 1
"""

LETTERS = "abcdefghjkmnpr"

GLYPHS = {
    " ": "",
    "!": "j",
    '"': "jb",
    "#": "bcdgjmp",
    "$": "acdfgjmp",
    "%": "cfgjkmpr",
    "&": "adeghjn",
    "'": "k",
    "(": "kn",
    ")": "hr",
    "*": "ghjkmnpr",
    "+": "gjmp",
    ",": "r",
    "-": "gm",
    ".": "p",
    "/": "kr",
    "0": "abcdefkr",
    "1": "bck",
    "2": "abdegm",
    "3": "abcdm",
    "4": "bcfgm",
    "5": "acdfgm",
    "6": "acdefgm",
    "7": "akp",
    "8": "abcdefgm",
    "9": "abcdfgm",
    ":": "jp",
    ";": "jr",
    "<": "kn",
    "=": "dgm",
    ">": "hr",
    "?": "abmp",
    "@": "abdefjm",
    "A": "abcefgm",
    "B": "abcdjmp",
    "C": "adef",
    "D": "abcdjp",
    "E": "adefg",
    "F": "aefg",
    "G": "acdefm",
    "H": "bcefgm",
    "I": "adjp",
    "J": "bcde",
    "K": "efgkn",
    "L": "def",
    "M": "bcefhk",
    "N": "bcefhn",
    "O": "abcdef",
    "P": "abefgm",
    "Q": "abcdefn",
    "R": "abefgmn",
    "S": "acdhm",
    "T": "ajp",
    "U": "bcdef",
    "V": "efkr",
    "W": "bcefnr",
    "X": "hknr",
    "Y": "hkp",
    "Z": "adkr",
    "[": "adef",
    "\\": "hn",
    "]": "abcd",
    "^": "nr",
    "_": "d",
    "`": "h",
    "b": "defgp",
    "c": "deg",
    "d": "bcdmp",
    "h": "efgp",
    "n": "cegm",
    "o": "cdegm",
    "r": "eg",
    "t": "defg",
    "u": "cde",
    "{": "adgjp",
    "|": "ef",
    "}": "adjmp",
    "~": "begm",
}


def word(segments):
    value = 0
    for letter in segments:
        value |= 1 << LETTERS.index(letter)
    return value


def design(character):
    if character in GLYPHS:
        return GLYPHS[character]
    return GLYPHS[character.upper()]


def main():
    lines = ["VexilCharsetFile_V1.0", "[START]"]
    for code in range(0x20, 0x7F):
        lines.append("0x%.2X, 0x%.4X" % (code, word(design(chr(code)))))
    lines.append("[END]")
    with open("ascii.chs", "wb") as out:
        out.write("".join(line + "\r\n" for line in lines).encode("ascii"))


if __name__ == "__main__":
    main()
