#!/usr/bin/env python3
"""Writes common/code_page_tables.cc: the printers' code pages, what each
character a page lacks prints as there, and the bits of Unicode that
converting label files to them needs.

The code pages come from Python's codecs and the character properties from
its unicodedata.  A character a page lacks prints as its nearest letters:
those of OWN_LETTERS below, or else those its decompositions take it apart
into, each letter with as many of its marks as the page has; "?" where
there are none.  common/code_page_letters_check.py holds the programs to a
reference made another way.  Before anything is written, every page is checked against
the C library's iconv (through ctypes) for every character of the Basic
Multilingual Plane and every byte, so that the programs agree with what the
rest of the system does with the same page; where iconv cannot be opened the
check is skipped with a warning.

    python3 common/make_code_page_tables.py           writes the file
    python3 common/make_code_page_tables.py --check   fails if it is stale
"""

import codecs
import ctypes
import ctypes.util
import os
import re
import sys
import unicodedata

PAGES = (437, 850, 852, 858, 866, 1252)
HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.join(HERE, "code_page_tables.cc")
HEADER = os.path.join(HERE, "code_page_tables.h")
BMP = range(0x10000)


def is_surrogate(code_point):
    return 0xD800 <= code_point <= 0xDFFF


def byte_of(upper, code_point):
    """The page's byte for a character, as bytes, or None; upper is what
    page_characters gives, with the reverse memoised beside it."""
    if code_point < 0x80:
        return bytes([code_point])
    byte = upper.reverse.get(code_point)
    return None if byte is None else bytes([byte])


class UpperHalf(list):
    """The character of each byte 0x80-0xFF, None where there is none, and
    the byte of each character."""

    def __init__(self, characters):
        super().__init__(characters)
        self.reverse = {c: 0x80 + i for i, c in enumerate(characters) if c is not None}


def page_characters(page):
    """The character of each byte 0x80-0xFF of a page, None where it has none."""
    codec = codecs.lookup("cp%d" % page)
    for byte in range(0x80):
        if codec.decode(bytes([byte]))[0] != chr(byte):
            sys.exit("cp%d: byte 0x%02X is not ASCII" % (page, byte))
    upper = []
    for byte in range(0x80, 0x100):
        try:
            upper.append(ord(codec.decode(bytes([byte]))[0]))
        except UnicodeDecodeError:
            upper.append(None)
    upper = UpperHalf(upper)
    defined = [c for c in upper if c is not None]
    if len(set(defined)) != len(defined) or min(defined) < 0x80 or max(defined) > 0xFFFF:
        sys.exit("cp%d: the upper half is not one BMP character a byte, each from U+0080 up" % page)
    # The reverse must be exactly the inverse: no character of the BMP that
    # the codec encodes but does not decode to (a best fit).
    for code_point in BMP:
        if is_surrogate(code_point):
            continue
        try:
            encoded = chr(code_point).encode("cp%d" % page)
        except UnicodeEncodeError:
            encoded = None
        if encoded != byte_of(upper, code_point):
            sys.exit("cp%d: U+%04X encodes to %r, not %r" % (page, code_point, encoded, byte_of(upper, code_point)))
    return upper


class Iconv:
    """The C library's iconv, one character at a time."""

    def __init__(self):
        name = ctypes.util.find_library("c")
        self.libc = ctypes.CDLL(name, use_errno=True) if name else None
        if self.libc is None:
            return
        self.libc.iconv_open.restype = ctypes.c_void_p
        self.libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self.libc.iconv.restype = ctypes.c_size_t
        self.libc.iconv.argtypes = [ctypes.c_void_p,
                                    ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                                    ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]
        self.libc.iconv_close.argtypes = [ctypes.c_void_p]

    def open(self, to, source):
        if self.libc is None:
            return None
        handle = self.libc.iconv_open(to.encode(), source.encode())
        return None if handle in (None, ctypes.c_void_p(-1).value) else handle

    def convert(self, handle, data):
        """What iconv makes of data, or None if it refuses any of it."""
        source = ctypes.create_string_buffer(data, len(data))
        target = ctypes.create_string_buffer(16)
        source_at = ctypes.c_char_p(ctypes.addressof(source))
        target_at = ctypes.c_char_p(ctypes.addressof(target))
        source_left = ctypes.c_size_t(len(data))
        target_left = ctypes.c_size_t(16)
        self.libc.iconv(handle, None, None, None, None)
        result = self.libc.iconv(handle, ctypes.byref(source_at), ctypes.byref(source_left),
                                 ctypes.byref(target_at), ctypes.byref(target_left))
        if result == ctypes.c_size_t(-1).value or source_left.value != 0:
            return None
        return target.raw[:16 - target_left.value]

    def close(self, handle):
        self.libc.iconv_close(handle)


