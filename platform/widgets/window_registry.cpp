/*
 * Keeps the registry behind WindowRegistry's templates: a map from a window's type to a guarded
 * pointer to its one instance. remember marks the window to be deleted on close and forgets the
 * entry when the window is destroyed, while lookup prunes entries whose window is already gone.
 * closeAll empties the map before it closes anything, so the destruction handlers find nothing to
 * erase.
 */
#include "platform/widgets/window_registry.h"

#include <QCoreApplication>
#include <QEvent>
#include <map>

namespace kontava {
namespace {

std::map<std::type_index, QPointer<QWidget>>& windows() {
    static std::map<std::type_index, QPointer<QWidget>> registry;
    return registry;
}

} // namespace

QWidget* WindowRegistry::lookup(std::type_index type) {
    auto& registry = windows();
    const auto it = registry.find(type);
    if (it == registry.end()) {
        return nullptr;
    }
    // The QPointer turns null once the window is destroyed, so a stale entry is dropped here.
    if (it->second.isNull()) {
        registry.erase(it);
        return nullptr;
    }
    return it->second.data();
}

void WindowRegistry::remember(std::type_index type, QWidget* window) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    windows()[type] = window;
    // Without the check, an old window of a type destroyed late, after a new one was remembered
    // for it, would erase the new window's entry.
    QObject::connect(window, &QObject::destroyed, [type, window] {
        auto& registry = windows();
        const auto it = registry.find(type);
        // Only forget the entry when it still is this window.
        if (it != registry.end() && (it->second.isNull() || it->second.data() == window)) {
            registry.erase(it);
        }
    });
}

void WindowRegistry::bringForward(QWidget& window) {
    if (window.isMinimized()) {
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    }
    window.show();
    window.raise();
    window.activateWindow();
}

void WindowRegistry::closeAll() {
    std::map<std::type_index, QPointer<QWidget>> open;
    // Swapping first leaves the registry empty while windows close, so handlers that run during
    // closing see no entries.
    open.swap(windows());
    for (auto& [type, window] : open) {
        if (window) {
            window->close();
        }
    }
    // Deleting a null pointer does nothing, so windows already destroyed by closing are skipped.
    for (auto& [type, window] : open) {
        // Refused to close, or waiting for its deferred delete.
        delete window.data();
    }
    // Runs pending deferred deletes now, so no window deletion spills over into the next test
    // case.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int WindowRegistry::count() {
    int n = 0;
    for (const auto& [type, window] : windows()) {
        n += window.isNull() ? 0 : 1;
    }
    return n;
}

} // namespace kontava
