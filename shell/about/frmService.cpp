/*
 * Builds the service-mail dialog with a Tiedosto menu, sender, receiver and message fields, a
 * progress bar, and Lähetä and Peru buttons; the menu items and the buttons are wired to the same
 * slots. The receiver starts as the support address and the sender as the configured e-mail
 * address. Send makes a fresh mail object for each attempt, connects its progress, success and
 * failure signals, checks the fields, copies the book to a temporary file and hands the copy over.
 * The outcome arrives through those signals, which restore the cursor and the buttons and close
 * the dialog only on success.
 */
#include "shell/about/frmService.h"

#include "platform/mail/smtp_mail.h"
#include "platform/widgets/window_registry.h"
#include "shell/about/service_mail.h"
#include "shell/dialogs/form_position.h"
#include "shell/messages.h"
#include "shell/settings.h"

#include <QAction>
#include <QDebug>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kontava {

frmService::frmService(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmService"));
    setWindowTitle(QStringLiteral("Huoltotiedoston lähetys"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* menuBar = new QMenuBar(this);
    auto* mTiedosto = menuBar->addMenu(QStringLiteral("Tiedosto"));
    mTiedosto->setObjectName(QStringLiteral("mTiedosto"));
    mSend = mTiedosto->addAction(QStringLiteral("Lähetä"));
    mSend->setObjectName(QStringLiteral("mSend"));
    QAction* mClose = mTiedosto->addAction(QStringLiteral("Sulje"));
    mClose->setObjectName(QStringLiteral("mClose"));
    layout->setMenuBar(menuBar);

    auto* grid = new QGridLayout;
    // Each label is the buddy of its field and is aligned to the top of its row, which matters for
    // the taller message box.
    const auto addRow = [this, grid](int row, const char* labelName, const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setBuddy(field);
        grid->addWidget(label, row, 0, Qt::AlignTop);
        grid->addWidget(field, row, 1);
    };
    tSender = new QLineEdit(this);
    tSender->setObjectName(QStringLiteral("tSender"));
    tReceiver = new QLineEdit(this);
    tReceiver->setObjectName(QStringLiteral("tReceiver"));
    tMessage = new QPlainTextEdit(this);
    tMessage->setObjectName(QStringLiteral("tMessage"));
    tMessage->setTabChangesFocus(true);
    addRow(0, "Label1", QStringLiteral("Lähettäjä:"), tSender);
    addRow(1, "Label2", QStringLiteral("Vastaanottaja:"), tReceiver);
    addRow(2, "Label3", QStringLiteral("Viesti:"), tMessage);
    layout->addLayout(grid);

    pbarSendProgress = new QProgressBar(this);
    pbarSendProgress->setObjectName(QStringLiteral("pbarSendProgress"));
    pbarSendProgress->setRange(0, 100);
    pbarSendProgress->setValue(0);
    layout->addWidget(pbarSendProgress);

    auto* row = new QHBoxLayout;
    row->addStretch();
    cSend = new QPushButton(QStringLiteral("Lähetä"), this);
    cSend->setObjectName(QStringLiteral("cSend"));
    auto* cCancel = new QPushButton(QStringLiteral("Peru"), this);
    cCancel->setObjectName(QStringLiteral("cCancel"));
    row->addWidget(cSend);
    row->addWidget(cCancel);
    layout->addLayout(row);

    connect(cSend, &QPushButton::clicked, this, &frmService::Send);
    connect(mSend, &QAction::triggered, this, &frmService::Send);
    connect(cCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(mClose, &QAction::triggered, this, &QDialog::reject);

    resize(420, 300);
    LoadFormPosition(this);
    tReceiver->setText(SupportMailAddress());
    tSender->setText(Settings().EmailAddress);
    tMessage->clear();
    setSending(false);
}

// A send under way is stopped with the window.
frmService::~frmService() = default;

void frmService::ShowModal() {
    WindowRegistry::instance<frmService>().exec();
}

void frmService::done(int result) {
    StoreFormPosition(this);
    QDialog::done(result);
}

// The button and the menu item are switched together, so neither can start a second send while one
// is under way.
void frmService::setSending(bool sending) {
    cSend->setEnabled(!sending);
    mSend->setEnabled(!sending);
}

void frmService::Send() {
    // Assigning a new object destroys the previous one together with its connections, so only the
    // latest attempt's signals reach the slots.
    ovs_ = std::make_unique<mail::SmtpMail>();
    connect(ovs_.get(), &mail::SmtpMail::SendProgress, this, &frmService::SendProgress);
    connect(ovs_.get(), &mail::SmtpMail::SendCompletedSuccessfully, this,
            &frmService::SendCompletedSuccessfully);
    connect(ovs_.get(), &mail::SmtpMail::SendFailed, this, &frmService::SendFailed);
    repaint();
    // The receiver is set before the checks. When a check below fails, the function returns with
    // the buttons still enabled and nothing sent, so the user can fill in the field and press
    // again.
    ovs_->SetReceiver(tReceiver->text());

    const auto& s = Settings();
    if (tSender->text().isEmpty()) {
        ShowInfo(QStringLiteral("Täytä vielä lähettäjän sähköpostiosoite."));
        return;
    }
    if (s.SmtpServer.trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("Asetuksista puuttuu SMTP palvelimen nimi."));
        return;
    }
    ovs_->SetSender(tSender->text());
    ovs_->SetSmtpServer(s.SmtpServer);
    // The hook runs after the sender and the server are set and before the copy is made, so it can
    // adjust the object for this attempt only.
    if (prepareMail) {
        prepareMail(*ovs_);
    }

    pbarSendProgress->setValue(0);
    setSending(true);
    cursor_.SetCursor(this, 11);
    repaint();

    QString reason;
    const auto copy = CopyBookForMail(&reason);
    // A failed copy leaves nothing on disk. The cursor and the buttons are put back here because
    // no mail signal will follow.
    if (!copy) {
        cursor_.SetCursor(this, 0);
        setSending(false);
        ShowInfo(QStringLiteral("Huoltotiedoston lähetys epäonnistui.\n\nTietokannasta ei saatu kopiota: ") +
                 reason);
        return;
    }
    // The mail object has read the copy when SendMail returns.
    ovs_->SendMail(tMessage->toPlainText(), ServiceMailSubject(), *copy,
                   QFileInfo(s.DatabasePath).fileName());
    RemoveBookCopy(*copy);
}

void frmService::SendProgress(qint32 n) {
    // The value is capped at the bar's maximum of 100, so a reported 130 shows as 100.
    pbarSendProgress->setValue(std::min(n, pbarSendProgress->maximum()));
}

void frmService::SendCompletedSuccessfully() {
    cursor_.SetCursor(this, 0);
    repaint();
    ShowInfo(QStringLiteral("Huoltotiedosto lähetettiin onnistuneesti."));
    setSending(false);
    // accept ends the modal exec, and done stores the position on the way out.
    accept();
}

void frmService::SendFailed(const QString& reason) {
    cursor_.SetCursor(this, 0);
    repaint();
    // The reason goes to the log; the user is told only that the send failed.
    if (!reason.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Kontava: sending the service mail failed: ") + reason;
    }
    ShowInfo(QStringLiteral("Huoltotiedoston lähetys epäonnistui."));
    // The window stays open with sending enabled again, so the same message can be sent once more.
    setSending(false);
}

} // namespace kontava
