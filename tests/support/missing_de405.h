#pragma once
// The line that the program adds to a message when the DE405 file of a year is not in its JPL folder, or is
// there but damaged: the file, and what puts it right. The set-up script writes the files of 1960 to 2040 (converted from
// another edition of DE405); the files of the other years are JPL's own, put into the folder by hand.

#include <string>

// "\n" and the line, for the file of `year` missing from `folder`, the set-up script named as `script`.
inline std::string MissingDe405Line(int year, const std::string& folder, const std::string& script)
{
    const std::string name = "ascp" + std::to_string(year) + ".405";
    std::string line = "\nНет файла \\JPL\\" + name + ": ";
    if (year >= 1960 && year <= 2040)
        return line + "запишите файлы DE405 командой bash " + script + " " + folder;
    return line + "положите файл " + name + " эфемерид JPL DE405 в папку " + folder;
}

// "\n" and the line, for the file of `year` in `folder` that is there but damaged.
inline std::string DamagedDe405Line(int year, const std::string& folder, const std::string& script)
{
    const std::string name = "ascp" + std::to_string(year) + ".405";
    std::string line = "\nФайл \\JPL\\" + name + " повреждён: ";
    if (year >= 1960 && year <= 2040)
        return line + "удалите его и запишите файлы DE405 командой bash " + script + " " + folder;
    return line + "положите вместо него файл " + name + " эфемерид JPL DE405 в папку " + folder;
}
