/*
 * Keeps top-level windows inside their screen's available geometry. FitIntoArea does the
 * arithmetic on plain rectangles; FitOnScreen applies it to a window, turning what the frame must
 * lose into a smaller inside size and then moving the frame. An application-wide event filter
 * calls FitOnScreen whenever a plain window or dialog is shown.
 */
#include "platform/widgets/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kontava {

QRect FitIntoArea(const QRect& frame, const QRect& area) {
    // An empty area, such as a screen with no known geometry, leaves the frame as it is.
    if (area.isEmpty()) {
        return frame;
    }
    QRect fitted = frame;
    fitted.setWidth(std::min(frame.width(), area.width()));
    fitted.setHeight(std::min(frame.height(), area.height()));
    // The upper bound is the last left edge at which the frame still ends inside: with an area
    // from 0 to 1919 and a width of 800, left stays within 0..1120. Shrinking first keeps that
    // bound from falling below area.left().
    const int left = std::clamp(fitted.left(), area.left(), area.right() - fitted.width() + 1);
    const int top = std::clamp(fitted.top(), area.top(), area.bottom() - fitted.height() + 1);
    fitted.moveTopLeft(QPoint(left, top));
    return fitted;
}

void FitOnScreen(QWidget* window) {
    if (!window || !window->isWindow()) {
        return;
    }
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect frame = window->frameGeometry();
    const QRect fitted = FitIntoArea(frame, screen->availableGeometry());
    if (fitted == frame) {
        return;
    }
    // The frame includes title bar and borders while resize sets the inside, so the inside loses
    // exactly what the frame lost: a 1000-high frame fitted into 900 with a 970-high inside gets
    // 870.
    const QSize inside(window->width() - (frame.width() - fitted.width()),
                       window->height() - (frame.height() - fitted.height()));
    if (inside != window->size()) {
        // Equal minimum and maximum mark a fixed size; both are lowered, or resize could not go
        // below the old minimum.
        if (window->minimumSize() == window->maximumSize()) {
            // A fixed size is given up only as far as the screen requires.
            window->setMinimumSize(inside);
            window->setMaximumSize(inside);
        }
        window->resize(inside.expandedTo(window->minimumSize()));
    }
    // For a top-level window move places the frame, so the fitted frame's top-left is used.
    window->move(fitted.topLeft());
}

namespace {

class ScreenFitFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const Qt::WindowType type = widget->windowType();
            if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog)) {
                FitOnScreen(widget);
            }
        }
        // The event always goes on to the window; the filter only watches.
        return false;
    }
};

} // namespace

void KeepWindowsOnScreen(QObject* owner) {
    if (qApp) {
        // Parented to owner, so the filter goes when owner does; without an application object
        // nothing is installed.
        qApp->installEventFilter(new ScreenFitFilter(owner));
    }
}

} // namespace kontava
