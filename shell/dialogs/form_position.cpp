#include "shell/dialogs/form_position.h"

#include "platform/widgets/twips.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/version.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <ovsetts/IniFiles.h>

namespace kontava {

namespace {

std::int32_t toTwips(int pixels) {
    return pixelsToTwips(pixels);
}
int toPixels(std::int32_t twips) {
    return twipsToPixels(twips);
}

QScreen* screenOf(const QWidget* widget) {
    QScreen* screen = widget ? widget->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

ovsetts::IniFiles& formsSection() {
    auto& ini = IniSettingsObject();
    ini.sInifile = Settings().IniFileName.toStdString();
    ini.sSection = kFormsSection;
    return ini;
}

// Puts the window's frame at `at`. A window just shown has not been framed by the window manager
// yet, so Qt takes its frame for none and would put the inside there, the frame a title bar
// higher; the window manager is then asked to place the frame itself.
void moveFrameTo(QWidget* window, QPoint at) {
    if (window->isWindow() && window->isVisible() && window->windowHandle() &&
        window->frameGeometry() == window->geometry()) {
        window->windowHandle()->setFramePosition(at);
        return;
    }
    window->move(at);
}

} // namespace

WidgetWindow::WidgetWindow(QWidget* widget) : widget_(widget) {
    if (widget_) {
        left_ = toTwips(widget_->pos().x());
        top_ = toTwips(widget_->pos().y());
        width_ = toTwips(widget_->width());
        height_ = toTwips(widget_->height());
    }
}

std::int32_t WidgetWindow::Left() const {
    return left_;
}
std::int32_t WidgetWindow::Top() const {
    return top_;
}
std::int32_t WidgetWindow::Width() const {
    return width_;
}
std::int32_t WidgetWindow::Height() const {
    return height_;
}

void WidgetWindow::SetLeft(std::int32_t twips) {
    left_ = twips;
    place();
}

void WidgetWindow::SetTop(std::int32_t twips) {
    top_ = twips;
    place();
}

void WidgetWindow::SetWidth(std::int32_t twips) {
    width_ = twips;
    place();
}

void WidgetWindow::SetHeight(std::int32_t twips) {
    height_ = twips;
    place();
}

void WidgetWindow::place() {
    if (!widget_) {
        return;
    }
    const QSize size(toPixels(width_), toPixels(height_));
    if (widget_->size() != size) {
        widget_->resize(size);
    }
    const QPoint at(toPixels(left_), toPixels(top_));
    if (widget_->pos() != at) {
        moveFrameTo(widget_, at);
    }
}

std::int32_t WidgetWindow::ScreenWidth() const {
    const QScreen* screen = screenOf(widget_);
    return screen ? toTwips(screen->availableGeometry().width()) : 0;
}

std::int32_t WidgetWindow::ScreenHeight() const {
    const QScreen* screen = screenOf(widget_);
    return screen ? toTwips(screen->availableGeometry().height()) : 0;
}

QString FormPositionKey(const QWidget* frm) {
    return frm->objectName() + QString::number(AppMajor) + QString::number(AppMinor);
}

void LoadFormPosition(QWidget* frm) {
    if (!frm) {
        return;
    }
    try {
        WidgetWindow window(frm);
        formsSection().SetFormPosition(window, FormPositionKey(frm).toStdString(), true, "");
    } catch (...) {
        // The window keeps its design place; the log keeps why.
        LogFailure("restoring a window's place");
    }
}

void StoreFormPosition(QWidget* frm) {
    if (!frm) {
        return;
    }
    try {
        const WidgetWindow window(frm);
        formsSection().SaveFormPosition(window, FormPositionKey(frm).toStdString());
    } catch (...) {
        // A position that cannot be stored is simply not remembered; the log keeps why.
        LogFailure("storing a window's place");
    }
}

} // namespace kontava
