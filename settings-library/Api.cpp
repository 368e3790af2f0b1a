/*
 * Passes each call to the profile module with "" as its default, so the caller's default never
 * reaches the file read, and with a length that caps ReadIniString at 254 characters.
 */
#include "Api.h"

#include "ProfileFile.h"

#include <limits>

namespace ovsetts::Api {

namespace {
// Room for 254 characters and the terminator, as the callers have always had.
constexpr std::size_t kBufferSize = 255;
} // namespace

std::string ReadIniString(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& /*defaultValue*/) {
    return profile::GetString(section, key, "", kBufferSize, file);
}

std::string ReadWholeIniString(const std::string& file, const std::string& section, const std::string& key) {
    // The largest size_t as the length asks for the value uncut.
    return profile::GetString(section, key, "", std::numeric_limits<std::size_t>::max(), file);
}

bool WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& value) {
    // Negated so that true reports a failed write, as the callers expect.
    return !profile::WriteString(section, key, value, file);
}

} // namespace ovsetts::Api
