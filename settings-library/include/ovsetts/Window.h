#pragma once
// What the settings library needs of a window: its place and size and the size of its screen,
// all in twips (15 per pixel at 96 dpi), so stored positions keep their meaning. The program
// adapts its own windows to this interface.

#include <cstdint>
#include <ovsetts/ovsetts_export.h>

namespace ovsetts {

class OVSETTS_EXPORT Window {
public:
    virtual ~Window();

    virtual std::int32_t Left() const = 0;
    virtual std::int32_t Top() const = 0;
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
    virtual void SetLeft(std::int32_t twips) = 0;
    virtual void SetTop(std::int32_t twips) = 0;
    virtual void SetWidth(std::int32_t twips) = 0;
    virtual void SetHeight(std::int32_t twips) = 0;

    virtual std::int32_t ScreenWidth() const = 0;
    virtual std::int32_t ScreenHeight() const = 0;

protected:
    Window() = default;
    Window(const Window&) = default;
    Window& operator=(const Window&) = default;
};

} // namespace ovsetts
