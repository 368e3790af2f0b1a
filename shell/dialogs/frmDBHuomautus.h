#pragma once
// The demonstration-book notice: shown modally at the end of the start-up when the book in use
// is the demonstration book; "Jatka" closes it.

#include <QDialog>

namespace kontava {

class frmDBHuomautus : public QDialog {
    Q_OBJECT
public:
    explicit frmDBHuomautus(QWidget* parent = nullptr);
};

} // namespace kontava
