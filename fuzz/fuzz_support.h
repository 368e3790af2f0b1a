#pragma once
// What the fuzz targets share: a scratch folder of their own and the demonstration book.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace kontava::fuzz {

// A folder for this process, removed at exit; in memory when /dev/shm is there.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        namespace fs = std::filesystem;
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path made = base / ("kontava-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(made);
        fs::create_directories(made);
        static const fs::path removed = made;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(removed, ec);
        });
        return made;
    }();
    return folder;
}

// A private copy of the demonstration book, so a target may change it.
inline QString DemoBookCopy(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(KONTAVA_PROGRAM_DIR) / "demo1.mdb";
    const fs::path target = ScratchFolder() / name;
    std::error_code ec;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "cannot copy %s: %s\n", source.c_str(), ec.message().c_str());
        std::abort();
    }
    return QString::fromStdString(target.string());
}

// A finding the sanitizers would not see: print why and stop, so libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "FINDING: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

inline QString Text(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace kontava::fuzz
