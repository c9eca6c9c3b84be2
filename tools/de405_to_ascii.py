#!/usr/bin/python3
"""Writes the JPL DE405 ephemeris in its published ASCII form.

Usage: de405_to_ascii.py OUTDIR [TABLE]

Reads Debian's casacore table of DE405 (package casacore-data-jpl-de405, read with
python3-casacore, which the system /usr/bin/python3 imports) and writes into OUTDIR:
  header.405                       the header with the 156 constants and the record layout (LF line ends);
  ascp1960.405 ... ascp2040.405    the 20-year coefficient files the table covers in full (CRLF line ends).

A coefficient file is a run of records: a line "record-number 1018", then 1020 numbers, three to a line,
each as 0.<18 digits>D<exponent> right-aligned in 26 columns: the start and end Julian dates of the
record, the 1016 Chebyshev coefficients and two zeros of padding. A file starts with the 32-day record
that holds 1 January 0h of its year and ends with the one that holds 1 January twenty years later; that
last record is repeated as the first record of the next file.

Files are written to a temporary name first and renamed, so an interrupted run leaves no half file
under a real name.

Exit status: 0 when the files are written; 3 when what it reads from is not installed (python3-casacore
not importable, or no table at TABLE); 1 or 2 for any other failure.
"""

import os
import sys

DEFAULT_TABLE = "/usr/share/casacore/data/ephemerides/DE405"

RECORD_DAYS = 32.0
NUMBERS_PER_RECORD = 1020
LINE_WIDTH = 80
# The exit status when python3-casacore or the table is not installed (the start of the program tells it).
NOT_INSTALLED = 3

# The published span of DE405 (its header quotes it whatever part of it a set of files covers).
HEADER_TEXT_TOP = [
    "KSIZE=  2036    NCOEFF=  1018",
    "",
    "GROUP   1010",
    "",
    "JPL Planetary Ephemeris DE405/LE405",
    "Start Epoch: JED=  2305424.5 1599 DEC 09 00:00:00",
    "Final Epoch: JED=  2525008.5 2201 FEB 20 00:00:00",
    "",
    "GROUP   1030",
    "",
    "  2305424.50  2525008.50         32.",
    "",
]


def d_format(value):
    """A number as FORTRAN prints it with D26.18: 0.dddddddddddddddddd D+ee, right-aligned in 26."""
    if value == 0.0:
        text = "0.000000000000000000D+00"
        if str(value).startswith("-"):
            text = "-" + text
        return text.rjust(26)
    mantissa, exponent = ("%.17e" % value).split("e")
    sign = ""
    if mantissa.startswith("-"):
        sign, mantissa = "-", mantissa[1:]
    digits = mantissa.replace(".", "")
    exp = int(exponent) + 1
    text = "%s0.%sD%s%02d" % (sign, digits, "-" if exp < 0 else "+", abs(exp))
    return text.rjust(26)


def padded(line):
    return line.ljust(LINE_WIDTH)


def number_lines(values):
    lines = []
    for i in range(0, len(values), 3):
        lines.append(padded("".join(d_format(v) for v in values[i:i + 3])))
    return lines


def jd_of_new_year(year):
    """Julian date of 1 January 0h of a Gregorian year."""
    y = year - 1
    days = 365 * y + y // 4 - y // 100 + y // 400  # days from 1 January of year 1 to 1 January of year
    return 1721425.5 + days


def write_atomic(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="ascii", newline="") as f:
        f.write(text)
    os.replace(tmp, path)


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write("usage: de405_to_ascii.py OUTDIR [TABLE]\n")
        return 2
    outdir = argv[1]
    table_path = argv[2] if len(argv) == 3 else DEFAULT_TABLE

    try:
        import casacore.tables as ct
    except ImportError:
        sys.stderr.write("python3-casacore is not importable by %s\n" % sys.executable)
        return NOT_INSTALLED
    if not os.path.isdir(table_path):
        sys.stderr.write("no DE405 table at %s (package casacore-data-jpl-de405)\n" % table_path)
        return NOT_INSTALLED

    table = ct.table(table_path, ack=False, readonly=True)
    keywords = table.getkeywords()
    layout = [int(v) for v in table.getcolkeywords("x")["Description"]]
    starts_mjd = [float(v) for v in table.getcol("MJD")]
    coefficients = table.getcol("x")
    table.close()

    # The constants follow the table's bookkeeping keywords, in the order of the published header.
    names = list(keywords.keys())
    first = names.index("DENUM")
    names = names[first:]
    values = [float(keywords[n]) for n in names]

    header = list(HEADER_TEXT_TOP)
    header += ["GROUP   1040", "", "%6d" % len(names)]
    for i in range(0, len(names), 10):
        header.append("".join("  %-6s" % n for n in names[i:i + 10]))
    header += ["", "GROUP   1041", "", "%6d" % len(values)]
    header += number_lines(values)
    header += ["", "GROUP   1050", ""]
    for row in range(3):
        header.append("".join("%6d" % v for v in layout[row * 13:(row + 1) * 13]))
    header += ["", "GROUP   1070", ""]

    os.makedirs(outdir, exist_ok=True)
    write_atomic(os.path.join(outdir, "header.405"), "".join(padded(l) + "\n" for l in header))

    # Records by their start date (JD); the table holds consecutive 32-day records.
    start_jd = [m + 2400000.5 for m in starts_mjd]
    index_of = {jd: i for i, jd in enumerate(start_jd)}

    def record_holding(jd):
        for i, s in enumerate(start_jd):
            if s <= jd < s + RECORD_DAYS:
                return i
        return None

    written = 0
    for year in range(1600, 2200, 20):
        first_rec = record_holding(jd_of_new_year(year))
        last_rec = record_holding(jd_of_new_year(year + 20))
        if first_rec is None or last_rec is None:
            continue  # the table does not cover this file in full
        lines = []
        for number, rec in enumerate(range(first_rec, last_rec + 1), start=1):
            jd0 = start_jd[rec]
            if index_of.get(jd0) != rec or (rec > first_rec and start_jd[rec - 1] + RECORD_DAYS != jd0):
                raise SystemExit("records of the table are not consecutive at JD %.1f" % jd0)
            numbers = [jd0, jd0 + RECORD_DAYS] + [float(v) for v in coefficients[rec]]
            if len(numbers) != NUMBERS_PER_RECORD:
                raise SystemExit("a record of the table holds %d numbers" % len(numbers))
            lines.append(padded("%6d%6d" % (number, NUMBERS_PER_RECORD - 2)))
            lines += number_lines(numbers)
        write_atomic(os.path.join(outdir, "ascp%d.405" % year), "".join(l + "\r\n" for l in lines))
        written += 1

    if written == 0:
        sys.stderr.write("the table covers no 20-year file in full\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
