#pragma once
// One instance per window type for the whole program. The first use of a window type builds
// it (its load); using it again gives the same window; showing an open window brings it
// forward. Closing a registered window destroys it, as unloading a form does, and its next
// use builds it anew.

#include <QPointer>
#include <QWidget>
#include <concepts>
#include <typeindex>

namespace kontava {

class WindowRegistry {
public:
    // The window of this type, built (hidden) when there is none.
    template <std::derived_from<QWidget> W>
    requires std::default_initializable<W>
    static W& instance() {
        if (W* existing = find<W>()) {
            return *existing;
        }
        auto* window = new W();
        remember(typeid(W), window);
        return *window;
    }

    // The window of this type when one exists, else nullptr.
    template <std::derived_from<QWidget> W> static W* find() { return static_cast<W*>(lookup(typeid(W))); }

    // Shows the window of this type modeless, building it when needed, and brings it forward.
    template <std::derived_from<QWidget> W>
    requires std::default_initializable<W>
    static W& show() {
        W& window = instance<W>();
        bringForward(window);
        return window;
    }

    // Opens the window of this type whose load may refuse: a loaded window is brought forward; one
    // that closed itself while loading and waits to be deleted is deleted and built anew; a new
    // window is shown only when its load succeeds. loaded: true from the load until the window closes.
    template <std::derived_from<QWidget> W>
    requires std::default_initializable<W>
    static void showLoaded(bool W::*loaded, bool (W::*load)()) {
        if (W* open = find<W>()) {
            if (open->*loaded) {
                bringForward(*open);
                return;
            }
            delete open;
        }
        W& window = instance<W>();
        if ((window.*load)()) {
            bringForward(window);
        }
    }

    // Shows a window, restores it when minimised, raises it and gives it the focus.
    static void bringForward(QWidget& window);

    // Closes and destroys every registered window, also those that refuse to close. For tests
    // between cases.
    static void closeAll();

    // The number of registered windows that exist.
    static int count();

private:
    static QWidget* lookup(std::type_index type);
    static void remember(std::type_index type, QWidget* window);
};

} // namespace kontava
