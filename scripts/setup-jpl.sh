#!/usr/bin/env bash
# setup-jpl.sh DIR: fills a JPL folder DIR with the DE405 ephemeris in its published ASCII form (header.405
# and ascp1960.405 ... ascp2040.405), converted from Debian's casacore-data-jpl-de405 by
# ../tools/de405_to_ascii.py (beside scripts/ in the repository and in share/orvane of an install). The
# program runs it for the JPL folder of a new workspace; the tests read the build's app/JPL filled by it.
# Files already in DIR (a user's own JPL files among them) are left as they are; only missing ones are added.
# Every start of the program looks for the files of the list `files` (platform/workspace.cpp, kDe405Files).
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
