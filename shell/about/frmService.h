#pragma once
// The service mail: sends a consistent copy of the book in use to the support address as an
// attachment, through the mail object, without freezing the window. Modal.

#include "shell/dialogs/window_helpers.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kontava {

namespace mail {
class SmtpMail;
}

class frmService : public QDialog {
    Q_OBJECT
public:
    explicit frmService(QWidget* parent = nullptr);
    ~frmService() override;

    // The one service-mail window, shown modally; returns when it closes.
    static void ShowModal();

    // "Lähetä": checks the sender and the server setting, copies the book and starts the send;
    // the outcome comes through the mail object's events.
    void Send();

    // The mail object of the send under way or last made (for the tests: a private server's
    // certificate); nullptr before the first send.
    mail::SmtpMail* ovs() const { return ovs_.get(); }
    // Made before each send, so a test can give it what the server needs.
    std::function<void(mail::SmtpMail&)> prepareMail;

    void done(int result) override;

private:
    void SendProgress(qint32 n);
    void SendCompletedSuccessfully();
    void SendFailed(const QString& reason);
    void setSending(bool sending);

    QLineEdit* tSender = nullptr;
    QLineEdit* tReceiver = nullptr;
    QPlainTextEdit* tMessage = nullptr;
    QPushButton* cSend = nullptr;
    QAction* mSend = nullptr;
    QProgressBar* pbarSendProgress = nullptr;
    std::unique_ptr<mail::SmtpMail> ovs_;
    cMouseCursor cursor_;
};

} // namespace kontava