def check_against_iconv(page, upper, iconv):
    """Returns the disagreements between the tables and iconv, or None if
    iconv has no such page."""
    encode = iconv.open("CP%d" % page, "UTF-32BE")
    decode = iconv.open("UTF-32BE", "CP%d" % page)
    if encode is None or decode is None:
        return None
    found = []
    for code_point in BMP:
        if is_surrogate(code_point):
            continue
        ours = byte_of(upper, code_point)
        theirs = iconv.convert(encode, code_point.to_bytes(4, "big"))
        if ours != theirs:
            found.append("U+%04X: ours %r, iconv %r" % (code_point, ours, theirs))
    for byte in range(0x100):
        ours = byte if byte < 0x80 else upper[byte - 0x80]
        theirs = iconv.convert(decode, bytes([byte]))
        theirs = int.from_bytes(theirs, "big") if theirs else None
        if ours != theirs:
            found.append("byte 0x%02X: ours %r, iconv %r" % (byte, ours, theirs))
    iconv.close(encode)
    iconv.close(decode)
    return found


def starts_label(code_point):
    return code_point is not None and unicodedata.category(chr(code_point))[0] in "LNS"


def composition_pairs():
    """(base, mark, composed) for each canonical composition that NFC makes,
    all three in the BMP, in ascending order of base and mark."""
    pairs = []
    for composed in BMP:
        if is_surrogate(composed):
            continue
        decomposition = unicodedata.decomposition(chr(composed))
        if not decomposition or decomposition.startswith("<"):
            continue
        parts = [int(part, 16) for part in decomposition.split()]
        if len(parts) != 2 or max(parts) > 0xFFFF:
            continue
        # Singletons and the composition exclusions decompose but never
        # compose again: NFC itself says which pairs count.
        if unicodedata.normalize("NFC", chr(parts[0]) + chr(parts[1])) == chr(composed):
            pairs.append((parts[0], parts[1], composed))
    return sorted(pairs)


def letter_ranges():
    ranges = []
    for code_point in BMP:
        if unicodedata.category(chr(code_point)).startswith("L"):
            if ranges and ranges[-1][1] == code_point - 1:
                ranges[-1][1] = code_point
            else:
                ranges.append([code_point, code_point])
    return ranges


# The letters of our own, for characters that Unicode does not take apart
# into letters a page has.  A character of this table prints as its letters,
# each of them in turn as the page has it or as its own nearest letters;
# where the page has none of them, the character's decomposition is tried.
OWN_LETTERS = {
    # Letters with a stroke, ligatures and the Nordic and Icelandic letters,
    # which have no decomposition.
    0x00C6: "AE", 0x00E6: "ae", 0x0152: "OE", 0x0153: "oe", 0x00DF: "ss",
    0x00D0: "D", 0x00F0: "d", 0x00DE: "TH", 0x00FE: "th", 0x00D8: "O", 0x00F8: "o",
    0x0110: "D", 0x0111: "d", 0x0126: "H", 0x0127: "h", 0x0141: "L", 0x0142: "l",
    0x0166: "T", 0x0167: "t", 0x0131: "i", 0x014A: "N", 0x014B: "n", 0x0192: "f",
    # Hungarian's double acute is written as the umlaut where the page has
    # it, as Hungarian typewriters did.
    0x0150: "\u00D6", 0x0151: "\u00F6", 0x0170: "\u00DC", 0x0171: "\u00FC",
    # The Ukrainian, Belarusian and Serbian letters that code page 866 lacks,
    # as the letters they are written with there.
    0x0406: "I", 0x0456: "i", 0x0408: "J", 0x0458: "j", 0x0405: "S", 0x0455: "s",
    0x0490: "\u0413", 0x0491: "\u0433",
    # Romanian's comma below, as the cedilla that older pages give it.
    0x0218: "\u015E", 0x0219: "\u015F", 0x021A: "\u0162", 0x021B: "\u0163",
    # Quotation marks, dashes and signs, as a typewriter writes them.
    0x2018: "'", 0x2019: "'", 0x201A: "'", 0x201B: "'", 0x2032: "'", 0x02BC: "'",
    0x201C: '"', 0x201D: '"', 0x201E: '"', 0x201F: '"', 0x2033: '"',
    0x00AB: "<<", 0x00BB: ">>", 0x2039: "<", 0x203A: ">",
    0x2010: "-", 0x2012: "-", 0x2013: "-", 0x2014: "-", 0x2015: "-", 0x2212: "-",
    0x20AC: "EUR", 0x2044: "/", 0x2022: "*", 0x00B7: ".", 0x00A9: "(C)", 0x00AE: "(R)",
    # Characters that are not seen print as nothing.
    0x00AD: "", 0x200B: "", 0x200C: "", 0x200D: "", 0x2060: "", 0xFEFF: "",
}


