#pragma once
// Per-test sandbox shared by every test executable: each test runs with the settings-file
// folder, documents folder and program folder in a fresh temporary folder of its own.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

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

// A folder of the test on a small filesystem of its own (tmpfs of the given size), for the tests
// of a full disk; unmounted when the object goes. Mounting needs root's right to mount: where the
// system refuses it, mounted() is false and the test skips.
class SmallDisk {
public:
    SmallDisk(const char* name, std::size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    std::filesystem::path folder() const { return folder_; }
    // Fills the disk with ballast until at most room bytes are free; empty() takes it away.
    void fill(std::size_t room = 0);
    void empty();
    // For its lifetime the program's temporary folder (TMPDIR) is this disk.
    class AsTemporaryFolder {
    public:
        explicit AsTemporaryFolder(const SmallDisk& disk);
        ~AsTemporaryFolder();
        AsTemporaryFolder(const AsTemporaryFolder&) = delete;
        AsTemporaryFolder& operator=(const AsTemporaryFolder&) = delete;

    private:
        std::string before_;
    };

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

// Installs the listener and pins time zone and locale; called by both mains.
void installTestEnvironment();

} // namespace kontava::test
