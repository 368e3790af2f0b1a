// Folders, temporary files, web addresses and the recorded actions of the system layer.
#include "platform/shell/system.h"
#include "test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <cstdlib>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <typeinfo>

using namespace kontava;

namespace {

// Turns a test-environment path into the QString form the folder functions return, taking the
// path's narrow string as UTF-8, so each expectation compares like with like.
QString q(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Copies any old value into old_ before changing the variable, because the pointer getenv
    // returns may be overwritten by the later setenv or unsetenv; a null value removes the
    // variable for the object's lifetime.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
            hadOld_ = true;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Undoes the constructor: the saved value goes back if there was one, otherwise the variable
    // is removed, so a variable that was unset before the test is unset again afterwards.
    ~ScopedEnv() {
        if (hadOld_) {
            ::setenv(name_, old_.c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name string must outlive the object; the tests pass
    // literals.
    const char* name_;
    std::string old_;
    // Tells a variable that was set to an empty value apart from one that was not set at all,
    // which old_ alone cannot do.
    bool hadOld_ = false;
};

} // namespace

// The program folder comes from the environment variable when it is set; without it, it is the
// folder of the running executable, and a trailing separator in the variable is dropped.
TEST(Folders, ProgramFolderFromTheEnvironmentOrTheExecutable) {
    EXPECT_EQ(programFolder(), q(kontava::test::programDir()));
    {
        ScopedEnv unset("KONTAVA_PROGRAM_DIR", nullptr);
        // /proc/self/exe is a link to the running binary; canonicalFilePath resolves it, so
        // absolutePath yields the real folder that the fallback must match.
        const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        EXPECT_EQ(programFolder(), QFileInfo(executable).absolutePath());
    }
    {
        // The value pointer is used only inside the ScopedEnv constructor, where setenv copies it,
        // so the temporary string may end with this statement.
        ScopedEnv trailing("KONTAVA_PROGRAM_DIR", (kontava::test::programDir().string() + "/").c_str());
        EXPECT_EQ(programFolder(), q(kontava::test::programDir())) << "no separator at the end";
    }
}

TEST(Folders, DocumentsFolderFromTheEnvironmentCreatedWhenMissing) {
    EXPECT_EQ(documentsFolder(), q(kontava::test::documentsDir()));
    const auto missing = kontava::test::tempRoot() / "Asiakirjat";
    // The folder does not exist before this line; documentsFolder must both return it and create
    // it.
    ScopedEnv env("KONTAVA_DOCUMENTS_DIR", missing.c_str());
    EXPECT_EQ(documentsFolder(), q(missing));
    EXPECT_TRUE(std::filesystem::is_directory(missing));
}

TEST(Folders, TemporaryFolderIsTheSystemOne) {
    EXPECT_EQ(tempFolder(), q(kontava::test::tempRoot()));
}

// Fifty calls on one folder: each must give an existing empty file directly in that folder, and
// because the set drops repeats, a final size of 50 shows that no name came back twice.
TEST(TempFiles, EachIsNewEmptyAndUniqueInItsFolder) {
    const QString folder = q(kontava::test::documentsDir());
    QSet<QString> names;
    for (int i = 0; i < 50; ++i) {
        const QString name = createTempFile(folder);
        ASSERT_FALSE(name.isEmpty());
        const QFileInfo info(name);
        EXPECT_TRUE(info.isFile());
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(info.absolutePath(), folder);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 50);
}

// An empty QString is the failure result, both for a folder that does not exist and for an empty
// folder name.
TEST(TempFiles, EmptyNameWhenTheFileCannotBeMade) {
    EXPECT_EQ(createTempFile(q(kontava::test::tempRoot() / "puuttuu")), QString());
    EXPECT_EQ(createTempFile(QString()), QString());
}

// Accepted addresses come back with scheme and host in lower case and with path and query as
// typed; a bare address starting with www gets http, and surrounding blanks are trimmed. Other
// schemes, file paths, a scheme without a host and an empty string are refused.
TEST(WebAddresses, OnlyWebPagesAreOpened) {
    const struct {
        const char* address;
        const char* opened; // empty: refused
    } cases[] = {
        {"https://www.kontava.fi/tuki", "https://www.kontava.fi/tuki"},
        {"HTTP://Kontava.FI/?sivu=1", "http://kontava.fi/?sivu=1"},
        {"www.kontava.fi/kayttotuki", "http://www.kontava.fi/kayttotuki"},
        {"  https://kontava.fi  ", "https://kontava.fi"},
        {"file:///etc/passwd", ""},
        {"/usr/bin/xterm", ""},
        {"C:\\Windows\\notepad.exe", ""},
        {"javascript:alert(1)", ""},
        {"mailto:tuki@kontava.fi", ""},
        {"ftp://kontava.fi", ""},
        {"https://", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // A fresh double per case keeps openedUrls empty at the start of each case, so the size
        // checks see only this address.
        RecordingSystemServices system;
        const bool opened = openWebAddress(QString::fromUtf8(c.address));
        // c.opened is never null, so its first character tells the two kinds of case apart: an
        // empty string means the address must be refused.
        if (*c.opened) {
            EXPECT_TRUE(opened);
            ASSERT_EQ(system.openedUrls.size(), 1);
            EXPECT_EQ(system.openedUrls[0].toString(), QString::fromUtf8(c.opened));
        } else {
            EXPECT_FALSE(opened);
            EXPECT_TRUE(system.openedUrls.isEmpty());
        }
    }
}

// With openSucceeds false the double still records the address once, and openWebAddress passes the
// failure back as false instead of reporting success.
TEST(WebAddresses, FailureToStartTheBrowserIsReported) {
    RecordingSystemServices system;
    system.openSucceeds = false;
    EXPECT_FALSE(openWebAddress(QStringLiteral("https://kontava.fi")));
    EXPECT_EQ(system.openedUrls.size(), 1);
}

TEST(RecordedActions, EndBeepVersionAndCurrencyGoToTheDouble) {
    RecordingSystemServices system;
    system.version = {1, 4, 10};
    system.currency = QStringLiteral("mk");

    beep();
    beep();
    // The double records exit codes instead of ending the process; the call without an argument
    // records 0, which is why endings reads {0, 2}.
    endProgramNow();
    endProgramNow(2);

    EXPECT_EQ(system.beeps, 2);
    EXPECT_TRUE(system.ended());
    EXPECT_EQ(system.endings, (QList<int>{0, 2}));
    EXPECT_EQ(osVersion(), (OsVersion{1, 4, 10}));
    EXPECT_EQ(currencySymbol(), QStringLiteral("mk"));
}

// Doubles nest: the inner one takes all calls while it lives, the outer one receives them again
// once the inner is gone, and after both are gone the desktop services are installed once more.
TEST(RecordedActions, TheRealServicesComeBackWhenTheDoubleGoes) {
    {
        RecordingSystemServices outer;
        {
            RecordingSystemServices inner;
            beep();
            EXPECT_EQ(inner.beeps, 1);
        }
        beep();
        EXPECT_EQ(outer.beeps, 1);
    }
    // Compares the type of the installed services object with the desktop class, so a leftover
    // double would fail here.
    EXPECT_EQ(typeid(systemServices()), typeid(DesktopSystemServices));
}

// The version is fixed at 2.6.2 whatever machine runs the test, while the currency symbol follows
// QLocale's default at each call.
TEST(DesktopServices, VersionIsStableAndCurrencyFollowsTheLocale) {
    DesktopSystemServices desktop;
    EXPECT_EQ(desktop.osVersion(), (OsVersion{2, 6, 2}));
    // Holds the default locale so it can be restored at the end and later tests keep theirs.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    EXPECT_EQ(desktop.currencySymbol(), QStringLiteral("€"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(desktop.currencySymbol(), QStringLiteral("£"));
    QLocale::setDefault(before);
}

namespace {
// Its destructor writes to stderr, so the exit test can see whether static objects were destroyed.
struct SaysWhenDestroyed {
    ~SaysWhenDestroyed() { std::fputs("destructor ran\n", stderr); }
};
} // namespace

// Inside the test runner the real endProgram must end with this message instead of quitting with a
// code the runner could take as a pass.
TEST(DesktopServicesDeathTest, AnEndInsideTheTestRunnerFailsInsteadOfPassing) {
    // The threadsafe style starts the child by running the test binary again instead of forking
    // the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(DesktopSystemServices().endProgram(0), "without a recording double");
}

TEST(DesktopServicesDeathTest, EndingAtOnceRunsNoDestructorOrExitHandler) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child removes the variable that otherwise makes endProgram die, so the call really ends
    // the process with code 3; stderr must show "ending" but neither "ran" from the exit handler
    // or the static destructor nor "returned", so nothing after the call runs.
    EXPECT_EXIT(
        {
            ::unsetenv("KONTAVA_FORBID_EXIT");
            std::atexit([] { std::fputs("exit handler ran\n", stderr); });
            static SaysWhenDestroyed object;
            std::fputs("ending\n", stderr);
            DesktopSystemServices().endProgram(3);
            std::fputs("returned\n", stderr);
        },
        ::testing::ExitedWithCode(3),
        ::testing::AllOf(::testing::HasSubstr("ending"), ::testing::Not(::testing::HasSubstr("ran")),
                         ::testing::Not(::testing::HasSubstr("returned"))));
}
