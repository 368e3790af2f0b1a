/*
 * Reads and writes keys of one section of one profile file (sInifile, sSection), and turns every
 * exception into the default value or a failure result. Numbered keys such as Name1, Name2 are
 * read one at a time, and KeyCount counts them up to the first empty one. A window's place is
 * stored as "Left,Top,Width,Height". SetFormPosition parses it with ApplyPosition and
 * ToWholeNumber, puts the old geometry back when it does not fully apply, and can then move the
 * window inside the screen with KeepOnScreen.
 */
#include "Api.h"

#include <array>
#include <limits>
#include <optional>
#include <ovsetts/IniFiles.h>
#include <string_view>

namespace ovsetts {
namespace {

bool AllDigits(std::string_view s) {
    return s.find_first_not_of("0123456789") == std::string_view::npos;
}

// A part of a stored position as a whole number: blanks, a sign and decimals are accepted, halves
// round to the even neighbour, and anything else (letters, nothing, out of range) is no number.
std::optional<std::int32_t> ToWholeNumber(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto dot = text.find('.');
    const auto whole = text.substr(0, dot);
    const auto fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    // "." and "1a" are no number; ".5" passes with whole part 0, and "5." reads as 5.
    if ((whole.empty() && fraction.empty()) || !AllDigits(whole) || !AllDigits(fraction)) {
        return std::nullopt;
    }
    // A whole part above this bound is out of range whatever the sign or rounding, so the loop
    // stops before n could overflow on a long run of digits; 2147483648, needed for -2147483648,
    // still reaches the final check.
    constexpr std::int64_t kBeyondRange = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 2;
    std::int64_t n = 0;
    for (const char c : whole) {
        n = n * 10 + (c - '0');
        if (n > kBeyondRange) {
            return std::nullopt;
        }
    }
    if (!fraction.empty()) {
        // Only the first digit and whether anything non-zero follows a 5 matter: "2.4999" gives 2,
        // "2.51" gives 3, "2.5" stays 2, "3.5" gives 4.
        const bool aboveHalf =
            fraction[0] > '5' ||
            (fraction[0] == '5' && fraction.find_first_not_of('0', 1) != std::string_view::npos);
        const bool half = fraction[0] == '5' && !aboveHalf;
        // The rounding is done on the magnitude before the sign, so "-2.5" gives -2 and "-3.5"
        // gives -4.
        if (aboveHalf || (half && n % 2 == 1)) {
            ++n;
        }
    }
    if (negative) {
        n = -n;
    }
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(n);
}

// Applies "Left,Top,Width,Height" part by part, as far as the parts pass; false at the first
// part that is missing, no number, or not above 0.
bool ApplyPosition(Window& frmForm, std::string_view text) {
    using Setter = void (Window::*)(std::int32_t);
    // Each of the first three parts must end in a comma, and the rest is the height, so
    // "10,20,300,200,5" fails at the height. Parts are set as they pass, and a later failure
    // leaves the earlier ones in place.
    constexpr std::array<Setter, 3> setters = {&Window::SetLeft, &Window::SetTop, &Window::SetWidth};
    for (const Setter set : setters) {
        const auto comma = text.find(',');
        if (comma == std::string_view::npos) {
            return false;
        }
        const auto n = ToWholeNumber(text.substr(0, comma));
        // Left and top must also be above 0, so a window stored at left 0 does not apply.
        if (!n || *n <= 0) {
            return false;
        }
        (frmForm.*set)(*n);
        text.remove_prefix(comma + 1);
    }
    const auto height = ToWholeNumber(text);
    if (!height || *height < 1) {
        return false;
    }
    frmForm.SetHeight(*height);
    return true;
}

} // namespace

std::int32_t IniFiles::KeyCount(const std::string& sKey) const {
    try {
        // Counting stops at the first gap: with Key1, Key2 and Key4 stored, the result is 2.
        for (std::int32_t i = 1;; ++i) {
            if (Api::ReadIniString(sInifile, sSection, sKey + std::to_string(i), "").empty()) {
                return i - 1;
            }
        }
    } catch (...) {
        return 0;
    }
}

std::string IniFiles::ReadNs(const std::string& sKey, std::int32_t index,
                             const std::string& sDefValue) const {
    try {
        return Read(sKey + std::to_string(index), sDefValue);
    } catch (...) {
        return sDefValue;
    }
}

std::string IniFiles::Read(const std::string& sKey, const std::string& sDefValue) const {
    try {
        std::string value = Api::ReadIniString(sInifile, sSection, sKey, sDefValue);
        // A missing key and an empty value both give the default, and values longer than 254
        // characters come back cut.
        return value.empty() ? sDefValue : value;
    } catch (...) {
        return sDefValue;
    }
}

std::string IniFiles::ReadWhole(const std::string& sKey, const std::string& sDefValue) const {
    try {
        std::string value = Api::ReadWholeIniString(sInifile, sSection, sKey);
        return value.empty() ? sDefValue : value;
    } catch (...) {
        return sDefValue;
    }
}

bool IniFiles::Save(const std::string& sValue, const std::string& sKey) const {
    try {
        return !Api::WriteIniString(sInifile, sSection, sKey, sValue);
    } catch (...) {
        // A failure is never reported as a write that happened.
        return false;
    }
}

std::int32_t IniFiles::SaveFormPosition(const Window& frmForm, const std::string& sKey) const {
    try {
        const std::string position = std::to_string(frmForm.Left()) + "," + std::to_string(frmForm.Top()) +
                                     "," + std::to_string(frmForm.Width()) + "," +
                                     std::to_string(frmForm.Height());
        // Closing a window goes on whether or not its place could be stored.
        Api::WriteIniString(sInifile, sSection, sKey, position);
        // 0 even when the write failed; -1 only when something throws.
        return 0;
    } catch (...) {
        return -1;
    }
}

std::int32_t IniFiles::SetFormPosition(Window& frmForm, const std::string& sKey, bool FullyOnScreen,
                                       const std::string& sPosit) const {
    // Stays unset when reading the geometry throws, and then nothing is put back.
    std::optional<std::array<std::int32_t, 4>> before;
    try {
        before = {frmForm.Left(), frmForm.Top(), frmForm.Width(), frmForm.Height()};
        // The stored key comes first and sPosit is the fallback; with neither, the window is left
        // as it is and the result is 0.
        std::string text = Api::ReadIniString(sInifile, sSection, sKey, "");
        if (text.empty()) {
            if (sPosit.empty()) {
                return 0;
            }
            text = sPosit;
        }
        if (ApplyPosition(frmForm, text)) {
            if (FullyOnScreen) {
                KeepOnScreen(frmForm);
            }
            return 0;
        }
    } catch (...) {
    }
    // A position that does not fully apply is not applied at all.
    if (before) {
        try {
            frmForm.SetLeft((*before)[0]);
            frmForm.SetTop((*before)[1]);
            frmForm.SetWidth((*before)[2]);
            frmForm.SetHeight((*before)[3]);
            if (FullyOnScreen) {
                KeepOnScreen(frmForm);
            }
        } catch (...) {
        }
    }
    // -1 for every failed parse or exception, whether or not the old geometry could be put back.
    return -1;
}

void IniFiles::KeepOnScreen(Window& frmForm) {
    // In 64 bits: a stored position near the top of the range must not overflow the sums.
    const std::int64_t screenHeight = frmForm.ScreenHeight();
    // Screen height 768, top 700 and height 200 give 900, so top becomes 568; a window taller than
    // the screen goes to top 0.
    if (std::int64_t{frmForm.Top()} + frmForm.Height() > screenHeight) {
        const std::int64_t room = screenHeight - frmForm.Height();
        frmForm.SetTop(room > 0 ? static_cast<std::int32_t>(room) : 0);
    }
    const std::int64_t screenWidth = frmForm.ScreenWidth();
    if (std::int64_t{frmForm.Left()} + frmForm.Width() > screenWidth) {
        const std::int64_t room = screenWidth - frmForm.Width();
        frmForm.SetLeft(room > 0 ? static_cast<std::int32_t>(room) : 0);
    }
}

} // namespace ovsetts