def is_mark(code_point):
    return unicodedata.category(chr(code_point))[0] == "M"


def is_letter_category(code_point):
    return unicodedata.category(chr(code_point))[0] == "L"


def taken_apart(code_point):
    """The characters that Unicode's decompositions, canonical and
    compatibility, take a character apart into, all the way down."""
    decomposition = unicodedata.decomposition(chr(code_point))
    if not decomposition:
        return [code_point]
    parts = [int(part, 16) for part in decomposition.split() if not part.startswith("<")]
    return [inner for part in parts for inner in taken_apart(part)]


class NearestLetters:
    """What each character a page lacks prints as: the nearest letters the
    page has, as a str of characters, or None where it has none (the
    character prints as "?")."""

    def __init__(self, upper, pairs):
        self.upper = upper
        self.composed = {(base, mark): composed for base, mark, composed in pairs}
        self.found = {}

    def has(self, code_point):
        return code_point < 0x80 or code_point in self.upper.reverse

    def of(self, code_point):
        if self.has(code_point):
            return chr(code_point)
        if code_point not in self.found:
            self.found[code_point] = None  # a table that went round in a circle
            self.found[code_point] = self.look_up(code_point)
        return self.found[code_point]

    def look_up(self, code_point):
        letters = self.spell(OWN_LETTERS[code_point]) if code_point in OWN_LETTERS else None
        if letters is not None:
            return letters
        parts = taken_apart(code_point)
        if parts == [code_point]:
            # A combining mark that composes with nothing the page has
            # leaves its letter as it is.
            return "" if is_mark(code_point) else None
        return self.spell_parts(parts)

    def spell(self, text):
        letters = [self.of(ord(character)) for character in text]
        return None if None in letters else "".join(letters)

    def spell_parts(self, parts):
        """Each character with the marks that follow it, as one letter of
        the page; marks with no character before them print as nothing."""
        letters = ""
        start = 0
        while start < len(parts):
            end = start + 1
            while end < len(parts) and is_mark(parts[end]):
                end += 1
            if is_mark(parts[start]):
                start += 1
                continue
            letter = self.with_marks(parts[start], parts[start + 1:end])
            if letter is None:
                return None
            letters += letter
            start = end
        return letters

    def with_marks(self, base, marks):
        """The letter that base and the most of its marks, in their order,
        compose to, the page having it; else the base's own nearest letters
        with the most of the marks.  Only a letter loses marks: an equals
        sign that loses its slash says the opposite, and a spacing accent
        (a space and a mark) is no letter at all."""
        if marks and not is_letter_category(base):
            kept, composed = self.most_marks(base, marks)
            return chr(composed) if kept == len(marks) else None
        kept, composed = self.most_marks(base, marks)
        if composed is not None:
            return chr(composed)
        letters = self.of(base)
        if letters is not None and len(letters) == 1 and ord(letters) != base and marks:
            kept, composed = self.most_marks(ord(letters), marks)
            if composed is not None:
                return chr(composed)
        return letters

    def most_marks(self, base, marks):
        """What base composes to with the most marks the page has, taking
        the earlier of two marks, and how many it kept; None if the page
        has not even base."""
        best = None  # (marks kept, character)
        pending = [(base, 0, 0)]
        while pending:
            character, at, kept = pending.pop()
            if at == len(marks):
                if self.has(character) and (best is None or kept > best[0]):
                    best = (kept, character)
                continue
            # Skipping is tried after taking, so that taking wins a tie.
            pending.append((character, at + 1, kept))
            composed = self.composed.get((character, marks[at]))
            if composed is not None:
                pending.append((composed, at + 1, kept + 1))
        return (0, None) if best is None else best


