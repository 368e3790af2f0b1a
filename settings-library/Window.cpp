#include <ovsetts/Window.h>

namespace ovsetts {

// Out of line so the vtable and type information live in the library, not in every user.
Window::~Window() = default;

} // namespace ovsetts
