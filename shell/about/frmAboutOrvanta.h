#pragma once
// The About window: the program's name and version, the maker's contacts, and two labels that
// open the support-services page and the home page in the browser. Modal.

#include <QDialog>

class QLabel;

namespace kontava {

class frmAboutOrvanta : public QDialog {
    Q_OBJECT
public:
    // The design size in twips; a smaller stored size is grown to it.
    static constexpr int kMinimumWidthTwips = 3465;
    static constexpr int kMinimumHeightTwips = 6315;

    explicit frmAboutOrvanta(QWidget* parent = nullptr);

    // The one About window, shown modally; returns when it closes.
    static void ShowModal();

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KeepMinimumSize();

    QLabel* Label5 = nullptr;
    QLabel* Label9 = nullptr;
};

} // namespace kontava
