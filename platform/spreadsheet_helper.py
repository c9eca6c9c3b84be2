# The spreadsheet helper: runs one headless office and answers the workbench's requests over the office's
# UNO bridge. Started by platform/spreadsheet.cpp as
#     /usr/bin/python3 -I spreadsheet_helper.py OFFICE_BINARY PROFILE_FOLDER PIPE_NAME START_SECONDS
# One request per line on standard input, one answer per line on standard output, UTF-8, fields separated
# by tabs. Text fields are escaped (backslash, tab, line feed, carriage return as \\ \t \n \r), so no path
# or cell text can break a line. Numbers are written in the shortest form that reads back as the same
# double.
#
# First line:  ready <office pid>             or  err <reason>  (and the helper ends)
# Requests:
#   open <path>                    -> ok <doc> <sheet count>      a workbook, loaded hidden
#   set <doc> <sheet> <col> <row> <number>  -> ok                  sheet from 1, col and row from 0
#   get <doc> <sheet> <col> <row>  -> ok n <number> | ok s <text> | ok e | ok x <code> <text>
#   save <doc> <path>              -> ok | err <reason>           stores with the filter it was read with
#                                                                 into <path>, then closes it either way
#   close <doc>                    -> ok                          closes it unsaved
# Any request may be answered with  err <reason>,  or with  lost <reason>  when the office has ended (the
# helper ends then too).
# At the end of its input or on SIGTERM the helper ends its office. The office ends with the helper too
# (PR_SET_PDEATHSIG), so no office outlives it.

import ctypes
import os
import signal
import subprocess
import sys
import time

try:
    import uno
    from com.sun.star.beans import PropertyValue
except ImportError:
    sys.stdout.write("err\tthe office's Python bridge is not installed (python3-uno)\n")
    sys.exit(1)

PR_SET_PDEATHSIG = 1
RESTART_EXIT_CODE = 81   # the office asks to be started again (a new profile was set up)
MACROS_NEVER = 0         # com.sun.star.document.MacroExecMode.NEVER_EXECUTE
LINKS_NEVER = 0          # com.sun.star.document.UpdateDocMode.NO_UPDATE

# The import filters of the workbook formats that count as a workbook. Anything else that the office
# can read (a text file, a damaged file it falls back to reading as text) is refused.
WORKBOOK_FILTERS = {
    "MS Excel 97", "MS Excel 95", "MS Excel 5.0/95", "MS Excel 4.0",
    "Calc MS Excel 2007 XML", "Calc Office Open XML",
}


class Failure(Exception):
    pass


def escape(text):
    return (text.replace("\\", "\\\\").replace("\t", "\\t")
            .replace("\n", "\\n").replace("\r", "\\r"))


def unescape(text):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            i += 1
            out.append({"t": "\t", "n": "\n", "r": "\r"}.get(text[i], text[i]))
        else:
            out.append(c)
        i += 1
    return "".join(out)


def answer(*fields):
    line = "\t".join(fields) + "\n"
    sys.stdout.buffer.write(line.encode("utf-8", "replace"))
    sys.stdout.buffer.flush()


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


_prctl = ctypes.CDLL(None, use_errno=True).prctl  # looked up here: the child only calls it


def die_with_parent():
    # Runs in the office's process before it starts: it is killed when the helper ends.
    _prctl(PR_SET_PDEATHSIG, int(signal.SIGKILL), 0, 0, 0)


