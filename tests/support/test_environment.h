#pragma once
// Per-test sandbox shared by every test executable: each test runs with the settings-file
// folder, documents folder and program folder in a fresh temporary folder of its own.

#include <filesystem>
#include <functional>

namespace kontava::test {

// The temporary folder of the running test and its standard sub-folders (all created).
std::filesystem::path tempRoot();
std::filesystem::path iniDir();       // KONTAVA_INI_DIR
std::filesystem::path documentsDir(); // KONTAVA_DOCUMENTS_DIR
std::filesystem::path programDir();   // KONTAVA_PROGRAM_DIR

// The program folder of the build (books, templates), for copying into programDir().
std::filesystem::path buildProgramDir();
// The source tree, for fixtures under tests/fixtures.
std::filesystem::path sourceDir();
// Copies a file of the build's program folder into the test's program folder, keeping its
// relative path; returns the copy's path.
std::filesystem::path copyFromBuildProgramDir(const std::filesystem::path& relative);

// Work that must run after every test (closing windows, resetting program-wide state).
void addTearDownHook(std::function<void()> hook);

// For its lifetime, the test runs as a user who may write only what his permission bits allow.
// Where the tests run as root (who writes every file whatever its mode), the test's folder is
// handed to the unprivileged user "nobody" (65534), who then becomes the effective user, so a
// file of mode 444 in it is one its owner may read but not write, exactly as for a normal user;
// the end hands everything back to root. Elsewhere it does nothing.
class AsUserWhoMayNotWrite {
public:
    AsUserWhoMayNotWrite();
    ~AsUserWhoMayNotWrite();
    AsUserWhoMayNotWrite(const AsUserWhoMayNotWrite&) = delete;
    AsUserWhoMayNotWrite& operator=(const AsUserWhoMayNotWrite&) = delete;

private:
    bool switched_ = false;
};

// Installs the listener and pins time zone and locale; called by both mains.
void installTestEnvironment();

} // namespace kontava::test
