#pragma once
// Builds a book file from SQL sources and puts it in place without ever replacing a book that
// someone has changed since the build last wrote it.

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kontava::data {

class BookBuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class InstallOutcome {
    Written,     // the target was absent or still what the build last wrote; now the new book
    LeftChanged, // the target differs from what the build last wrote; left as it is
};

// Runs the SQL files in order, in one transaction, into a new database file at `out` (which
// must not exist). On failure `out` is removed and BookBuildError names the file and line.
void buildBookFile(const std::filesystem::path& out, const std::vector<std::filesystem::path>& sqlFiles);

// Builds the book beside `target` and renames it into place when the target is absent or
// still matches `stamp` (what the build wrote last time); then records the new book in
// `stamp`. A target without a stamp, with a different content, or with a journal or WAL
// beside it belongs to the user and is left alone.
// finish, when given, works on the new book (closed again, one file) before it is compared and
// put in place.
InstallOutcome makeBook(const std::filesystem::path& target, const std::filesystem::path& stamp,
                        const std::vector<std::filesystem::path>& sqlFiles,
                        const std::function<void(const std::filesystem::path&)>& finish = {});

// Size and content hash of a file, as written into a stamp: "<size> <hash>".
std::string fileFingerprint(const std::filesystem::path& file);

} // namespace kontava::data