class Office:
    def __init__(self, binary, profile, pipe, seconds):
        self.proc = None
        self.desktop = None
        self.docs = {}
        self.next_doc = 1
        deadline = time.monotonic() + seconds
        url = "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe
        args = [binary, "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
                "--headless", "--invisible", "--nologo", "--nodefault", "--norestore", "--nolockcheck",
                "--nocrashreport", "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe]
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        for _ in range(3):
            try:
                self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                             stderr=subprocess.DEVNULL, preexec_fn=die_with_parent,
                                             close_fds=True)
            except OSError as e:
                raise Failure("cannot start the office %s: %s" % (binary, e.strerror))
            while True:
                code = self.proc.poll()
                if code == RESTART_EXIT_CODE:
                    break
                if code is not None:
                    raise Failure("the office ended at start with exit code %d" % code)
                if time.monotonic() > deadline:
                    self.end()
                    raise Failure("the office did not answer within %g s" % seconds)
                try:
                    ctx = resolver.resolve(url)
                except Exception:
                    time.sleep(0.05)
                    continue
                smgr = ctx.ServiceManager
                self.desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
                self.lock_files_off(smgr, ctx)
                return
        raise Failure("the office kept asking to be started again")

    def lock_files_off(self, smgr, ctx):
        provider = smgr.createInstanceWithContext("com.sun.star.configuration.ConfigurationProvider", ctx)
        access = provider.createInstanceWithArguments(
            "com.sun.star.configuration.ConfigurationUpdateAccess",
            (prop("nodepath", "/org.openoffice.Office.Common/Misc"),))
        access.setPropertyValue("UseLocking", False)
        access.commitChanges()

    def end(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    # Requests.
    def open(self, path):
        if not os.path.isfile(path):
            raise Failure("no such file: " + path)
        props = (prop("Hidden", True),
                 prop("MacroExecutionMode", MACROS_NEVER), prop("UpdateDocMode", LINKS_NEVER))
        try:
            doc = self.desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0, props)
        except Exception as e:
            raise Failure("the office cannot open %s: %s" % (path, getattr(e, "Message", "") or type(e).__name__))
        if doc is None:
            raise Failure("the office cannot open " + path)
        filt = ""
        for p in doc.getArgs():
            if p.Name == "FilterName":
                filt = p.Value
        if filt not in WORKBOOK_FILTERS or not doc.supportsService("com.sun.star.sheet.SpreadsheetDocument"):
            close_doc(doc)
            raise Failure("%s is not a workbook (read as \"%s\")" % (path, filt))
        doc.enableAutomaticCalculation(True)
        n = self.next_doc
        self.next_doc += 1
        self.docs[n] = {"doc": doc, "filter": filt, "sheets": {}, "cells": {}}
        return n, doc.getSheets().getCount()

    def entry(self, doc):
        d = self.docs.get(int(doc))
        if d is None:
            raise Failure("the workbook is closed")
        return d

    def cell(self, doc, sheet, col, row):
        d = self.entry(doc)
        key = (int(sheet), int(col), int(row))
        c = d["cells"].get(key)
        if c is None:
            s = d["sheets"].get(key[0])
            if s is None:
                s = d["doc"].getSheets().getByIndex(key[0] - 1)
                d["sheets"][key[0]] = s
            c = s.getCellByPosition(key[1], key[2])
            d["cells"][key] = c
        return c

    def set(self, doc, sheet, col, row, number):
        self.cell(doc, sheet, col, row).setValue(float(number))
        return ()

    def get(self, doc, sheet, col, row):
        # The data array tells a number from a text (getValue gives 0 for both) and gives no value for
        # an error, whose code is asked for then.
        c = self.cell(doc, sheet, col, row)
        v = c.getDataArray()[0][0]
        if isinstance(v, float):
            return ("n", repr(v))
        if isinstance(v, str):
            if v == "" and c.getType().value == "EMPTY":
                return ("e",)
            return ("s", escape(v))
        return ("x", str(c.getError()), escape(c.getString()))

    def save(self, doc, path):
        d = self.docs.pop(int(doc), None)
        if d is None:
            raise Failure("the workbook is closed")
        try:
            d["doc"].storeToURL(uno.systemPathToFileUrl(path),
                                (prop("FilterName", d["filter"]), prop("Overwrite", True)))
        except Exception as e:
            raise Failure("the office cannot write %s: %s" % (path, getattr(e, "Message", "") or type(e).__name__))
        finally:
            close_doc(d["doc"])
        return ()

    def close(self, doc):
        d = self.docs.pop(int(doc), None)
        if d is not None:
            close_doc(d["doc"])
        return ()


def close_doc(doc):
    try:
        doc.close(True)
    except Exception:
        try:
            doc.dispose()
        except Exception:
            pass


def on_sigterm(signum, frame):
    raise SystemExit(0)


def main():
    signal.signal(signal.SIGTERM, on_sigterm)
    if len(sys.argv) != 5:
        answer("err", "usage: spreadsheet_helper.py OFFICE PROFILE PIPE SECONDS")
        return 2
    office = None
    try:
        try:
            office = Office(sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4]))
        except Failure as e:
            answer("err", escape(str(e)))
            return 1
        except Exception as e:
            answer("err", escape("the office cannot be started: %s" % e))
            return 1
        answer("ready", str(office.proc.pid))
        requests = {"open": lambda path: office.open(unescape(path)),
                    "set": office.set, "get": office.get,
                    "save": lambda doc, path: office.save(doc, unescape(path)),
                    "close": office.close}
        for raw in sys.stdin.buffer:
            fields = raw.decode("utf-8", "replace").rstrip("\n").split("\t")
            handler = requests.get(fields[0])
            try:
                if handler is None:
                    raise Failure("unknown request " + escape(fields[0]))
                try:
                    result = handler(*fields[1:])
                except TypeError:
                    raise Failure("malformed request " + fields[0])
                if fields[0] == "open":
                    result = (str(result[0]), str(result[1]))
                answer("ok", *result)
            except Exception as e:
                reason = str(e) if isinstance(e, Failure) else \
                    "%s: %s" % (type(e).__name__, getattr(e, "Message", "") or e)
                if not isinstance(e, Failure):
                    try:  # a bridge that failed may be an office that is ending
                        office.proc.wait(timeout=0.5)
                    except subprocess.TimeoutExpired:
                        pass
                if office.proc.poll() is not None:
                    answer("lost", escape("the office ended (%s)" % reason))
                    return 1
                answer("err", escape(reason))
        return 0
    finally:
        if office is not None:
            office.end()


if __name__ == "__main__":
    sys.exit(main())
