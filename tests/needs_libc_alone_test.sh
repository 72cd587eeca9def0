#!/usr/bin/env bash
# The Linux programs need the C library alone at run time: no other shared
# library (the C++ run-time among them, which a stray throwing call of the
# standard library would bring in) is named by any of them.  Skipped, and
# says so, where readelf is not installed.
# Usage: needs_libc_alone_test.sh PROGRAM_PATH...
set -euo pipefail
command -v readelf >/dev/null || { echo "SKIPPED: readelf not found (apt-get install binutils)"; exit 77; }
status=0
for program in "$@"; do
  needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
  echo "$(basename "$program"): $needed"
  [[ $needed == "libc.so.6 " ]] || status=1
done
exit "$status"
