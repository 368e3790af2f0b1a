#pragma once
// Small helpers of the settings-library tests: whole files as bytes, a window double, and
// environment variables changed for one test.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <ovsetts/Window.h>
#include <stdexcept>
#include <string>

namespace settings_test {

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets (or, with nullopt, unsets) an environment variable until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Set(value);
    }
    ~ScopedEnv() { Set(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

// A window on a 1024 x 768 pixel screen, in twips; it can be told to fail like a window whose
// properties raise errors.
struct FakeWindow : ovsetts::Window {
    std::int32_t left = 2000, top = 1500, width = 6000, height = 4000;
    std::int32_t screenWidth = 15360, screenHeight = 11520;
    bool failReads = false;
    bool failScreen = false;

    FakeWindow() = default;
    FakeWindow(std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h)
        : left(l), top(t), width(w), height(h) {}

    std::int32_t Left() const override { return Get(left); }
    std::int32_t Top() const override { return Get(top); }
    std::int32_t Width() const override { return Get(width); }
    std::int32_t Height() const override { return Get(height); }
    void SetLeft(std::int32_t v) override { left = v; }
    void SetTop(std::int32_t v) override { top = v; }
    void SetWidth(std::int32_t v) override { width = v; }
    void SetHeight(std::int32_t v) override { height = v; }
    std::int32_t ScreenWidth() const override { return Screen(screenWidth); }
    std::int32_t ScreenHeight() const override { return Screen(screenHeight); }

    std::string Position() const {
        return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(width) + "," +
               std::to_string(height);
    }

private:
    std::int32_t Get(std::int32_t v) const {
        if (failReads) {
            throw std::runtime_error("window is gone");
        }
        return v;
    }
    std::int32_t Screen(std::int32_t v) const {
        if (failScreen) {
            throw std::runtime_error("no screen");
        }
        return v;
    }
};

// Table cases show their name, not their bytes, when a test fails.
template <class Case>
requires requires(const Case& c) {
    c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

} // namespace settings_test
