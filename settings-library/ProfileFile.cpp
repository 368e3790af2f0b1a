#include "ProfileFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace ovsetts::profile {
namespace {

constexpr std::string_view kBlanks = " \t\r\f\v";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// Case-blind form of a name: ASCII letters, and the Latin-1 capitals (Ä, Ö, Å, ...) in UTF-8.
std::string Fold(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            const auto next = static_cast<unsigned char>(out[i + 1]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97) {
                out[i + 1] = static_cast<char>(next + 0x20);
            }
            ++i;
        }
    }
    return out;
}

struct Line {
    std::string text;
    std::string eol; // "\n", "\r\n", or "" on a last line without one
};

std::vector<Line> SplitLines(const std::string& data) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < data.size()) {
        const auto nl = data.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back({data.substr(start), ""});
            break;
        }
        const bool crlf = nl > start && data[nl - 1] == '\r';
        const auto end = crlf ? nl - 1 : nl;
        lines.push_back({data.substr(start, end - start), crlf ? "\r\n" : "\n"});
        start = nl + 1;
    }
    return lines;
}

enum class Kind { Other, Section, Key };

struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;
    std::string_view value;
};

Parsed Parse(std::string_view text, bool firstLine) {
    if (firstLine && text.starts_with(kUtf8Bom)) {
        text.remove_prefix(kUtf8Bom.size());
    }
    const auto t = Trim(text);
    if (t.empty() || t.front() == ';') {
        return {};
    }
    if (t.front() == '[') {
        const auto close = t.find(']');
        // An unclosed bracket is garbage rather than a header, so it cannot hide the keys below it.
        if (close == std::string_view::npos) {
            return {};
        }
        return {Kind::Section, Trim(t.substr(1, close - 1)), {}};
    }
    const auto eq = t.find('=');
    if (eq == std::string_view::npos) {
        return {};
    }
    const auto name = Trim(t.substr(0, eq));
    if (name.empty()) {
        return {};
    }
    return {Kind::Key, name, Trim(t.substr(eq + 1))};
}

// Where the first matching key line is, and where a new one would go.
struct Location {
    std::optional<std::size_t> key;         // the line of the first matching key
    std::optional<std::size_t> insertAfter; // the last key line (or the header) of the first section
};

Location Find(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    const auto wantedSection = Fold(section);
    const auto wantedKey = Fold(key);
    Location at;
    bool inSection = false;
    bool inFirstSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto p = Parse(lines[i].text, i == 0);
        if (p.kind == Kind::Section) {
            inSection = Fold(p.name) == wantedSection;
            inFirstSection = inSection && !at.insertAfter;
            if (inFirstSection) {
                at.insertAfter = i;
            }
        } else if (p.kind == Kind::Key && inSection) {
            if (inFirstSection) {
                at.insertAfter = i;
            }
            if (!at.key && Fold(p.name) == wantedKey) {
                at.key = i;
            }
        }
    }
    return at;
}

std::string CutToCharacters(std::string s, std::size_t maxCharacters) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Continuation bytes belong to the character before them.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == maxCharacters) {
                s.resize(i);
                break;
            }
            ++count;
        }
    }
    return s;
}

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t length = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + length > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and code points past Unicode are no UTF-8.
        if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Windows-1252, the code page of settings files written on a Finnish Windows: bytes 0x80-0x9F
// as Windows maps them (the five it leaves undefined to the control characters of the same
// number), the rest as Latin-1.
std::string FromWindows1252(std::string_view s) {
    static constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    out.reserve(s.size() * 2);
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        AppendUtf8(out, c >= 0x80 && c <= 0x9F ? kHigh[c - 0x80] : char32_t{c});
    }
    return out;
}

