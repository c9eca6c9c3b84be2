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
// that the file could not be written: "Не могу записать файл \Dat\dL7.dat". Where the system gave a cause
// for the failed write (platform/text_file.h LastWriteError), it follows on a line of its own:
//   "Ошибка записи в файл \Plan0\Txt1\Orvane1Ras1.txt" + "\n" + "нет места на диске"
//   "Не могу записать файл \Dat\dL7.dat" + "\n" + "превышен предельный размер файла"
// Every save of the program builds its failure message here, right after the failed write.

#include <QString>

// What in the file system keeps the file at `path` from being written, as the second line of a message
// (folders below the program's folder are shown from it, "\Plan4\Txt1"); empty when nothing does.
QString WriteObstacle(const QString& path);

// What in the file system keeps the file at `path` from being read where it is not there: a folder in its
// place, a folder on its way that is a file or is missing; empty when only the file itself is missing.
QString ReadObstacle(const QString& path);

// The cause of a failed write as the messages word it, from the system's error number: ENOSPC "нет места на
// диске", EFBIG "превышен предельный размер файла", EDQUOT "превышена квота диска", EIO "ошибка
// ввода-вывода"; empty for any other (and for 0).
QString WriteFailureCause(int error);
// `text` with the cause of the last failed write of this thread (LastWriteError) on a line of its own, or
// `text` alone when the system gave none: for a window's own message about a write that failed.
QString WithWriteFailureCause(const QString& text);

// "Не могу записать файл <shown>" and the obstacle on the next line, or `otherwise` (with the cause of the
// failed write, WithWriteFailureCause) when there is none.
QString SaveFailureText(const QString& path, const QString& shown, const QString& otherwise);
// The same, "Не могу записать файл <shown>" alone when there is none.
QString SaveFailureText(const QString& path, const QString& shown);

// The refusal of going on with a run that ended because a record could not be written into the file shown as
// `shownPath` (ShownPath): the file lacks that record, so the run is to be started anew.
//   "Расчет закончен: файл \Plan0\Txt1\Orvane1Ras1.txt остался неполным (запись в него не удалась); чтобы
//    начать расчет снова, нажмите «Начать»"
QString IncompleteFileText(const QString& shownPath);

// A path as the messages show it: below the program's folder from it with '\' ("\Dat\dL1.dat"), else whole.
QString ShownPath(const QString& path);
