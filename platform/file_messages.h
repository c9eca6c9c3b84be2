#pragma once
// Messages about a file that could not be written, naming the file and what stands in its way.
//   if (!w.close())
//       MsgBox(SaveFailureText(path, QStringLiteral("\\Dat\\Orvane5.dat"),
//                              QStringLiteral("Ошибка записи в файл \\Dat\\Orvane5.dat")), title);
// A save that failed because of the file system (the file's place taken by a folder, a folder on the way that
// is a file or is missing, no right to write) says that the file cannot be written and why:
//   "Не могу записать файл \Dat\Orvane5.dat" + "\n" + "на месте файла папка с тем же именем"
// A device, a pipe or a socket in the file's place (or a link to one) is no file to replace:
//   "Не могу записать файл \Dat\Orvane5.dat" + "\n" + "это ссылка на /dev/full - не обычный файл"
// A failure that the file system does not explain (a number that cannot be written, a full disk) keeps the
// window's own text when it names the file and the writing (a failure of the writing itself); else it says
// that the file could not be written: "Не могу записать файл \Dat\dL7.dat". Every save of the program builds
// its failure message here.

#include <QString>

// What in the file system keeps the file at `path` from being written, as the second line of a message
// (folders below the program's folder are shown from it, "\Plan4\Txt1"); empty when nothing does.
QString WriteObstacle(const QString& path);

// What in the file system keeps the file at `path` from being read where it is not there: a folder in its
// place, a folder on its way that is a file or is missing; empty when only the file itself is missing.
QString ReadObstacle(const QString& path);

// "Не могу записать файл <shown>" and the obstacle on the next line, or `otherwise` when there is none.
QString SaveFailureText(const QString& path, const QString& shown, const QString& otherwise);
// The same, "Не могу записать файл <shown>" alone when there is none.
QString SaveFailureText(const QString& path, const QString& shown);

// A path as the messages show it: below the program's folder from it with '\' ("\Dat\dL1.dat"), else whole.
QString ShownPath(const QString& path);
