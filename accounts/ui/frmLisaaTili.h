#pragma once
// "Lisää tili": adds one account while a statement model is edited. The caller loads it, shows it
// modally, reads Cancelled and the new account, and unloads it.

#include "db/database.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kontava {

class frmLisaaTili : public QDialog {
    Q_OBJECT

public:
    // The load: opens a connection of its own to the book of DatabasePath. Without a book it tells
    // so and unloads itself at once (IsLoaded() false), leaving Cancelled true.
    explicit frmLisaaTili(QWidget* parent = nullptr);
    ~frmLisaaTili() override;

    bool IsLoaded() const { return loaded_; }
    // Shows the dialog modally when it is loaded.
    void ShowModal();

    bool Cancelled = false;
    qint32 NewtlID = 0;
    QString NewtlNumero; // as typed
    QString NewtlNimi;   // as typed
    QString NewtlKuvaus; // as stored: one blank when left empty

    void reject() override;
    void done(int result) override;

private:
    void cLisaa_Click();

    db::Database database_;
    bool loaded_ = false;
    QLineEdit* tTilinumero_ = nullptr;
    QLineEdit* tNimi_ = nullptr;
    QPlainTextEdit* tKuvaus_ = nullptr;
};

} // namespace kontava
