/*
 * Takes a snapshot of the ephemeris reader and later puts it back. The place in the file cannot be
 * copied, so RestoreJplReader reopens the file and reads forward to the saved record, then writes
 * the saved variables over what that reading changed.
 */
#include "tools/jpl_reader_state.h"

#include "core/de405.h"
#include "core/main_state.h"
#include "core/stat_state.h"

JplReaderState SaveJplReader()
{
    JplReaderState s;
    s.fileOpen = JplFileIsOpen();
    s.GodJPL = Main.GodJPL;
    s.NrecJPL = Main.NrecJPL;
    s.NrecFile = Main.NrecFile;
    s.NfileJPL = Main.NfileJPL;
    s.kodFile = Main.kodFile;
    s.Nscr = Main.Nscr;
    s.JDbeg = Main.JDbeg;
    s.JDend = Main.JDend;
    s.JDjpl = Main.JDjpl;
    s.RecJPL = Stat.RecJPL;
    return s;
}

bool RestoreJplReader(const JplReaderState& s)
{
    bool ok = true;
    if (s.fileOpen) {
        Main.GodJPL = s.GodJPL;
        ok = JplOpenFile();
        // Records are numbered from 1 in each file (at most 230 of them); read on to the one read last.
        for (int n = 0; ok && n < 240; ++n) {
            ok = JplReadRecord();
            if (ok && Main.NrecJPL == s.NrecJPL)
                break;
        }
        // Running out of the 240 tries without meeting the saved record counts as a failure too,
        // and the file is closed.
        ok = ok && Main.NrecJPL == s.NrecJPL;
        if (!ok)
            JplClose();
    } else {
        JplClose();
    }
    Main.GodJPL = s.GodJPL;
    Main.NrecJPL = s.NrecJPL;
    Main.NrecFile = s.NrecFile;
    Main.NfileJPL = s.NfileJPL;
    Main.Nscr = s.Nscr;
    Main.JDbeg = s.JDbeg;
    Main.JDend = s.JDend;
    Main.JDjpl = s.JDjpl;
    Stat.RecJPL = s.RecJPL;
    if (JplFileIsOpen())
        Main.kodFile = 10;
    else
        Main.kodFile = s.kodFile == 10 ? 0 : s.kodFile;
    return ok;
}
