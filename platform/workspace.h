#pragma once
// The workspace at every start (platform/paths.h decides which folder that is). The program's shared files
// lie at a fixed place relative to its executable, in the build as in an installed copy:
//   <program folder>/ORVANE_SHARED_FROM_PROGRAM     (set by the build: ../share/orvane)
//     data/                  the workspace's template: the folder tree and the files the program ships
//     scripts/setup-jpl.sh   writes the DE405 files into a JPL folder (from Debian's casacore-data-jpl-de405)
//
// A start first removes what an interrupted layout left (below), then:
// - a workspace that does not exist yet, or is an empty folder, is laid out from the template with the
//   DE405 files added. The tree is made in a hidden folder inside the workspace, .<name>-XXXXXX, marked by
//   a lock file while the layout goes on, and its entries are moved up when it is complete: the folder
//   itself (its permissions, a link to it, a mount point) stays the one the user made, and an interrupted
//   layout leaves an empty workspace with that hidden folder, which the next start removes before it lays
//   the workspace out again. A layout folder whose lock belongs to a start that still runs is waited for
//   (a minute at most), never removed. Earlier versions of the workbench made the tree beside the
//   workspace and renamed it into place: a hidden folder .<name>-XXXXXX there, open to its owner alone
//   and holding nothing but entries of the template's top level, is what such a layout left when it was
//   killed; it is removed as well.
// - a workspace that holds anything is used as it is: nothing in it is added, replaced or removed.
// Then the workspace is checked against the template: that it is a folder this user can read and write
// (as the system answers for this user, so root's rights count), that it holds the template's folders
// (none at all: a folder of other files), that its JPL folder has the DE405 files that the set-up
// writes, and that its header.405 and every ascp<yyyy>.405 file there is sound (JplFileSound of core/de405.h:
// a file that the record of checksums lists has the checksum recorded, any other is whole, of an ascp file
// its first and last records only read). A JPL folder without the record of checksums (laid out before the
// set-up wrote one, or the record lost) has its set-up files compared byte for byte with those the set-up
// writes again, from the installed package, into a folder outside the workspace (a few seconds, once): the
// record is written when they agree, a file that differs is named as damaged, and without the package the
// start says that the files were judged by their form alone. That record is the only thing a start writes
// into a workspace it has not laid out: a workspace that is fine is not touched.
// While the set-up runs (the layout, the comparison), a program with windows shows a small window saying so
// ("Запись файлов DE405…", "Проверка файлов DE405…"); a start that does not run it shows none.

#include <QString>

// The shared files of this program (the folder above data/ and scripts/): the folder that setSharedFolder
// set (tests give a small template and set-up), else the one beside the program as above.
QString SharedFolder();
// Overrides SharedFolder(); an empty text returns to the program's own.
void setSharedFolder(const QString& folder);

// Prepares `workspace` for a start from `shared` as above. Returns an empty text when the workspace is fine
// (laid out now or already there), else one message for the user that says everything found wrong, each
// with the workspace's path and the remedy.
QString PrepareWorkspace(const QString& workspace, const QString& shared);
