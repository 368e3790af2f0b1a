#pragma once
// Where the program's folders are: the user's documents folder, the temporary folder and fresh
// temporary files, asked by the shell's special-folder kinds.

#include <QString>

namespace kontava {

// Folder kinds of GetFolder, in the alphabetical order of the shell's special-folder names.
enum FolderKind {
    FolderPersonal = 28, // the user's documents folder
    FolderTemp = 40,
    FolderKindCount = 43,
};

// The path of folder kind Kind (0..42): kind 40 is the temporary folder, every other kind the
// special folder of its CSIDL value. Any other number gives "".
QString GetFolder(int Kind);
// The special folder of a CSIDL value, "" when this system has no such folder. Only the
// documents folder (CSIDL_PERSONAL) and the profile folder have a meaning here.
QString GetSpecialFolderPath(int Csidl);
// The CSIDL value that folder kind Kind stands for, -1 for a number that is no kind.
int CsidlOfFolderKind(int Kind);
QString GetTempDir();
// Creates a new empty file with a unique name in Folder and returns its full name, "" when that
// fails. The caller deletes the file.
QString GetTempFile(const QString& Folder);

} // namespace kontava