// A value in a matching pair of double or single quotes reads without the pair, as the Windows
// profile functions read it; the blanks inside stay.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadFile(const fs::path& path, std::string& data, mode_t& mode) {
    // Non-blocking so that a pipe in the file's place fails here instead of hanging the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::Failed;
    }
    mode = st.st_mode & 07777;
    data.clear();
    char buffer[8192];
    for (;;) {
        const auto n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) {
            break;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const auto n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes a temporary file beside the target and renames it over the target, so a reader sees the
// old file or the new one and a failure (full disk, crash) leaves the old one as it was.
bool ReplaceFile(const fs::path& path, const std::string& data, std::optional<mode_t> mode) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    static unsigned counter = 0;
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        std::string name = ".";
        name += path.filename().string();
        name.append(".").append(std::to_string(::getpid())).append("-").append(std::to_string(++counter));
        name.append(".tmp");
        temp = folder / name;
        // 0666 lets the umask decide for a new file, as for any file the user creates.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    bool ok = WriteAll(fd, data);
    if (ok && mode) {
        ok = ::fchmod(fd, *mode) == 0;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself survives a crash only once the folder is on disk.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool HasLineBreakOrNul(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos;
}

bool IsBareName(const std::string& fileName) {
    return fileName.find('/') == std::string::npos;
}

std::string EnvValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

fs::path SettingsFolder() {
    if (auto dir = EnvValue("KONTAVA_INI_DIR"); !dir.empty()) {
        return dir;
    }
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules say.
    if (auto xdg = EnvValue("XDG_CONFIG_HOME"); !xdg.empty() && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "kontava";
    }
    if (auto home = EnvValue("HOME"); !home.empty()) {
        return fs::path(home) / ".config" / "kontava";
    }
    throw std::runtime_error("no folder for the settings file: KONTAVA_INI_DIR, XDG_CONFIG_HOME and HOME "
                             "are all unset");
}

} // namespace

fs::path ResolvePath(const std::string& fileName) {
    if (fileName.empty()) {
        return {};
    }
    return IsBareName(fileName) ? SettingsFolder() / fileName : fs::path(fileName);
}

std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue,
                      std::size_t bufferSize, const std::string& fileName) {
    if (bufferSize == 0) {
        return {};
    }
    const auto path = ResolvePath(fileName);
    std::string data;
    mode_t mode = 0;
    std::string result = defaultValue;
    if (!path.empty() && !Trim(section).empty() && !Trim(key).empty() &&
        ReadFile(path, data, mode) == ReadResult::Ok) {
        const auto lines = SplitLines(data);
        if (const auto at = Find(lines, Trim(section), Trim(key)); at.key) {
            result = std::string(Unquote(Parse(lines[*at.key].text, *at.key == 0).value));
            // A value that is no UTF-8 was written on Windows in its own code page.
            if (!IsValidUtf8(result)) {
                result = FromWindows1252(result);
            }
        }
    }
    return CutToCharacters(std::move(result), bufferSize - 1);
}

bool WriteString(const std::string& section, const std::string& key, const std::string& value,
                 const std::string& fileName) {
    const auto sectionName = Trim(section);
    const auto keyName = Trim(key);
    // Anything that would read back as other lines than the one written is refused, and so is a
    // value that is no UTF-8: the reader would take its bytes for Windows-1252 and give back
    // another text.
    if (sectionName.empty() || keyName.empty() || HasLineBreakOrNul(section) || HasLineBreakOrNul(key) ||
        HasLineBreakOrNul(value) || !IsValidUtf8(value) || sectionName.find(']') != sectionName.npos ||
        keyName.find('=') != keyName.npos || keyName.front() == ';' || keyName.front() == '[') {
        return false;
    }
    auto path = ResolvePath(fileName);
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    if (IsBareName(fileName)) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            return false;
        }
    }
    // Write through a link to the file it points at, keeping the link.
    if (fs::is_symlink(path, ec)) {
        path = fs::canonical(path, ec);
        if (ec) {
            return false;
        }
    }

    std::string data;
    mode_t mode = 0;
    std::optional<mode_t> keepMode;
    switch (ReadFile(path, data, mode)) {
    case ReadResult::Ok:
        keepMode = mode;
        break;
    case ReadResult::Missing:
        data.clear();
        break;
    case ReadResult::Failed:
        // Never replace a file we could not read: its other lines would be lost.
        return false;
    }

    auto lines = SplitLines(data);
    std::string eol = "\n";
    for (const auto& line : lines) {
        if (!line.eol.empty()) {
            eol = line.eol;
            break;
        }
    }
    const auto at = Find(lines, sectionName, keyName);
    if (at.key) {
        const auto& old = lines[*at.key];
        const bool bom = *at.key == 0 && old.text.starts_with(kUtf8Bom);
        lines[*at.key].text = (bom ? std::string(kUtf8Bom) : std::string()) +
                              std::string(Parse(old.text, *at.key == 0).name) + "=" + value;
    } else {
        std::vector<Line> added;
        if (!at.insertAfter && !lines.empty() && !Trim(lines.back().text).empty()) {
            added.push_back({"", eol});
        }
        if (!at.insertAfter) {
            std::string header = "[";
            header.append(sectionName).append("]");
            added.push_back({header, eol});
        }
        added.push_back({std::string(keyName) + "=" + value, eol});
        const auto pos = at.insertAfter ? *at.insertAfter + 1 : lines.size();
        if (pos > 0 && lines[pos - 1].eol.empty()) {
            lines[pos - 1].eol = eol;
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pos), added.begin(), added.end());
    }

    std::string out;
    out.reserve(data.size() + value.size() + key.size() + section.size() + 8);
    for (const auto& line : lines) {
        out += line.text;
        out += line.eol;
    }
    return ReplaceFile(path, out, keepMode);
}

} // namespace ovsetts::profile
