/*
 * Keeps one office workbook and serves its cells by worksheet number and address. Open starts the
 * application when needed and binds the first worksheets; SetValue and Value reach them through
 * Sheet, which refuses a number that is not bound. Errors of the spreadsheet layer leave here as
 * TableEngineError, so callers need to know one type. SaveAndClose ends the work on a workbook but
 * keeps the application for the next Open, while Release lets go of both.
 */
#include "platform/spreadsheet_engine.h"

#include <QFileInfo>

#include <utility>

SpreadsheetEngine::~SpreadsheetEngine() { Release(); }

// Worksheets count from 1 and slot 0 of the twelve stays unused, so sheets may be 0 to 11.
void SpreadsheetEngine::Open(const std::string& path, int sheets) {
    // The workbook is held here only once it serves: one that cannot (too few worksheets) is closed unsaved
    // at once, so nothing stays bound that a later closing would save over its file.
    if (sheets < 0 || sheets >= static_cast<int>(sheets_.size())) throw TableEngineError("sheet count");
    // A workbook that is not there is refused before the office is started, which takes seconds.
    if (!QFileInfo(QString::fromStdString(path)).isFile()) throw TableEngineError("no workbook file");
    // The members change only after every worksheet was found. If one is missing, the earlier
    // binding stays as it was, and the started application remains for the next try.
    try {
        if (!app_) app_.emplace();
        app_->setVisible(true);
        Workbook book = app_->open(QString::fromStdString(path));
        std::array<Worksheet, 12> bound{};
        for (int k = 1; k <= sheets; ++k) bound[k] = book.worksheet(k);
        book_ = std::move(book);
        sheets_ = bound;
        nsheet_ = sheets;
    } catch (const SpreadsheetError& e) {
        throw TableEngineError(e.what());
    }
}

bool SpreadsheetEngine::IsOpen() const { return book_.isOpen(); }

const Worksheet& SpreadsheetEngine::Sheet(int sheet) const {
    if (sheet < 1 || sheet > nsheet_) throw TableEngineError("worksheet not bound");
    return sheets_[sheet];
}

void SpreadsheetEngine::SetValue(int sheet, const char* a1, int32_t value) {
    try {
        Sheet(sheet).setValue(QString::fromLatin1(a1), value);
    } catch (const SpreadsheetError& e) {
        throw TableEngineError(e.what());
    }
}

void SpreadsheetEngine::SetValue(int sheet, const char* a1, double value) {
    try {
        Sheet(sheet).setValue(QString::fromLatin1(a1), value);
    } catch (const SpreadsheetError& e) {
        throw TableEngineError(e.what());
    }
}

TableCell SpreadsheetEngine::Value(int sheet, const char* a1) {
    try {
        const CellValue v = Sheet(sheet).value(QString::fromLatin1(a1));
        TableCell c;
        c.number = v.number;
        c.text = v.text.toStdString();
        // Number and text are copied whatever the kind; the kind tells the caller which one
        // counts.
        switch (v.kind) {
        case CellValue::Kind::Empty: c.kind = TableCell::Kind::Empty; break;
        case CellValue::Kind::Number: c.kind = TableCell::Kind::Number; break;
        case CellValue::Kind::Text: c.kind = TableCell::Kind::Text; break;
        case CellValue::Kind::Error: c.kind = TableCell::Kind::Error; break;
        }
        return c;
    } catch (const SpreadsheetError& e) {
        throw TableEngineError(e.what());
    }
}

void SpreadsheetEngine::SaveAndClose() {
    // The bindings go first, so that cells are refused afterwards even when saving throws.
    nsheet_ = 0;
    sheets_ = {};
    try {
        book_.saveAndClose();
    } catch (const SpreadsheetError& e) {
        throw TableEngineError(e.what());
    }
}

void SpreadsheetEngine::Release() noexcept {
    nsheet_ = 0;
    sheets_ = {};
    // The workbook is let go before the application that opened it.
    book_.release();
    if (app_) {
        app_->release();
        app_.reset();
    }
}
