#pragma once
// The program's version numbers, as the build names them.

namespace kontava {

inline constexpr int AppMajor = KONTAVA_VERSION_MAJOR;
inline constexpr int AppMinor = KONTAVA_VERSION_MINOR;
inline constexpr int AppRevision = KONTAVA_VERSION_PATCH;

} // namespace kontava
