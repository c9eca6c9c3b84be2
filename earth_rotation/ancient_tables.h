#pragma once
// The historical tables of the sky simulator: the seven workbooks (Tab/<name>.xls) with their place, epoch
// and calendar, and their evaluation for one date (EvalAncientTable) over the cell map of each workbook.
// The workbook is reached through TableEngine (core/table_source.h): the window puts the office
// there (platform/spreadsheet_engine.h), tests a stand-in.

#include <cstdint>
#include <string>

#include "core/table_source.h"

// One table of the choice Option4(option).
struct AncientTable {
    int option;         // 1, 2, 3, 4, 7, 8, 10
    const char* name;   // the workbook's name in Tab, also NameTab
    int sheets;         // NsheetTab: the worksheets bound when it opens
    double lon;         // LonTab: east longitude of the table's place, degrees
    int day, month, year;  // the table's epoch in its calendar, days counted from noon
    int16_t calendar;   // kodKal of the table: 1 Julian, 2 Egyptian
    const char* dayCaption;  // the caption of the day count (Label16)
};

// The table of option i, or nullptr (0 none, the hidden 5, 6, 9, anything else).
const AncientTable* AncientTableOfOption(int option);
// The table of that workbook name, or nullptr.
const AncientTable* AncientTableNamed(const std::string& name);

// What the window shows after an evaluation: Text31 (the table's precession) and Text41.
struct AncientShown {
    std::string text31, text41;
};

// The table of NameTab for the date in GodD, MesD, Nday (whole numbers) and Hour (the table's local date and
// hours in its calendar), with Nvyb, JDut, JDepoh and PrecTab: writes the four input cells, then Pprec,
// LamB(0), BetB(0) = 0 and, for the bodies 1, 2, 4 and 11, LamB(Nvyb), BetB(Nvyb) by the cell map (other
// bodies keep theirs); AlKhwarizmi adds Pprec to LamB(0) and LamB(Nvyb). With `uniformPrecession` (Check4)
// dPrec = 5025" per century since the epoch replaces the table's precession since its epoch in LamB(0) and
// LamB(Nvyb). A name none of the seven writes and reads nothing.
// A cell that holds no number (empty, text, an error value) or a workbook that is not open is a failure,
// returned with its cell (a workbook not open: the year cell); what was stored before stays, and the caller
// says what failed.
TableEval EvalAncientTable(TableEngine& engine, bool uniformPrecession, AncientShown& shown);
