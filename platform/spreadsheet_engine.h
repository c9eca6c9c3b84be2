/*
 * Declares the table engine that holds one spreadsheet application, one workbook and its bound
 * worksheets.
 */
#pragma once
// The office's spreadsheet (platform/spreadsheet.h) behind the operations that a historical table needs.

#include "core/table_source.h"
#include "platform/spreadsheet.h"

#include <array>
#include <optional>

class SpreadsheetEngine : public TableEngine {
public:
    ~SpreadsheetEngine() override;
    void Open(const std::string& path, int sheets) override;
    bool IsOpen() const override;
    void SetValue(int sheet, const char* a1, int32_t value) override;
    void SetValue(int sheet, const char* a1, double value) override;
    TableCell Value(int sheet, const char* a1) override;
    void SaveAndClose() override;
    void Release() noexcept override;

private:
    const Worksheet& Sheet(int sheet) const;
    // Empty until the first Open and again after Release.
    std::optional<SpreadsheetApp> app_;
    Workbook book_;
    // Indexed by worksheet number from 1; only slots 1 to nsheet_ are bound, so nsheet_ must
    // change together with the array.
    std::array<Worksheet, 12> sheets_{};
    int nsheet_ = 0;
};
