#pragma once
// A stand-in spreadsheet for the table code: its cells hold sheet * 10000 + row + column / 100 unless set
// in `cells`, and it records every read and write, the workbook it was asked to open, and the saves and
// releases.

#include "core/table_source.h"

#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

class StandInTables : public TableEngine {
public:
    struct Op {
        int sheet;
        std::string a1;
        bool write;
        double value;
    };
    std::vector<Op> ops;
    std::map<std::pair<int, std::string>, TableCell> cells;
    bool open;
    int saves = 0, releases = 0;
    std::string openedPath;
    int openedSheets = 0;

    // `open`: whether a workbook counts as open before any Open().
    explicit StandInTables(bool open = false) : open(open) {}

    void Open(const std::string& path, int sheets) override
    {
        openedPath = path;
        openedSheets = sheets;
        open = true;
    }
    bool IsOpen() const override { return open; }
    void SetValue(int sheet, const char* a1, int32_t value) override { ops.push_back({sheet, a1, true, double(value)}); }
    void SetValue(int sheet, const char* a1, double value) override { ops.push_back({sheet, a1, true, value}); }
    TableCell Value(int sheet, const char* a1) override
    {
        ops.push_back({sheet, a1, false, 0});
        const auto it = cells.find({sheet, a1});
        if (it != cells.end())
            return it->second;
        return {TableCell::Kind::Number, Default(sheet, a1), ""};
    }
    void SaveAndClose() override
    {
        ++saves;
        open = false;
    }
    void Release() noexcept override
    {
        ++releases;
        open = false;
    }

    // The value of a cell that was not set.
    static double Default(int sheet, const std::string& a1)
    {
        int col = 0;
        std::size_t i = 0;
        for (; i < a1.size() && std::isalpha(static_cast<unsigned char>(a1[i])); ++i)
            col = col * 26 + (a1[i] - 'A' + 1);
        return sheet * 10000 + std::stoi(a1.substr(i)) + col / 100.0;
    }
    // The operations in order, "r<sheet>:<cell> " for a read and "w<sheet>:<cell> " for a write.
    std::string Trace() const
    {
        std::string s;
        for (const Op& o : ops)
            s += (o.write ? "w" : "r") + std::to_string(o.sheet) + ":" + o.a1 + " ";
        return s;
    }
};
