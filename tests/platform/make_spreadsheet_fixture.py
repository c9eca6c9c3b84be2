# Makes the test workbook through a running office:
#     /usr/bin/python3 -I make_spreadsheet_fixture.py PIPE_NAME OUTPUT.xls [MORE.xls|MORE.xlsx ...]
# 11 sheets. Sheet 1 holds the date cells (day B9, month C9, year D9, hours F9: 1, 1, 900, 0) and formulas
# of them on sheets 1, 3 and 11, plus a text, a number written as text, an empty cell and error cells.
# The formulas are the ones tests/platform/spreadsheet_test.cpp computes in C++.
import sys

import uno
from com.sun.star.beans import PropertyValue


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def main():
    pipe, out = sys.argv[1], sys.argv[2]
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
    sheets = doc.getSheets()
    while sheets.getCount() < 11:
        sheets.insertNewByName("Sheet%d" % (sheets.getCount() + 1), sheets.getCount())
    s1 = sheets.getByIndex(0)
    s3 = sheets.getByIndex(2)
    s6 = sheets.getByIndex(5)
    s11 = sheets.getByIndex(10)
    s1.getCellRangeByName("B9").setValue(1)
    s1.getCellRangeByName("C9").setValue(1)
    s1.getCellRangeByName("D9").setValue(900)
    s1.getCellRangeByName("F9").setValue(0)
    # Day count from the date cells, and a longitude from it.
    s1.getCellRangeByName("C14").setFormula("=D9*365.25+C9*30.6+B9+F9/24")
    s1.getCellRangeByName("C15").setFormula("=MOD(C14*13.176396;360)")
    # Other sheets read sheet 1.
    s3.getCellRangeByName("F27").setFormula("=($Sheet1.D9-900)*0.0139+$Sheet1.F9/1000")
    s11.getCellRangeByName("K5").setFormula("=$Sheet1.C14/7+$Sheet3.F27")
    # Kinds of cells.
    s6.getCellRangeByName("AE30").setString("S")
    s1.getCellRangeByName("A1").setString("1,5")
    s1.getCellRangeByName("A2").setFormula("=1/0")
    s1.getCellRangeByName("A3").setFormula("=\"a\"+1")
    s1.getCellRangeByName("A4").setFormula("=A5+1")
    s1.getCellRangeByName("A5").setFormula("=A4+1")
    s1.getCellRangeByName("A6").setValue(0.1)
    s1.getCellRangeByName("A7").setString("line one\nline two \\ end")
    for path in [out] + sys.argv[3:]:
        filt = "Calc MS Excel 2007 XML" if path.endswith(".xlsx") else "MS Excel 97"
        doc.storeToURL(uno.systemPathToFileUrl(path), (prop("FilterName", filt), prop("Overwrite", True)))
    doc.close(True)


if __name__ == "__main__":
    main()
