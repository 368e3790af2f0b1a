/*
 * Routes the program's requests to the operating system through one replaceable SystemServices
 * object, and supplies the folder and web-address helpers that need no replacing. The free
 * functions beep, endProgramNow, osVersion, currencySymbol and openWebAddress all ask
 * systemServices(), which answers with whatever setSystemServices last installed, or with a
 * function-local DesktopSystemServices when nothing is installed. RecordingSystemServices installs
 * itself when built and puts back the previous object when destroyed, so nested doubles must end
 * in reverse order of creation. The folder lookups honour an environment variable first and then
 * fall back to Qt's answers.
 */
#include "platform/shell/system.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cstdio>
#include <cstdlib>

namespace kontava {
namespace {

// The installed services, not owned; while nullptr, systemServices() answers with the desktop
// services.
SystemServices* g_services = nullptr;

// An unset or empty variable gives an empty text, which callers take as "not overridden"; a
// relative value such as "a/../b" is made absolute against the current folder and cleaned to end
// in "b".
QString folderFromEnvironment(const char* name) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString() : QDir::cleanPath(QDir(value).absolutePath());
}

} // namespace

SystemServices::~SystemServices() = default;

bool DesktopSystemServices::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

void DesktopSystemServices::beep() {}

void DesktopSystemServices::endProgram(int exitCode) {
    // The test runner forbids a real end: exiting with 0 would pass a test program whose later
    // tests never ran.
    if (std::getenv("KONTAVA_FORBID_EXIT")) {
        std::fputs("endProgramNow reached without a recording double installed\n", stderr);
        // abort ends the process with a failure signal, so the test run cannot be counted as
        // passed.
        std::abort();
    }
    // _Exit runs no exit handlers and flushes no stdio buffers, so everything already written to C
    // streams is flushed here first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

OsVersion DesktopSystemServices::osVersion() const {
    return {2, 6, 2};
}

QString DesktopSystemServices::currencySymbol() const {
    return QLocale().currencySymbol(QLocale::CurrencySymbol);
}

// previous_ is set from setSystemServices in the initialiser, so the double is live before the
// body runs; the destructor restores whatever was there before, which may itself be another
// double.
RecordingSystemServices::RecordingSystemServices() : previous_(setSystemServices(this)) {}

RecordingSystemServices::~RecordingSystemServices() {
    setSystemServices(previous_);
}

bool RecordingSystemServices::openUrl(const QUrl& url) {
    openedUrls.append(url);
    return openSucceeds;
}

SystemServices& systemServices() {
    // Built on first call, so no order of static initialisation between files matters.
    static DesktopSystemServices desktop;
    return g_services ? *g_services : desktop;
}

SystemServices* setSystemServices(SystemServices* services) {
    SystemServices* previous = g_services;
    g_services = services;
    return previous;
}

QUrl webAddressUrl(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) {
        return {};
    }
    QUrl url(trimmed, QUrl::StrictMode);
    if (url.scheme().isEmpty()) {
        url = QUrl(QStringLiteral("http://") + trimmed, QUrl::StrictMode);
    }
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        return {};
    }
    return url;
}

bool openWebAddress(const QString& address) {
    const QUrl url = webAddressUrl(address);
    // An invalid URL short-circuits, so refused addresses never reach the installed services and a
    // recording double records only accepted ones.
    return url.isValid() && systemServices().openUrl(url);
}

void beep() {
    systemServices().beep();
}

void endProgramNow(int exitCode) {
    systemServices().endProgram(exitCode);
}

OsVersion osVersion() {
    return systemServices().osVersion();
}

QString currencySymbol() {
    return systemServices().currencySymbol();
}

QString programFolder() {
    const QString overridden = folderFromEnvironment("KONTAVA_PROGRAM_DIR");
    if (!overridden.isEmpty()) {
        return overridden;
    }
    // applicationDirPath needs the application object; without it the executable's link is
    // resolved and its last segment dropped, so "/opt/k/bin/kontava" gives "/opt/k/bin".
    if (QCoreApplication::instance()) {
        return QCoreApplication::applicationDirPath();
    }
    // Before the application object exists (and in tests without one).
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

QString documentsFolder() {
    QString folder = folderFromEnvironment("KONTAVA_DOCUMENTS_DIR");
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    if (folder.isEmpty()) {
        folder = QDir::homePath();
    }
    // mkpath also creates missing parent folders and leaves an existing folder as it is.
    QDir().mkpath(folder);
    return folder;
}

QString tempFolder() {
    return QDir::tempPath();
}

QString createTempFile(const QString& folder) {
    if (folder.isEmpty()) {
        return {};
    }
    // QTemporaryFile replaces the XXXXXX with unique characters when the file is opened.
    QTemporaryFile file(QDir(folder).absoluteFilePath(QStringLiteral("kontava-XXXXXX.tmp")));
    // Without this the QTemporaryFile destructor at return would delete the very file the caller
    // is given.
    file.setAutoRemove(false);
    if (!file.open()) {
        return {};
    }
    return QFileInfo(file.fileName()).absoluteFilePath();
}

} // namespace kontava