def page_letters(upper, pairs):
    """The bytes in the page of what each character of the Basic Multilingual
    Plane that the page lacks prints as, or None where it prints as "?"."""
    nearest = NearestLetters(upper, pairs)
    found = {}
    for code_point in BMP:
        if is_surrogate(code_point) or nearest.has(code_point):
            continue
        letters = nearest.of(code_point)
        if letters is not None:
            found[code_point] = b"".join(byte_of(upper, ord(letter)) for letter in letters)
    return found


def numbers(values, digits, per_line, indent):
    """values as C++ hexadecimal literals, per_line to a line."""
    text = ["0x%0*X" % (digits, value) for value in values]
    lines = [", ".join(text[i:i + per_line]) for i in range(0, len(text), per_line)]
    return (",\n" + " " * indent).join(lines)


def header_constant(name):
    """A size that code_page_tables.h fixes, read from it so that the two
    cannot disagree."""
    with open(HEADER, encoding="ascii") as header:
        found = re.search(r"\b%s = (?:[a-z:_0-9]+\{)?(0x[0-9A-Fa-f]+|[0-9]+)\}?" % name, header.read())
    if not found:
        sys.exit("%s: no %s" % (HEADER, name))
    return int(found.group(1), 0)


class BlockPool:
    """Blocks of equal size, each kept once; block 0 is all zeros."""

    def __init__(self, size):
        self.blocks = [(0,) * size]
        self.index = {self.blocks[0]: 0}

    def add(self, block):
        block = tuple(block)
        if block not in self.index:
            self.index[block] = len(self.blocks)
            self.blocks.append(block)
        return self.index[block]


class LetterPool:
    """The bytes each character prints as, each kept once and numbered from
    1 (0 is "?"), and where each ends in the bytes of them all."""

    def __init__(self):
        self.index = {}
        self.ends = [0]
        self.bytes = b""

    def add(self, letters):
        if letters not in self.index:
            self.bytes += letters
            self.ends.append(len(self.bytes))
            self.index[letters] = len(self.ends) - 1
        return self.index[letters]


def code_page_entry(page, upper, byte_pool, letters, letter_pool, substitute_pool):
    block_size = header_constant("kCharacterBlockSize")
    limit = header_constant("kPageCharacterLimit")
    if max(c for c in upper if c is not None) >= limit:
        sys.exit("cp%d has characters from kPageCharacterLimit up" % page)
    byte_blocks = []
    for first in range(0, limit, block_size):
        byte_blocks.append(byte_pool.add(
            upper.reverse.get(c, 0) if c >= 0x80 else 0 for c in range(first, first + block_size)))
    label_starts = [0] * 16
    for i, c in enumerate(upper):
        if starts_label(c):
            label_starts[i >> 3] |= 1 << (i & 7)
    no_break_space = 0x80 + upper.index(0xA0) if 0xA0 in upper else -1
    substitute_size = header_constant("kSubstituteBlockSize")
    substitute_blocks = []
    for first in range(0, 0x10000, substitute_size):
        substitute_blocks.append(substitute_pool.add(
            letter_pool.add(letters[c]) if c in letters else 0 for c in range(first, first + substitute_size)))
    return "\n".join([
        "    {%d," % page,
        "     {" + numbers([c or 0 for c in upper], 4, 8, 6) + "},",
        "     {" + numbers(byte_blocks, 2, 16, 6) + "},",
        "     {" + numbers(label_starts, 2, 16, 6) + "},",
        "     %s," % (("0x%02X" % no_break_space) if no_break_space >= 0 else "-1"),
        "     {" + numbers(substitute_blocks, 2, 16, 6) + "}},",
    ])


