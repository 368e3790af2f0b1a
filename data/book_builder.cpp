/*
 * Builds SQLite book files from SQL scripts and installs one over an earlier copy only while that
 * copy is unchanged. buildBookFile runs every script on a new file in one transaction and deletes
 * the file on failure; Connection::runFile compiles a script one statement at a time, so an error
 * names the script and the line. makeBook builds beside the target under a per-process name, lets
 * an optional finish step work on it, then renames it over the target if the target is absent or
 * matches the fingerprint in the stamp file, writing the new stamp afterwards; otherwise it
 * returns LeftChanged.
 */
#include "book_builder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sqlite3.h>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kontava::data {
namespace {

std::string readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw BookBuildError("cannot read " + file.string());
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where the next statement really starts, so an error points at its line and not at the
// comments above it.
std::size_t skipBlanksAndComments(const std::string& sql, std::size_t pos) {
    while (pos < sql.size()) {
        const char c = sql[pos];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++pos;
        } else if (sql.compare(pos, 2, "--") == 0) {
            const std::size_t end = sql.find('\n', pos);
            pos = end == std::string::npos ? sql.size() : end + 1;
        } else {
            break;
        }
    }
    return pos;
}

std::size_t lineAt(const std::string& sql, std::size_t pos) {
    return 1 + static_cast<std::size_t>(std::count(sql.begin(), sql.begin() + static_cast<long>(pos), '\n'));
}

class Connection {
public:
    // sqlite3_open_v2 can hand back a handle even when it fails, so the message is read from that
    // handle before it is closed; db_ is null only when no handle could be made.
    explicit Connection(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw BookBuildError("cannot create " + file.string() + ": " + message);
        }
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw BookBuildError(std::string(sql) + ": " + sqlite3_errmsg(db_));
        }
    }

    void runFile(const fs::path& file) {
        const std::string sql = readWhole(file);
        std::size_t pos = skipBlanksAndComments(sql, 0);
        while (pos < sql.size()) {
            sqlite3_stmt* stmt = nullptr;
            const char* start = sql.c_str() + pos;
            const char* tail = nullptr;
            // The length limits preparing to the rest of the script; tail comes back pointing just
            // past the statement compiled.
            int rc = sqlite3_prepare_v2(db_, start, static_cast<int>(sql.size() - pos), &stmt, &tail);
            if (rc == SQLITE_OK && stmt) {
                while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                }
                if (rc == SQLITE_DONE) {
                    rc = SQLITE_OK;
                }
            }
            if (rc != SQLITE_OK) {
                const std::string message = sqlite3_errmsg(db_);
                sqlite3_finalize(stmt);
                // The line reported is where the failing statement starts, after any comments
                // above it were skipped.
                throw BookBuildError(file.string() + ":" + std::to_string(lineAt(sql, pos)) + ": " + message);
            }
            sqlite3_finalize(stmt);
            pos = skipBlanksAndComments(sql, static_cast<std::size_t>(tail - sql.c_str()));
        }
    }

private:
    sqlite3* db_ = nullptr;
};

void removeQuietly(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
}

// Any of these files beside a book means the main file alone may not hold all its content, so it
// is neither taken as an untouched target nor accepted after finish.
bool hasSidecar(const fs::path& book) {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (fs::exists(fs::path(book.string() + suffix))) {
            return true;
        }
    }
    return false;
}

// A missing stamp reads as an empty line, which cannot match a fingerprint.
std::string readStamp(const fs::path& stamp) {
    std::ifstream in(stamp);
    std::string line;
    std::getline(in, line);
    return line;
}

// The fingerprint goes to a ".new" file first and is renamed over the stamp, so a reader sees
// either the old stamp or the whole new one.
void writeStamp(const fs::path& stamp, const std::string& fingerprint) {
    const fs::path tmp = stamp.string() + ".new";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << fingerprint << '\n';
        if (!out.flush()) {
            throw BookBuildError("cannot write " + tmp.string());
        }
    }
    fs::rename(tmp, stamp);
}

} // namespace

std::string fileFingerprint(const fs::path& file) {
    // FNV-1a: enough to tell whether a file has been touched; nobody forges a book against it.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw BookBuildError("cannot read " + file.string());
    }
    std::uint64_t hash = 14695981039346656037ULL;
    std::uint64_t size = 0;
    char buffer[65536];
    // The condition also admits the last, short read: read fails, but gcount still holds its byte
    // count.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const auto n = static_cast<std::size_t>(in.gcount());
        for (std::size_t i = 0; i < n; ++i) {
            hash = (hash ^ static_cast<unsigned char>(buffer[i])) * 1099511628211ULL;
        }
        size += n;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    // The result is the byte size, a space, and the hash as 16 lowercase hex digits.
    return std::to_string(size) + " " + hex;
}

void buildBookFile(const fs::path& out, const std::vector<fs::path>& sqlFiles) {
    if (fs::exists(out)) {
        throw BookBuildError(out.string() + " already exists");
    }
    // The exists check throws before the try, so an existing file is never removed; inside, the
    // Connection is destroyed during unwinding before the catch runs, so the file is closed when
    // it and its journal are deleted.
    try {
        Connection db(out);
        // All scripts share one transaction, so a failure in a later file undoes the earlier files
        // too.
        db.exec("BEGIN");
        for (const fs::path& file : sqlFiles) {
            db.runFile(file);
        }
        db.exec("COMMIT");
    } catch (...) {
        removeQuietly(out);
        removeQuietly(out.string() + "-journal");
        throw;
    }
}

InstallOutcome makeBook(const fs::path& target, const fs::path& stamp, const std::vector<fs::path>& sqlFiles,
                        const std::function<void(const fs::path&)>& finish) {
    fs::create_directories(target.parent_path());
    fs::create_directories(stamp.parent_path());
    // Built beside the target so the rename that puts it in place is atomic.
    const fs::path fresh = target.string() + ".new-" + std::to_string(::getpid());
    // A leftover from an earlier build with the same pid is removed first, because buildBookFile
    // refuses a file that exists.
    removeQuietly(fresh);
    buildBookFile(fresh, sqlFiles);
    // finish may change the fresh book; if it throws, every file of the build is removed, and if
    // it leaves a journal, WAL or shm file beside the book, the build is rejected.
    if (finish) {
        try {
            finish(fresh);
        } catch (...) {
            for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
                removeQuietly(fresh.string() + suffix);
            }
            throw;
        }
        if (hasSidecar(fresh)) {
            removeQuietly(fresh);
            throw BookBuildError(fresh.string() + " was left with a journal beside it");
        }
    }

    if (fs::exists(target)) {
        // The target is replaced only when no sidecar sits beside it and the stamp holds its
        // current fingerprint; any change to it, or a missing stamp, keeps it and discards the
        // fresh build.
        const bool untouched =
            !hasSidecar(target) && fs::exists(stamp) && readStamp(stamp) == fileFingerprint(target);
        if (!untouched) {
            removeQuietly(fresh);
            return InstallOutcome::LeftChanged;
        }
    }
    // Taken before the rename so the stamp describes exactly the file put in place; the stamp is
    // written only once the rename has succeeded.
    const std::string fingerprint = fileFingerprint(fresh);
    try {
        fs::rename(fresh, target);
    } catch (...) {
        removeQuietly(fresh);
        throw;
    }
    writeStamp(stamp, fingerprint);
    return InstallOutcome::Written;
}

} // namespace kontava::data
