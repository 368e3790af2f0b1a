// The settings file: read every key, write one back, read again. The written key reads back as
// written (blanks around it and a matching pair of quotes are not part of a value), every other key
// keeps its value, and every other line stays byte for byte.
#include "ProfileFile.h"
#include "fuzz_support.h"

#include <fstream>
#include <fuzzer/FuzzedDataProvider.h>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using kontava::fuzz::Fail;

constexpr std::string_view kBlanks = " \t\r\f\v";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// Names match without regard to case: ASCII and the Latin-1 capitals in UTF-8.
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

// Lines with their line ends.
std::vector<std::string> Lines(const std::string& data) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < data.size()) {
        const auto nl = data.find('\n', start);
        const auto end = nl == std::string::npos ? data.size() : nl + 1;
        lines.push_back(data.substr(start, end - start));
        start = end;
    }
    return lines;
}

// The (section, key) pairs of the file as the format describes it.
std::vector<std::pair<std::string, std::string>> Keys(const std::string& data) {
    std::vector<std::pair<std::string, std::string>> keys;
    std::string section;
    bool inSection = false;
    bool first = true;
    for (std::string line : Lines(data)) {
        if (first && line.starts_with("\xEF\xBB\xBF")) {
            line.erase(0, 3);
        }
        first = false;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
        const auto t = Trim(line);
        if (t.empty() || t.front() == ';') {
            continue;
        }
        if (t.front() == '[') {
            if (const auto close = t.find(']'); close != std::string_view::npos) {
                section = std::string(Trim(t.substr(1, close - 1)));
                inSection = true;
            }
            continue;
        }
        const auto eq = t.find('=');
        if (eq != std::string_view::npos && inSection && !Trim(t.substr(0, eq)).empty() && !section.empty()) {
            keys.emplace_back(section, std::string(Trim(t.substr(0, eq))));
        }
    }
    return keys;
}

// A value in a matching pair of double or single quotes reads without the pair.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr std::size_t kBuffer = 1 << 20;

// The value of a key, or nothing when the key is not found (both defaults came back).
std::optional<std::string> Read(const std::string& section, const std::string& key, const std::string& path) {
    auto value = ovsetts::profile::GetString(section, key, "\x01", kBuffer, path);
    if (value == "\x01" && ovsetts::profile::GetString(section, key, "\x02", kBuffer, path) == "\x02") {
        return std::nullopt;
    }
    return value;
}

QString Show(const std::string& s) {
    return QString::fromLatin1(QByteArray::fromStdString(s).toPercentEncoding(" []=;"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string section = in.ConsumeRandomLengthString(40);
    const std::string key = in.ConsumeRandomLengthString(40);
    const std::string value = in.ConsumeRandomLengthString(300);
    const std::string before = in.ConsumeRemainingBytesAsString();

    static const std::string path = (kontava::fuzz::ScratchFolder() / "ovkontava.ini").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << before;
    }
    std::vector<std::pair<std::string, std::string>> others;
    std::vector<std::optional<std::string>> otherValues;
    for (const auto& [s, k] : Keys(before)) {
        if (Fold(s) == Fold(Trim(section)) && Fold(k) == Fold(Trim(key))) {
            continue;
        }
        others.emplace_back(s, k);
        otherValues.push_back(Read(s, k, path));
        if (!otherValues.back()) {
            Fail("a key of the file does not read", Show(s) + " / " + Show(k) + "\n" + Show(before));
        }
        if (others.size() == 16) {
            break;
        }
    }

    const bool written = ovsetts::profile::WriteString(section, key, value, path);
    const std::string after = ReadBytes(path);
    if (!written) {
        if (after != before) {
            Fail("a refused write changed the file", Show(before) + "\n--\n" + Show(after));
        }
        return 0;
    }
    const std::string back = Read(section, key, path).value_or("(missing)");
    if (!Read(section, key, path) || back != Unquote(Trim(value))) {
        Fail("the written value does not read back", Show(section) + " / " + Show(key) + " = " + Show(value) +
                                                         "\nread: " + Show(back) + "\nfile:\n" + Show(after));
    }
    for (std::size_t i = 0; i < others.size(); ++i) {
        const auto now = Read(others[i].first, others[i].second, path);
        if (now != otherValues[i]) {
            Fail("another key changed its value", Show(others[i].first) + " / " + Show(others[i].second) +
                                                      ": " + Show(*otherValues[i]) + " -> " +
                                                      Show(now.value_or("(missing)")) + "\nbefore:\n" +
                                                      Show(before) + "\nafter:\n" + Show(after));
        }
    }

    // Other lines byte for byte: past the common head and tail, at most one old line is left, and
    // it is the key line written or a last line that only got its line end.
    const auto o = Lines(before);
    const auto n = Lines(after);
    std::size_t head = 0;
    while (head < o.size() && head < n.size() && o[head] == n[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < o.size() - head && tail < n.size() - head &&
           o[o.size() - 1 - tail] == n[n.size() - 1 - tail]) {
        ++tail;
    }
    const std::size_t oldLeft = o.size() - head - tail;
    const std::size_t newLeft = n.size() - head - tail;
    bool ok = oldLeft <= 1 && newLeft <= 4;
    if (ok && oldLeft == 1) {
        const std::string& old = o[head];
        const bool gotLineEnd = old.find('\n') == std::string::npos && head + 1 == o.size() &&
                                (n[head] == old + "\n" || n[head] == old + "\r\n");
        const auto eq = old.find('=');
        std::string_view name =
            eq == std::string::npos ? std::string_view() : std::string_view(old).substr(0, eq);
        if (head == 0 && name.starts_with("\xEF\xBB\xBF")) {
            name.remove_prefix(3);
        }
        const bool keyLine = eq != std::string::npos && Fold(Trim(name)) == Fold(Trim(key));
        ok = gotLineEnd || keyLine;
    }
    if (!ok) {
        Fail("other lines changed", Show(section) + " / " + Show(key) + " = " + Show(value) + "\nbefore:\n" +
                                        Show(before) + "\nafter:\n" + Show(after));
    }
    return 0;
}
