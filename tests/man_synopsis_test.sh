#!/usr/bin/env bash
# Each program's usage text begins with its synopsis as its man page gives
# it: the options and the files, word for word.  Skipped, and says so, where
# groff is not installed.
# Usage: man_synopsis_test.sh MAN_DIR PROGRAM_PATH...
set -euo pipefail
man_dir=$1
shift
command -v groff >/dev/null || { echo "SKIPPED: groff not found (apt-get install groff-base)"; exit 77; }
status=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for program in "$@"; do
  program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
  name=$(basename "$program" .exe)
  page=$(groff -man -Tascii -P-cbou "$man_dir/$name.1" 2>/dev/null | sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' |
    sed '1d;$d' | tr -s ' \n' '  ' | sed 's/^ *//; s/ *$//')
  # The usage text goes to standard output or standard error; its first line
  # is " Syntax: NAME ...", with the name the program was started under.
  usage=$( (cd "$work" && "$program" -X 2>&1 || true) | head -n 1 | tr -d '\r' | sed "s| Syntax: [^ ]*|$name|")
  if [[ $page == "$usage" ]]; then
    echo "$name: $usage"
  else
    echo "$name: the man page says \"$page\", the usage text \"$usage\""
    status=1
  fi
done
exit "$status"
