#pragma once
// What the program asks of the operating system: where its folders are, temporary files, the
// browser, the bell, the version, the user's currency symbol, and ending at once.
//
// The actions that reach outside the program (browser, bell, ending, and the version and
// currency symbol the start-up judges) go through a replaceable SystemServices object, so
// tests record them instead of opening browsers or exiting.

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

namespace kontava {

// The version as GetVersionEx reports it: platform id (2 is the NT family), major and minor.
struct OsVersion {
    int platformId = 0;
    int major = 0;
    int minor = 0;

    bool operator==(const OsVersion&) const = default;
};

class SystemServices {
public:
    virtual ~SystemServices();
    virtual bool openUrl(const QUrl& url) = 0;
    virtual void beep() = 0;
    // Must not return in the program; a test double records the end and returns.
    virtual void endProgram(int exitCode) = 0;
    virtual OsVersion osVersion() const = 0;
    virtual QString currencySymbol() const = 0;
};

// The real services. The bell needs the widget toolkit, so here it is silent; the windowed
// program installs WidgetSystemServices (platform/widgets), which rings it.
class DesktopSystemServices : public SystemServices {
public:
    bool openUrl(const QUrl& url) override;
    void beep() override;
    // Ends the process at once: no window closes and no destructor runs, so nothing unsaved is
    // written on the way out.
    void endProgram(int exitCode) override;
    // Every system is reported as NT 6.2, which is what GetVersionEx tells every program on
    // Windows since version 8. The start-up maps NT 6.x to its "version 6" and shows the
    // demonstration-database notice, so users everywhere learn they are in the demonstration
    // database.
    OsVersion osVersion() const override;
    // The currency symbol of the user's locale (QLocale), "€" in Finland.
    QString currencySymbol() const override;
};

// Records instead of acting. Installs itself while it lives.
class RecordingSystemServices final : public SystemServices {
public:
    RecordingSystemServices();
    ~RecordingSystemServices() override;
    RecordingSystemServices(const RecordingSystemServices&) = delete;
    RecordingSystemServices& operator=(const RecordingSystemServices&) = delete;

    bool openUrl(const QUrl& url) override;
    void beep() override { ++beeps; }
    void endProgram(int exitCode) override {
        endings.append(exitCode);
        if (onEnd) {
            onEnd();
        }
    }
    OsVersion osVersion() const override { return version; }
    QString currencySymbol() const override { return currency; }

    bool ended() const { return !endings.isEmpty(); }

    QList<QUrl> openedUrls;
    int beeps = 0;
    QList<int> endings;         // exit codes, one per end
    bool openSucceeds = true;   // what openUrl answers
    OsVersion version{2, 6, 2}; // what the start-up is told
    QString currency = QStringLiteral("€");
    // Runs at the moment of each end, to see what the program left as it ended.
    std::function<void()> onEnd;

private:
    SystemServices* previous_ = nullptr;
};

// The services in use: DesktopSystemServices unless others are installed.
SystemServices& systemServices();
// Installs services (not owned); returns the ones replaced. nullptr puts the real ones back.
SystemServices* setSystemServices(SystemServices* services);

// Opens a web page in the browser. Only http and https addresses are opened; an address
// without a scheme ("www.example.fi") is taken as http. Anything else (a file, a program, a
// custom scheme) is refused, since the address comes from a settings file. False when refused
// or when no browser could be started.
bool openWebAddress(const QString& address);
// The web address openWebAddress would open, or an invalid URL when it would refuse.
QUrl webAddressUrl(const QString& address);

void beep();
// The one way the program ends at once (after "Sulje", a new database or a restore). In tests
// the recording double returns, so callers return right after calling it.
void endProgramNow(int exitCode = 0);
OsVersion osVersion();
QString currencySymbol();

// The program folder: KONTAVA_PROGRAM_DIR when set, else the executable's folder. No
// separator at the end.
QString programFolder();
// The user's documents folder: KONTAVA_DOCUMENTS_DIR when set, else Qt's documents location
// (the home folder when there is none). Created when missing, since callers make their own
// folder inside it.
QString documentsFolder();
// The temporary folder (TMPDIR, else /tmp).
QString tempFolder();
// Creates a new empty file with a unique name in the folder and returns its full path, or an
// empty text when it cannot be created. The file stays until the caller deletes it.
QString createTempFile(const QString& folder);

} // namespace kontava
