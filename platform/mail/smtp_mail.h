#pragma once
// The mail object of the service mail: set the receiver, the sender and the SMTP server, then
// SendMail with the message, the subject and the attachment. The send runs on a worker thread;
// its outcome arrives only through the three signals, which are emitted on the thread the object
// lives in (the window's), so the window never freezes and never sees another thread.
//
// The connection is upgraded with STARTTLS whenever the server offers it, and the server's
// certificate must then verify. Nothing of the conversation is logged.

#include <QObject>
#include <QString>
#include <memory>

namespace kontava::mail {

class SmtpMail : public QObject {
    Q_OBJECT
public:
    explicit SmtpMail(QObject* parent = nullptr);
    // Stops a send under way without waiting for it: its thread ends on its own (the program's end
    // waits for it), and its signals are not emitted any more. A message the server has already
    // taken may still be delivered.
    ~SmtpMail() override;
    SmtpMail(const SmtpMail&) = delete;
    SmtpMail& operator=(const SmtpMail&) = delete;

    void SetReceiver(const QString& address) { receiver_ = address.trimmed(); }
    void SetSender(const QString& address) { sender_ = address.trimmed(); }
    // "host" or "host:port"; port 25 when none is given.
    void SetSmtpServer(const QString& server) { server_ = server.trimmed(); }
    // A PEM file of the authorities whose certificates a STARTTLS server may show, in place of the
    // system's (a private mail server); empty: the system's.
    void SetTrustedCertificates(const QString& pemPath) { trustedCertificates_ = pemPath; }

    // Starts one mail with the file at attachmentPath attached under attachmentName (its own file
    // name when empty). The file is read before this returns, so the caller may remove it once
    // the call is back. False when a send of this object is still under way; every other
    // failure, also of the arguments, arrives as SendFailed.
    bool SendMail(const QString& message, const QString& subject, const QString& attachmentPath,
                  const QString& attachmentName = {});

    bool IsSending() const;

signals:
    // Per cent of the message handed to the server, 0 to 100, rising.
    void SendProgress(qint32 percent);
    void SendCompletedSuccessfully();
    // A Finnish sentence saying what went wrong, with the server's own reply when it refused.
    void SendFailed(const QString& reason);

private:
    struct Job;
    void failLater(const QString& reason);
    void finishJob();

    QString receiver_;
    QString sender_;
    QString server_;
    QString trustedCertificates_;
    std::shared_ptr<Job> job_;
};

} // namespace kontava::mail
