#include "shell/book_file_access.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace kontava {

namespace {

constexpr auto kWriteBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

} // namespace

bool IsReadOnly(const QString& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(path.toStdString(), ec);
    if (ec || !fs::is_regular_file(st)) {
        return false;
    }
    return (st.permissions() & kWriteBits) == fs::perms::none;
}

bool ClearReadOnly(const QString& path) {
    std::error_code ec;
    const fs::path p = path.toStdString();
    if (!fs::is_regular_file(p, ec) || ec) {
        return false;
    }
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    if (ec || IsReadOnly(path)) {
        return false;
    }
    // SQLite made the book's -wal and -shm files with the book's mode: left write-protected, every
    // write to the book made writable would still fail.
    for (const std::string side : {"-wal", "-shm"}) {
        const fs::path file = p.string() + side;
        if (!fs::is_regular_file(file, ec)) {
            ec.clear();
            continue;
        }
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
        if (!ec && !IsReadOnly(QString::fromStdString(file.string()))) {
            continue;
        }
        // One this user may not change is removed when it holds nothing to keep (the index file,
        // an empty log): the next connection makes it again. A log with rows in it stays.
        ec.clear();
        const bool nothingToKeep = side == "-shm" || fs::file_size(file, ec) == 0;
        if (ec || !nothingToKeep || !fs::remove(file, ec) || ec) {
            return false;
        }
    }
    return true;
}

} // namespace kontava
