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

    // The window of this type brought forward: an open one whose loaded(window) holds as it is; one
    // that closed itself while loading and waits to be deleted gives way to a new one, which comes
    // forward when load(window) says it loaded.
    template <std::derived_from<QWidget> W, typename Loaded, typename Load>
    requires std::default_initializable<W>
    static void open(Loaded loaded, Load load) {
        if (W* existing = find<W>()) {
            if (loaded(*existing)) {
                bringForward(*existing);
                return;
            }
            delete existing;
        }
        W& window = instance<W>();
        if (load(window)) {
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
