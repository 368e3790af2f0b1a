#pragma once
// A real SMTP server on 127.0.0.1 for the tests (smtp_server.py over aiosmtpd), started and
// stopped by the test. Received mails are read back as Python's email package decoded them.

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>

namespace kontava::test {

struct LocalSmtpOptions {
    QString refuseRecipient; // a reply such as "550 5.1.1 ..." to every RCPT
    bool startTls = false;   // offer and require STARTTLS with a certificate of its own
    // Every session's reply of this number (0 the greeting, 1 the reply to EHLO, ...) is held back
    // for holdSeconds; -1: none.
    int holdReply = -1;
    int holdSeconds = 0;
};

class LocalSmtpServer {
public:
    // Starts the server with its folder inside the test's temporary folder; fails the running
    // test when it does not come up.
    explicit LocalSmtpServer(const LocalSmtpOptions& options = {});
    ~LocalSmtpServer();
    LocalSmtpServer(const LocalSmtpServer&) = delete;
    LocalSmtpServer& operator=(const LocalSmtpServer&) = delete;

    bool running() const { return port_ != 0; }
    int port() const { return port_; }
    // "127.0.0.1:<port>", as the SMTP setting names it.
    QString address() const;
    // The server's own certificate (with startTls), to trust it.
    QString certificate() const;

    // The mails received so far, oldest first.
    QList<QJsonObject> mails() const;

    // Waits until the server holds back its reply (holdReply); false when it did not within ms.
    bool waitUntilHolding(int ms);
    // Waits until the client has ended its connection (with holdReply); false when not within ms.
    bool waitUntilHungUp(int ms);
    // The server has sent the reply it held back.
    bool released();

    void stop();

private:
    // Takes in the lines the server has printed so far; waits up to ms for one more.
    void readLines(int ms);
    bool said(const char* start) const;
    bool waitUntilSaid(const char* start, int ms);

    QProcess process_;
    QList<QByteArray> lines_;
    QString folder_;
    int port_ = 0;
};

} // namespace kontava::test
