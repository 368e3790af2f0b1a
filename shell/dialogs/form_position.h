#pragma once
// Window positions in section "FORMS" of the settings file, one key per window: its objectName
// followed by the program's major and minor version ("frmMain10"), the value Left,Top,Width,Height
// in twips.

#include <QPointer>
#include <QString>
#include <ovsetts/Window.h>

class QWidget;

namespace kontava {

// A widget as the settings library sees a window: place of its frame, size of its inside, the
// size of its screen, all in twips. What is set is kept here and applied at once, so each value
// set reads back as set while the window system is still carrying out the move.
class WidgetWindow final : public ovsetts::Window {
public:
    explicit WidgetWindow(QWidget* widget);

    std::int32_t Left() const override;
    std::int32_t Top() const override;
    std::int32_t Width() const override;
    std::int32_t Height() const override;
    void SetLeft(std::int32_t twips) override;
    void SetTop(std::int32_t twips) override;
    void SetWidth(std::int32_t twips) override;
    void SetHeight(std::int32_t twips) override;
    std::int32_t ScreenWidth() const override;
    std::int32_t ScreenHeight() const override;

private:
    void place();

    QPointer<QWidget> widget_;
    std::int32_t left_ = 0;
    std::int32_t top_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

QString FormPositionKey(const QWidget* frm);

// Places the window at its stored position, pulled fully onto the screen; a window with nothing
// (or nothing usable) stored keeps its place. Failures are passed over.
void LoadFormPosition(QWidget* frm);
// Stores the window's position. Failures are passed over.
void StoreFormPosition(QWidget* frm);

} // namespace kontava
