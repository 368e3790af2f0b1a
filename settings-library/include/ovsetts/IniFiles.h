#pragma once
// Reads and writes the keys of one section of one settings ("ini") file, and keeps window
// positions there. There is no cache: every call reads or writes the file, so a value saved is
// seen by the next read.
//
// The file: text of "[Section]" lines and "key=value" lines, LF or CRLF line ends. Section
// and key names match without regard to case; blanks around names and values do not count; lines
// that are neither (comments, garbage) are kept and ignored. When a section or a key appears more
// than once, the first in the file wins: a read returns the first "key=" line found in any of the
// sections of that name, and a write changes that same line; a new key goes to the end of the
// first such section, a new section to the end of the file. A write keeps every other line as it
// was, byte for byte, and replaces the file in one step, so it never leaves a half-written file.
// Values are read and written as UTF-8; a value that is no valid UTF-8 (a file written on Windows)
// is read as Windows-1252.
//
// A bare file name (no '/') lives in the folder $KONTAVA_INI_DIR when that is set, else in
// $XDG_CONFIG_HOME/kontava, else in ~/.config/kontava; that folder is created on the first write.
// A name with a folder is used as it is, and its folder is never created.

#include <cstdint>
#include <ovsetts/Window.h>
#include <ovsetts/ovsetts_export.h>
#include <string>

namespace ovsetts {

class OVSETTS_EXPORT IniFiles {
public:
    std::string sInifile; // the file; see above for where a bare name lives
    std::string sSection; // the section of every read and write

    // How many keys sKey1, sKey2, ... in a row have a value: the count stops at the first gap.
    // 0 after a failure.
    std::int32_t KeyCount(const std::string& sKey) const;

    // The value of sKey followed by the decimal digits of index (Tili and 3 read Tili3).
    std::string ReadNs(const std::string& sKey, std::int32_t index, const std::string& sDefValue = "") const;

    // The value of sKey, at most 254 characters; sDefValue when the key is missing or empty, or the
    // read failed.
    std::string Read(const std::string& sKey, const std::string& sDefValue = "") const;

    // As Read, with the whole value however long: for paths, which a cut would make point
    // elsewhere.
    std::string ReadWhole(const std::string& sKey, const std::string& sDefValue = "") const;

    // Writes sValue under sKey, creating the file, section or key as needed. True when written.
    // A value, key or section name that would break the file's lines (line breaks, '=' in a key,
    // ']' in a section) is not written, nor a value that is no UTF-8 (Read would give it back as
    // Windows-1252, another text).
    bool Save(const std::string& sValue, const std::string& sKey) const;

    // Stores "Left,Top,Width,Height" of the window under sKey. 0 once the write was tried (its own
    // success is not reported), -1 when the window could not be read.
    std::int32_t SaveFormPosition(const Window& frmForm, const std::string& sKey) const;

    // Moves and sizes the window from the position stored under sKey, or from sPosit when nothing
    // is stored; then, when FullyOnScreen, pulls it back onto the screen. 0 when the position was
    // applied or there was nothing to apply; -1 when the text was unusable (a part missing, not a
    // number, or not above 0) or the window failed, and then the window is put back where it was.
    std::int32_t SetFormPosition(Window& frmForm, const std::string& sKey, bool FullyOnScreen = true,
                                 const std::string& sPosit = "") const;

private:
    static void KeepOnScreen(Window& frmForm);
};

} // namespace ovsetts
