#!/usr/bin/env bash
# setup-jpl.sh DIR: fills a JPL folder DIR with the DE405 ephemeris in its published ASCII form (header.405
# and ascp1960.405 ... ascp2040.405), converted from Debian's casacore-data-jpl-de405 by
# ../tools/de405_to_ascii.py (beside scripts/ in the repository and in share/orvane of an install). The
# program runs it for the JPL folder of a new workspace; the tests read the build's app/JPL filled by it.
# Files already in DIR (a user's own JPL files among them) are left as they are; only missing ones are added.
# Every start of the program looks for the files of the list `files` (platform/workspace.cpp, kDe405Files).
# The CRC-32 of every file written is recorded in DIR/de405.sfv (lines "<file> <8 hex digits>", CRLF), which
# the start of the program and the reader of the files check (core/de405.h); the lines of other files stay.
# A file of the list that it leaves and that the record lacks (a folder without a record, or the record
# lost) gets the line of the file as it converts it: the record then covers every file of the list, and
# one that differs from what the set-up writes is told as damaged.
# Exit status 3: the package it converts from (or python3-casacore) is not installed (the converter's status).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
files=(header.405 ascp1960.405 ascp1980.405 ascp2000.405 ascp2020.405 ascp2040.405)

missing=()
for f in "${files[@]}"; do
  [ -s "$dir/$f" ] || missing+=("$f")
done
[ ${#missing[@]} -eq 0 ] && exit 0

mkdir -p "$dir"
work=$(mktemp -d "$dir/.de405.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "setup-jpl: converting DE405 into $dir (${missing[*]})"
/usr/bin/python3 "$here/tools/de405_to_ascii.py" "$work"
for f in "${missing[@]}"; do
  if [ ! -s "$work/$f" ]; then
    echo "setup-jpl: the converter made no $f" >&2
    exit 1
  fi
  mv -f "$work/$f" "$dir/$f"
done

# The record of checksums, once the files it names are in place; replaced whole, by a rename.
# The files it wrote are in DIR now, the others of the list still where the converter wrote them.
/usr/bin/python3 - "$dir" "$work" "${#missing[@]}" "${missing[@]}" "${files[@]}" <<'PYTHON'
import os
import sys
import zlib

folder, work = sys.argv[1], sys.argv[2]
count = int(sys.argv[3])
written, listed = sys.argv[4:4 + count], sys.argv[4 + count:]
record = os.path.join(folder, "de405.sfv")
comment = b"; CRC-32 of the DE405 files as scripts/setup-jpl.sh wrote them"
lines, kept = [comment], set()
if os.path.isfile(record):
    with open(record, "rb") as f:
        for line in f.read().splitlines():
            words = line.split()
            if line != comment and words and words[0].decode("latin-1") not in written:
                lines.append(line)
                kept.add(words[0].decode("latin-1"))
for name in listed:
    path = os.path.join(folder if name in written else work, name)
    if name in kept or not os.path.isfile(path):
        continue
    crc = 0
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            crc = zlib.crc32(chunk, crc)
    lines.append(b"%s %08X" % (name.encode("ascii"), crc))
with open(os.path.join(work, "de405.sfv"), "wb") as f:
    f.write(b"".join(line + b"\r\n" for line in lines))
os.replace(os.path.join(work, "de405.sfv"), record)
PYTHON
