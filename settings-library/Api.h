#pragma once
// The two profile-file calls the component is built on. Both raise std::runtime_error when a bare
// file name has no folder to live in; every other failure shows in their results.

#include <string>

namespace ovsetts::Api {

// The key's value, at most 254 characters; "" when the key is missing or empty. The default is
// not used here: callers tell an empty value from a missing key only by their own default.
std::string ReadIniString(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& defaultValue);

// The key's whole value, however long; "" when the key is missing or empty.
std::string ReadWholeIniString(const std::string& file, const std::string& section, const std::string& key);

// True when the write FAILED.
bool WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& value);

} // namespace ovsetts::Api
