#!/usr/bin/env python3
"""Builds the Windows release, stik-VERSION-windows-x86_64.zip: the programs,
the README and the licence as text with CR LF, each man page as plain text
with CR LF, and the examples, in one folder of the zip's own name.  The zip
is the same byte for byte wherever it is built from the same commit: its
entries are in one order, each with the last commit's time (or
SOURCE_DATE_EPOCH's) and fixed permissions, and nothing of the machine or the
folder in it.

Usage: windows_zip.py OUTPUT.zip SOURCE_DIR --programs EXE... --man-pages PAGE.1...
"""
import argparse
import os
import subprocess
import sys
import time
import zipfile


def commit_time(source_dir):
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    out = subprocess.run(["git", "log", "-1", "--format=%ct"], cwd=source_dir, capture_output=True, text=True,
                         check=True)
    return int(out.stdout.strip())


def with_crlf(data):
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def man_page_text(page):
    # Plain text, without the terminal's bold and underlining, in UTF-8.
    env = dict(os.environ, LC_ALL="C.UTF-8")
    out = subprocess.run(["groff", "-man", "-Tutf8", "-P-cbou", page], capture_output=True, check=True, env=env)
    return with_crlf(out.stdout)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("output")
    parser.add_argument("source_dir")
    parser.add_argument("--programs", nargs="+", required=True)
    parser.add_argument("--man-pages", nargs="+", required=True)
    args = parser.parse_args()

    folder = os.path.basename(args.output)[: -len(".zip")]
    entries = {}
    for program in args.programs:
        with open(program, "rb") as f:
            entries[os.path.basename(program)] = f.read()
    for name, source in (("README.txt", "README.md"), ("LICENSE.txt", "LICENSE")):
        with open(os.path.join(args.source_dir, source), "rb") as f:
            entries[name] = with_crlf(f.read())
    for page in args.man_pages:
        name = os.path.basename(page)[: -len(".1")]
        entries["man/" + name + ".txt"] = man_page_text(page)
    examples = os.path.join(args.source_dir, "examples")
    for name in sorted(os.listdir(examples)):
        with open(os.path.join(examples, name), "rb") as f:
            entries["examples/" + name] = f.read()

    # A zip's times are the local time of a clock with no zone; the commit's
    # time is written as it is in UTC, and 1980 is the earliest a zip holds.
    stamp = time.gmtime(max(commit_time(args.source_dir), 315532800))[:6]
    partial = args.output + ".part"
    with zipfile.ZipFile(partial, "w") as archive:
        for name in sorted(entries):
            info = zipfile.ZipInfo(folder + "/" + name, date_time=stamp)
            info.create_system = 3
            mode = 0o755 if name.endswith(".exe") else 0o644
            info.external_attr = (0o100000 | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, entries[name], compresslevel=9)
    os.replace(partial, args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
