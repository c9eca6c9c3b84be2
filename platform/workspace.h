#pragma once
// The first start of a workspace (platform/paths.h decides which folder that is). The program's shared
// files lie at a fixed place relative to its executable, in the build as in an installed copy:
//   <program folder>/ORVANE_SHARED_FROM_PROGRAM     (set by the build: ../share/orvane)
//     data/                  the workspace's template: the folder tree and the files the program ships
//     scripts/setup-jpl.sh   writes the DE405 files into a JPL folder (from Debian's casacore-data-jpl-de405)
// A workspace that does not exist yet, or is an empty folder, is laid out from the template with the DE405
// files added; the tree is made in a hidden folder beside it and renamed into place at the end, so an
// interrupted first start leaves no half workspace. A workspace that holds anything is used as it is:
// nothing is added, replaced or removed.

#include <QString>

// The shared files of this program (the folder above data/ and scripts/).
QString SharedFolder();

// Lays out `workspace` from `shared` as above. Returns an empty text when the workspace is ready (laid out
// now or already there), else the message for the user: the workspace could not be made (it then does not
// exist), or it was made without the DE405 files.
QString LayOutWorkspace(const QString& workspace, const QString& shared);
