#!/usr/bin/env python3
"""Holds what the programs print for each character that a code page lacks
against a reference made here from Unicode's data: for every page, every
letter of the Basic Multilingual Plane of each alphabet the page has
(Latin, and Greek and Cyrillic where it has letters of them) and each
character of our own table, written whole and written apart (NFD).

The reference: a character the page has prints as itself; one of our own
table as the letters it gives there; any other is taken apart by NFKD, and
each letter of it, with the marks that follow it, prints as what NFC makes
of the letter and the most of its marks the page has, or, if it has not
even the letter, as the letter's own nearest letters; a mark with no letter
before it prints as nothing, and a character of which any part has no
letters prints as "?".

    python3 common/code_page_letters_check.py PROGRAM

where PROGRAM is the code_page_letters_check program, which converts.
"""

import itertools
import os
import subprocess
import sys
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_code_page_tables import OWN_LETTERS, PAGES  # noqa: E402

ALPHABETS = ("LATIN ", "GREEK ", "CYRILLIC ")


def has(page, character):
    try:
        character.encode("cp%d" % page)
        return True
    except UnicodeEncodeError:
        return False


def is_mark(character):
    return unicodedata.category(character)[0] == "M"


def is_letter(character):
    return unicodedata.category(character)[0] == "L"


def reference(page, character):
    """What character prints as in page, as a str, or None for "?"."""
    if has(page, character):
        return character
    if ord(character) in OWN_LETTERS:
        letters = spell(page, OWN_LETTERS[ord(character)])
        if letters is not None:
            return letters
    apart = unicodedata.normalize("NFKD", character)
    if apart == character:
        return "" if is_mark(character) else None
    letters = ""
    at = 0
    while at < len(apart):
        end = at + 1
        while end < len(apart) and is_mark(apart[end]):
            end += 1
        if not is_mark(apart[at]):
            letter = with_marks(page, apart[at], apart[at + 1:end])
            if letter is None:
                return None
            letters += letter
        at = end if not is_mark(apart[at]) else at + 1
    return letters


def spell(page, text):
    letters = [reference(page, character) for character in text]
    return None if None in letters else "".join(letters)


def composed_with(page, letter, marks):
    """NFC of letter and the most of marks, in order, that the page has as
    one character, and how many marks it kept; (None, 0) if none."""
    for kept in range(len(marks), -1, -1):
        for chosen in itertools.combinations(marks, kept):
            composed = unicodedata.normalize("NFC", letter + "".join(chosen))
            if len(composed) == 1 and has(page, composed):
                return composed, kept
    return None, 0


def with_marks(page, letter, marks):
    composed, kept = composed_with(page, letter, marks)
    if marks and not is_letter(letter):
        return composed if kept == len(marks) else None
    if composed is not None:
        return composed
    nearest = reference(page, letter)
    if nearest is not None and len(nearest) == 1 and nearest != letter and marks:
        composed, kept = composed_with(page, nearest, marks)
        if composed is not None:
            return composed
    return nearest


def alphabets_of(page):
    """The alphabets that the page has letters of."""
    found = {"LATIN "}
    for byte in range(0x80, 0x100):
        try:
            character = bytes([byte]).decode("cp%d" % page)
        except UnicodeDecodeError:
            continue
        name = unicodedata.name(character, "")
        found.update(alphabet for alphabet in ALPHABETS if name.startswith(alphabet) and is_letter(character))
    return found


def characters_to_check(page):
    alphabets = tuple(alphabets_of(page))
    for code_point in range(0x80, 0x10000):
        character = chr(code_point)
        if code_point in OWN_LETTERS or unicodedata.name(character, "").startswith(alphabets):
            yield character


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    asked = []
    for page in PAGES:
        for character in characters_to_check(page):
            asked.append((page, character, character))
            apart = unicodedata.normalize("NFD", character)
            if apart != character:
                asked.append((page, character, apart))
    lines = "".join("%d %s\n" % (page, text.encode().hex()) for page, _, text in asked)
    answer = subprocess.run([sys.argv[1]], input=lines, capture_output=True, text=True, check=True)
    printed = answer.stdout.split("\n")
    if len(printed) != len(asked) + 1:
        sys.exit("%s answered %d lines of %d" % (sys.argv[1], len(printed) - 1, len(asked)))
    faults = []
    for (page, character, text), line in zip(asked, printed):
        fields = line.split(" ")
        out = b"" if fields[0] == "-" else bytes.fromhex(fields[0])
        marks = [tuple(int(part, 16 if i == 2 else 10) for i, part in enumerate(mark.split(":"))) for mark in fields[1:]]
        letters = reference(page, character)
        expected = b"?" if letters is None else letters.encode("cp%d" % page)
        where = "cp%d U+%04X%s" % (page, ord(character), " written apart" if text != character else "")
        if out != expected:
            faults.append("%s: printed %r, not %r" % (where, out, expected))
        elif text == character:
            # One character: a mark for it, saying what printed in its place,
            # if and only if the page lacks it.
            wanted = [] if has(page, character) else [(0, len(out), ord(character))]
            if marks != wanted:
                faults.append("%s: marks %r, not %r" % (where, marks, wanted))
    for fault in faults[:40]:
        print(fault)
    if faults:
        sys.exit("%d of %d disagree with the reference" % (len(faults), len(asked)))
    print("%d characters, whole and apart, as the reference has them" % len(asked))


if __name__ == "__main__":
    main()