def mark_blocks(pairs):
    """Which characters are second in a pair, as a bitmap a block at a time:
    the block of each 256 characters of the BMP, and the blocks."""
    block_size = header_constant("kMarkBlockSize")
    marks = set(mark for _, mark, _ in pairs)
    pool = BlockPool(block_size // 8)
    which = []
    for first in range(0, 0x10000, block_size):
        bits = [0] * (block_size // 8)
        for c in range(first, first + block_size):
            if c in marks:
                bits[(c - first) >> 3] |= 1 << ((c - first) & 7)
        which.append(pool.add(bits))
    return which, pool.blocks


def block_rows(blocks, digits, per_line):
    return ",\n".join("    {" + numbers(block, digits, per_line, 5) + "}" for block in blocks)


def generate():
    iconv = Iconv()
    entries = []
    byte_pool = BlockPool(header_constant("kCharacterBlockSize"))
    letter_pool = LetterPool()
    substitute_pool = BlockPool(header_constant("kSubstituteBlockSize"))
    pairs = composition_pairs()
    for page in PAGES:
        upper = page_characters(page)
        disagreements = check_against_iconv(page, upper, iconv)
        if disagreements is None:
            print("warning: iconv has no CP%d here; its table is unchecked" % page, file=sys.stderr)
        elif disagreements:
            sys.exit("CP%d differs from iconv:\n  " % page + "\n  ".join(disagreements[:20]))
        letters = page_letters(upper, pairs)
        entries.append(code_page_entry(page, upper, byte_pool, letters, letter_pool, substitute_pool))
    if len(byte_pool.blocks) > 256 or len(substitute_pool.blocks) > 256:
        sys.exit("more blocks than a byte can number")
    if len(letter_pool.ends) > 0x10000 or len(letter_pool.bytes) > 0xFFFF:
        sys.exit("more letters than 16 bits can number")
    which_marks, mark_bits = mark_blocks(pairs)
    letters = letter_ranges()
    return "\n".join([
        "// Generated by common/make_code_page_tables.py from Python's codecs and",
        "// unicodedata (Unicode %s), checked against the C library's iconv; do" % unicodedata.unidata_version,
        "// not edit.  Made by: python3 common/make_code_page_tables.py",
        "#include \"common/code_page_tables.h\"",
        "",
        "static_assert(kCodePageCount == %d, \"code_page_tables.h counts the pages\");" % len(PAGES),
        "const CodePage kCodePages[kCodePageCount] = {",
        "\n".join(entries),
        "};",
        "static_assert(%s, \"code_page_tables.h names the pages in this order\");"
        % " && ".join("kCodePageNumbers[%d] == %d" % (i, page) for i, page in enumerate(PAGES)),
        "",
        "const std::uint8_t kByteBlocks[][kCharacterBlockSize] = {",
        block_rows(byte_pool.blocks, 2, 16) + "};",
        "",
        "const std::uint16_t kSubstituteBlocks[][kSubstituteBlockSize] = {",
        block_rows(substitute_pool.blocks, 3, 16) + "};",
        "const std::uint16_t kSubstituteEnds[] = {",
        "    " + numbers(letter_pool.ends, 3, 12, 4) + "};",
        "const std::uint8_t kSubstituteBytes[] = {",
        "    " + numbers(letter_pool.bytes, 2, 16, 4) + "};",
        "",
        "const std::size_t kCompositionCount = %d;" % len(pairs),
        "const std::uint32_t kCompositionKeys[] = {",
        "    " + numbers([base << 16 | mark for base, mark, _ in pairs], 8, 6, 4) + "};",
        "const std::uint16_t kComposedCharacters[] = {",
        "    " + numbers([composed for _, _, composed in pairs], 4, 8, 4) + "};",
        "const std::uint8_t kMarkBlockOf[kMarkBlockCount] = {",
        "    " + numbers(which_marks, 2, 16, 4) + "};",
        "const std::uint8_t kMarkBlocks[][kMarkBlockSize / 8] = {",
        block_rows(mark_bits, 2, 16) + "};",
        "",
        "const std::size_t kLetterRangeCount = %d;" % len(letters),
        "const std::uint16_t kLetterFirst[] = {",
        "    " + numbers([first for first, _ in letters], 4, 8, 4) + "};",
        "const std::uint16_t kLetterLast[] = {",
        "    " + numbers([last for _, last in letters], 4, 8, 4) + "};",
        "",
    ])


def main():
    text = generate()
    if sys.argv[1:] == ["--check"]:
        with open(OUTPUT, encoding="ascii") as current:
            if current.read() != text:
                sys.exit("%s is not what %s writes: run it again" % (OUTPUT, sys.argv[0]))
        return
    if sys.argv[1:]:
        sys.exit(__doc__)
    with open(OUTPUT, "w", encoding="ascii") as out:
        out.write(text)


if __name__ == "__main__":
    main()
