#pragma once
// Our reader and writer of profile ("ini") files; the file format is described in IniFiles.h.

#include <cstddef>
#include <filesystem>
#include <string>

namespace ovsetts::profile {

// The first value of the key in the section as UTF-8 (a value that is no valid UTF-8 is read as
// Windows-1252; one in a matching pair of double or single quotes without the pair), cut to bufferSize - 1
// characters (never inside a character), or defaultValue when the file, section or key is missing or
// unreadable.
std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue,
                      std::size_t bufferSize, const std::string& fileName);

// Writes key=value into the section; false when nothing was written (also for a value that would
// not read back: a line break, a NUL, bytes that are no UTF-8).
bool WriteString(const std::string& section, const std::string& key, const std::string& value,
                 const std::string& fileName);

// Where a file name points; throws std::runtime_error when a bare name has no folder to live in
// (no KONTAVA_INI_DIR, XDG_CONFIG_HOME nor HOME).
std::filesystem::path ResolvePath(const std::string& fileName);

} // namespace ovsetts::profile
