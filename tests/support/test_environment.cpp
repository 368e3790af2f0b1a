/*
 * Gives each test a fresh sandbox folder under the system temporary folder, through a gtest
 * listener that installTestEnvironment registers. At the start of a test it creates the config,
 * documents and program folders and points the program's environment variables and TMPDIR at them.
 * At the end it runs every registered teardown hook, then removes the whole tree.
 * installTestEnvironment must run before any test, so the system temporary folder is captured
 * before TMPDIR is redirected. AsUserWhoMayNotWrite and SmallDisk set up permission and disk-space
 * failures inside the sandbox.
 */
#include "test_environment.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace kontava::test {
namespace {

fs::path g_root;
fs::path g_systemTemp; // the temporary folder before TMPDIR pointed into the sandbox
// Built on first use, so hooks can be added before or during any test.
std::vector<std::function<void()>>& hooks() {
    static std::vector<std::function<void()>> h;
    return h;
}

// An unset variable and an empty one both throw.
fs::path envPath(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) {
        throw std::runtime_error(std::string(name) + " is not set; run the test through ctest");
    }
    return fs::path(v);
}

class SandboxListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        std::random_device rd;
        // Built under the captured system folder, not TMPDIR, which still points into the previous
        // test's removed folder; two random draws make a collision unlikely.
        g_root = g_systemTemp / ("kontava-test-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(g_root / "config");
        fs::create_directories(g_root / "documents");
        fs::create_directories(g_root / "program");
        ::setenv("KONTAVA_INI_DIR", (g_root / "config").c_str(), 1);
        ::setenv("KONTAVA_DOCUMENTS_DIR", (g_root / "documents").c_str(), 1);
        ::setenv("KONTAVA_PROGRAM_DIR", (g_root / "program").c_str(), 1);
        ::setenv("TMPDIR", g_root.c_str(), 1);
        ::setenv("KONTAVA_DRIVES", "", 1); // no real volume, above all no real backup stick
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        // The hooks are never cleared, so each hook registered so far runs after every later test
        // too, in the order of registration. They run before the removal, so they can still close
        // files inside the folder.
        for (auto& hook : hooks()) {
            hook();
        }
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of the listener.
        fs::remove_all(g_root, ec);
        g_root.clear();
    }
};

} // namespace

fs::path tempRoot() {
    return g_root;
}
fs::path iniDir() {
    return g_root / "config";
}
fs::path documentsDir() {
    return g_root / "documents";
}
fs::path programDir() {
    return g_root / "program";
}
fs::path buildProgramDir() {
    return envPath("KONTAVA_BUILD_PROGRAM_DIR");
}
fs::path sourceDir() {
    return envPath("KONTAVA_SOURCE_DIR");
}

fs::path copyFromBuildProgramDir(const fs::path& relative) {
    const fs::path target = programDir() / relative;
    fs::create_directories(target.parent_path());
    fs::copy_file(buildProgramDir() / relative, target, fs::copy_options::overwrite_existing);
    return target;
}

namespace {
constexpr uid_t kNobody = 65534;

void chownTree(const fs::path& root, uid_t user) {
    ::lchown(root.c_str(), user, user);
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        ::lchown(it->path().c_str(), user, user);
    }
}
} // namespace

AsUserWhoMayNotWrite::AsUserWhoMayNotWrite() {
    // Without root, nothing is switched and the destructor does nothing.
    if (::geteuid() != 0) {
        return;
    }
    chownTree(g_root, kNobody);
    // The group goes first, because once the user is no longer root the group can no longer be
    // changed.
    if (::setegid(kNobody) != 0 || ::seteuid(kNobody) != 0) {
        ADD_FAILURE() << "could not become the user nobody";
        ::setegid(0);
        return;
    }
    switched_ = true;
}

AsUserWhoMayNotWrite::~AsUserWhoMayNotWrite() {
    if (!switched_) {
        return;
    }
    // Root is regained before the group, the reverse of the switch.
    if (::seteuid(0) != 0 || ::setegid(0) != 0) {
        ADD_FAILURE() << "could not become root again";
    }
    chownTree(g_root, 0);
}

SmallDisk::SmallDisk(const char* name, std::size_t bytes) : folder_(g_root / name) {
    fs::create_directories(folder_);
    const std::string options = "size=" + std::to_string(bytes);
    // Mounting fails without the right to mount, and mounted_ then stays false.
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
    if (mounted_) {
        ::umount2(folder_.c_str(), MNT_DETACH);
    }
}

void SmallDisk::fill(std::size_t room) {
    const fs::path ballast = folder_ / "painolasti";
    std::FILE* file = std::fopen(ballast.c_str(), "ab");
    if (!file) {
        ADD_FAILURE() << "no ballast file on the small disk";
        return;
    }
    const std::vector<char> block(4096, 0);
    // Writes up to 4096 bytes per pass and measures again. With 10000 bytes free and room 3000,
    // the first pass writes 4096 bytes. The loop stops once the free space is at most room or a
    // write fails.
    for (;;) {
        struct statvfs disk {};
        if (::statvfs(folder_.c_str(), &disk) != 0) {
            break;
        }
        const std::size_t free = std::size_t(disk.f_bavail) * disk.f_frsize;
        if (free <= room) {
            break;
        }
        const std::size_t n = std::min(block.size(), free - room);
        if (std::fwrite(block.data(), 1, n, file) != n || std::fflush(file) != 0) {
            break;
        }
    }
    std::fclose(file);
}

void SmallDisk::empty() {
    std::error_code ignored;
    // Errors are ignored, so emptying a disk that was never filled is harmless.
    fs::remove(folder_ / "painolasti", ignored);
}

SmallDisk::AsTemporaryFolder::AsTemporaryFolder(const SmallDisk& disk) {
    const char* now = std::getenv("TMPDIR");
    before_ = now ? now : "";
    ::setenv("TMPDIR", disk.folder().c_str(), 1);
}

SmallDisk::AsTemporaryFolder::~AsTemporaryFolder() {
    ::setenv("TMPDIR", before_.c_str(), 1);
}

void addTearDownHook(std::function<void()> hook) {
    hooks().push_back(std::move(hook));
}

void installTestEnvironment() {
    // Captured before the listener redirects TMPDIR, so every sandbox is created under the real
    // temporary folder.
    g_systemTemp = fs::temp_directory_path();
    ::setenv("TZ", "Europe/Helsinki", 1);
    ::tzset();
    ::setenv("LANG", "fi_FI.UTF-8", 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("KONTAVA_FORBID_EXIT", "1", 1);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SandboxListener);
}

} // namespace kontava::test
