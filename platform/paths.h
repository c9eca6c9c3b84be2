#pragma once
// The program's folder (the workspace) and the paths below it. Every data path is the workspace followed by
// a path that the code builds itself; a number typed by the user is parsed to a whole number from 0 first
// (ParseCount16, platform/numbers.h) and written with QString::number, never pasted as text:
//   int16_t n; if (!ParseCount16(Text23->text(), n)) ...;
//   ProgramPath(QStringLiteral("Dat/Orvane%1.dat").arg(n))
// The relative path may use '/' or '\' ("\\Dat\\Orvane1.dat"); a leading separator is optional.

#include <QString>

// The workspace, decided here and nowhere else: the folder that setProgramFolder set (tests point it at a
// copy of data/), else the folder named by the environment variable ORVANE_HOME, else Orvane in the user's
// home folder. The build and the installed program live elsewhere; the workspace's first start lays it
// out (platform/workspace.h).
QString ProgramFolder();
// Overrides ProgramFolder(); an empty text returns to the environment's choice.
void setProgramFolder(const QString& folder);
// ProgramFolder() joined with a relative path.
QString ProgramPath(const QString& relative);

// The first folder of the model's plan p that the workspace lacks, relative to the workspace ("Plan4", or
// "Plan4/Txt7" where the plan folder lacks a run folder): a plan's runs write into Plan<p>/Txt<o> for the
// measured body o (1 to 11), its levels and drift files into Plan<p>, as the workspace's template lays out
// plans 0 to 3. Empty when every one is there. The program makes no folder of its own: a plan number is
// taken when the user has its folders. PlanFolderRefusal(p) is the message that refuses such a plan number
// ("Для плана № 4 нет папки" and the folder's path), empty when the folders are there.
QString MissingPlanFolder(int p);
QString PlanFolderRefusal(int p);
