#include "shell/maintenance/modFolders.h"

#include "platform/shell/system.h"

#include <QDir>
#include <array>

namespace kontava {
namespace {

constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_PROFILE = 0x0028;

// CSIDL values of the kinds 0..42 (40, the temporary folder, has none).
constexpr std::array<int, FolderKindCount> kCsidl = {
    0x0030,         // 0 ADMINTOOLS
    0x001d,         // 1 ALTSTARTUP
    0x001a,         // 2 APPDATA
    0x002f,         // 3 COMMON_ADMINTOOLS
    0x001e,         // 4 COMMON_ALTSTARTUP
    0x0023,         // 5 COMMON_APPDATA
    0x0019,         // 6 COMMON_DESKTOPDIRECTORY
    0x002e,         // 7 COMMON_DOCUMENTS
    0x001f,         // 8 COMMON_FAVORITES
    0x0017,         // 9 COMMON_PROGRAMS
    0x0016,         // 10 COMMON_STARTMENU
    0x0018,         // 11 COMMON_STARTUP
    0x002d,         // 12 COMMON_TEMPLATES
    0x0031,         // 13 CONNECTIONS
    0x0003,         // 14 CONTROLS
    0x0021,         // 15 COOKIES
    0x0000,         // 16 DESKTOP
    0x0010,         // 17 DESKTOPDIRECTORY
    0x0011,         // 18 DRIVES
    0x0006,         // 19 FAVORITES
    0x0014,         // 20 FONTS
    0x0022,         // 21 HISTORY
    0x0001,         // 22 INTERNET
    0x0020,         // 23 INTERNET_CACHE
    0x001c,         // 24 LOCAL_APPDATA
    0x0027,         // 25 MYPICTURES
    0x0013,         // 26 NETHOOD
    0x0012,         // 27 NETWORK
    CSIDL_PERSONAL, // 28 PERSONAL
    0x0004,         // 29 PRINTERS
    0x001b,         // 30 PRINTHOOD
    CSIDL_PROFILE,  // 31 PROFILE
    0x0026,         // 32 PROGRAM_FILES
    0x002b,         // 33 PROGRAM_FILES_COMMON
    0x0002,         // 34 PROGRAMS
    0x0008,         // 35 RECENT
    0x0009,         // 36 SENDTO
    0x000b,         // 37 STARTMENU
    0x0007,         // 38 STARTUP
    0x0025,         // 39 SYSTEM
    -1,             // 40 the temporary folder
    0x0015,         // 41 TEMPLATES
    0x0024,         // 42 WINDOWS
};

} // namespace

int CsidlOfFolderKind(int Kind) {
    if (Kind < 0 || Kind >= FolderKindCount) {
        return -1;
    }
    return kCsidl[static_cast<std::size_t>(Kind)];
}

QString GetFolder(int Kind) {
    if (Kind == FolderTemp) {
        return GetTempDir();
    }
    const int csidl = CsidlOfFolderKind(Kind);
    return csidl < 0 ? QString() : GetSpecialFolderPath(csidl);
}

QString GetSpecialFolderPath(int Csidl) {
    switch (Csidl) {
    case CSIDL_PERSONAL:
        return documentsFolder();
    case CSIDL_PROFILE:
        return QDir::homePath();
    default:
        return {};
    }
}

QString GetTempDir() {
    return tempFolder();
}

QString GetTempFile(const QString& Folder) {
    return createTempFile(Folder);
}

} // namespace kontava
