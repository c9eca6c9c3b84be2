# Makes small workbooks of the historical tables through a running office:
#     /usr/bin/python3 -I make_ancient_tables.py PIPE_NAME OUTPUT_FOLDER [NAME[:SHEETS] ...]
# Without names: all seven tables with their sheet counts. Each workbook has the table's four input cells on
# sheet 1 (year, month, day, hours: 1, 1, 1000, 0) and, at every output cell of its map, the formula
#     sheet + row / 1000 + year * 0.001 + month * 0.01 + day * 0.1 + hours * 0.0001
# of the input cells (sheet and row those of the output cell); the Almagest holds the text "S" in AE30 of
# sheet 6. A count after the name makes a workbook with that many sheets (its cells beyond them left out).
import os
import sys

import uno
from com.sun.star.beans import PropertyValue

TABLES = {
    "AlBattani": (9, ("D9", "C9", "B9", "F9"),
                  [(1, "C14"), (1, "C20"), (1, "F20"), (1, "C19"), (1, "F19"), (1, "C18"), (1, "F18"), (1, "C15"), (1, "F15")]),
    "AlfonsoTab": (7, ("D13", "C13", "B13", "F13"),
                   [(1, "D39"), (1, "D46"), (1, "D145"), (1, "D128"), (1, "D112"), (1, "D55"), (1, "D60")]),
    "AlKhwarizmi": (9, ("D9", "C9", "B9", "F9"),
                    [(1, "C22"), (1, "C14"), (1, "C20"), (1, "F20"), (1, "C19"), (1, "F19"), (1, "C18"), (1, "F18"),
                     (1, "C15"), (1, "F15")]),
    "Almagest": (8, ("B6", "C6", "D6", "E6"),
                 [(2, "N20"), (8, "AD61"), (8, "AD36"), (7, "AD61"), (7, "AD36"), (6, "AD57"), (6, "AF30"), (3, "X36"),
                  (3, "X43")]),
    "RudolphineTables": (11, ("C10", "D10", "E10", "F10"),
                         [(3, "F27"), (1, "C13"), (1, "C19"), (1, "G19"), (1, "C18"), (1, "G18"), (1, "C17"), (1, "G17"),
                          (1, "C23"), (1, "G23")]),
    "Streete": (10, ("C14", "D14", "E14", "F14"),
                [(1, "G20"), (1, "D25"), (9, "S35"), (9, "S41"), (8, "S35"), (8, "S41"), (7, "S35"), (7, "S41"), (1, "G50"),
                 (1, "G46")]),
    "Wing": (10, ("C14", "D14", "E14", "F14"),
             [(3, "P19"), (8, "V51"), (8, "V52"), (7, "V48"), (7, "V49"), (6, "V48"), (6, "V49"), (1, "G47"), (1, "G43")]),
}


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def make(desktop, folder, name, count):
    sheets_wanted, inputs, outputs = TABLES[name]
    if count is None:
        count = sheets_wanted
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
    sheets = doc.getSheets()
    while sheets.getCount() < count:
        sheets.insertNewByName("Sheet%d" % (sheets.getCount() + 1), sheets.getCount())
    while sheets.getCount() > count:
        sheets.removeByName(sheets.getByIndex(sheets.getCount() - 1).getName())
    first = sheets.getByIndex(0)
    s1 = first.getName()
    year, month, day, hours = inputs
    for cell, value in zip(inputs, (1000, 1, 1, 0)):
        first.getCellRangeByName(cell).setValue(value)
    ref = lambda c: "$%s.%s" % (s1, c)
    for sheet, cell in outputs:
        if sheet > count:
            continue
        row = int("".join(ch for ch in cell if ch.isdigit()))
        formula = "=%d+%d/1000+%s*0.001+%s*0.01+%s*0.1+%s*0.0001" % (
            sheet, row, ref(year), ref(month), ref(day), ref(hours))
        sheets.getByIndex(sheet - 1).getCellRangeByName(cell).setFormula(formula)
    if name == "Almagest" and count >= 6:
        sheets.getByIndex(5).getCellRangeByName("AE30").setString("S")
    path = os.path.join(folder, name + ".xls")
    doc.storeToURL(uno.systemPathToFileUrl(path), (prop("FilterName", "MS Excel 97"), prop("Overwrite", True)))
    doc.close(True)


def main():
    pipe, folder = sys.argv[1], sys.argv[2]
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    wanted = sys.argv[3:] or list(TABLES)
    for item in wanted:
        name, _, count = item.partition(":")
        make(desktop, folder, name, int(count) if count else None)


if __name__ == "__main__":
    main()
