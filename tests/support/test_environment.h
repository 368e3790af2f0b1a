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

// Installs the listener and pins time zone and locale; called by both mains.
void installTestEnvironment();

} // namespace kontava::test
