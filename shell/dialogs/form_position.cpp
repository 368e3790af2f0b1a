#include "shell/dialogs/form_position.h"

#include "platform/widgets/twips.h"
#include "shell/helpers.h"
#include "shell/settings.h"
#include "shell/version.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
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

} // namespace

std::int32_t WidgetWindow::Left() const {
    return widget_ ? toTwips(widget_->pos().x()) : 0;
}
std::int32_t WidgetWindow::Top() const {
    return widget_ ? toTwips(widget_->pos().y()) : 0;
}
std::int32_t WidgetWindow::Width() const {
    return widget_ ? toTwips(widget_->width()) : 0;
}
std::int32_t WidgetWindow::Height() const {
    return widget_ ? toTwips(widget_->height()) : 0;
}

void WidgetWindow::SetLeft(std::int32_t twips) {
    if (widget_) {
        widget_->move(toPixels(twips), widget_->pos().y());
    }
}

void WidgetWindow::SetTop(std::int32_t twips) {
    if (widget_) {
        widget_->move(widget_->pos().x(), toPixels(twips));
    }
}

void WidgetWindow::SetWidth(std::int32_t twips) {
    if (widget_) {
        widget_->resize(toPixels(twips), widget_->height());
    }
}

void WidgetWindow::SetHeight(std::int32_t twips) {
    if (widget_) {
        widget_->resize(widget_->width(), toPixels(twips));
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
