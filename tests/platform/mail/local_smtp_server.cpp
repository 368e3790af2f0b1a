/*
 * Runs the Python SMTP test server as a child process and talks to it over its standard streams.
 * The constructor passes the options as command-line flags and reads the server's first stdout
 * line, "READY <port>", into port_. Any failure is reported with ADD_FAILURE and leaves port_ at
 * 0. Later stdout lines pile up in lines_ through readLines, and the wait methods search them by
 * prefix. Received mails are read from numbered JSON files that the server writes into folder_,
 * and stop closes the server's input to end it.
 */
#include "local_smtp_server.h"

#include "test_environment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <algorithm>
#include <gtest/gtest.h>

namespace kontava::test {

LocalSmtpServer::LocalSmtpServer(const LocalSmtpOptions& options) {
    folder_ = QString::fromStdString((tempRoot() / "smtp").string());
    QDir().mkpath(folder_);
    const QString python = QStringLiteral(KONTAVA_SMTP_PYTHON);
    // An empty path means the build found no suitable interpreter; port_ stays 0, so running()
    // reports false.
    if (python.isEmpty()) {
        ADD_FAILURE() << "no python3 with aiosmtpd was found when the build was configured";
        return;
    }
    QStringList args{QStringLiteral(KONTAVA_SMTP_SERVER_SCRIPT), QStringLiteral("--folder"), folder_};
    if (!options.refuseRecipient.isEmpty()) {
        args << QStringLiteral("--refuse-rcpt") << options.refuseRecipient;
    }
    if (options.startTls) {
        args << QStringLiteral("--starttls");
    }
    if (options.holdReply >= 0) {
        args << QStringLiteral("--hold-reply") << QString::number(options.holdReply)
             << QStringLiteral("--hold-seconds") << QString::number(options.holdSeconds);
    }
    // Only standard error goes straight through to the test's output, so standard output carries
    // nothing but the lines parsed here.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(python, args);
    if (!process_.waitForStarted(10000)) {
        ADD_FAILURE() << "the SMTP server did not start: " << process_.errorString().toStdString();
        return;
    }
    // Waits up to 30 s per chunk until a whole line is buffered; a partial line stays in the
    // buffer.
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(30000)) {
            ADD_FAILURE() << "the SMTP server did not report its port";
            return;
        }
    }
    const QByteArray line = process_.readLine().trimmed();
    if (!line.startsWith("READY ")) {
        ADD_FAILURE() << "unexpected line from the SMTP server: " << line.toStdString();
        return;
    }
    // Skips the six bytes of "READY "; text that is not a number yields 0, which also counts as
    // not running.
    port_ = line.mid(6).toInt();
}

LocalSmtpServer::~LocalSmtpServer() {
    stop();
}

void LocalSmtpServer::stop() {
    if (process_.state() == QProcess::NotRunning) {
        return;
    }
    process_.closeWriteChannel(); // the server stops at the end of its input
    // The server gets 15 s to finish on its own before it is killed.
    if (!process_.waitForFinished(15000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
    // After a stop, running() turns false and address() names port 0.
    port_ = 0;
}

void LocalSmtpServer::readLines(int ms) {
    // Blocks only when no whole line is buffered yet, so a call with 0 just drains what has
    // already arrived.
    if (!process_.canReadLine()) {
        process_.waitForReadyRead(ms);
    }
    while (process_.canReadLine()) {
        // Lines are never removed, so said() searches everything printed since the start.
        lines_.append(process_.readLine().trimmed());
    }
}

bool LocalSmtpServer::said(const char* start) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [start](const QByteArray& l) { return l.startsWith(start); });
}

bool LocalSmtpServer::waitUntilSaid(const char* start, int ms) {
    QElapsedTimer timer;
    timer.start();
    // Drains lines printed before the call, so an event that was already reported counts at once.
    readLines(0);
    while (!said(start)) {
        // Gives up early once the server process has exited, since no more lines can come.
        if (timer.elapsed() >= ms || process_.state() != QProcess::Running) {
            return false;
        }
        readLines(100);
    }
    return true;
}

bool LocalSmtpServer::waitUntilHolding(int ms) {
    return waitUntilSaid("HOLDING ", ms);
}

bool LocalSmtpServer::waitUntilHungUp(int ms) {
    return waitUntilSaid("HUNG UP", ms);
}

bool LocalSmtpServer::released() {
    readLines(0);
    return said("RELEASED ");
}

QString LocalSmtpServer::address() const {
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

QString LocalSmtpServer::certificate() const {
    return folder_ + QStringLiteral("/server-cert.pem");
}

QList<QJsonObject> LocalSmtpServer::mails() const {
    QList<QJsonObject> out;
    // Reads 1.json, 2.json and so on, up to the first file that does not open; a file that is not
    // a JSON object adds an empty object.
    for (int n = 1;; ++n) {
        QFile file(folder_ + QStringLiteral("/%1.json").arg(n));
        if (!file.open(QIODevice::ReadOnly)) {
            break;
        }
        out.append(QJsonDocument::fromJson(file.readAll()).object());
    }
    return out;
}

} // namespace kontava::test
