/*
 * Drives SmtpMail end to end, against a LocalSmtpServer child process or against addresses that
 * cannot answer. prepare builds an SmtpMail with its addresses and server set, plus an Outcome
 * that records the progress, success and failure signals. Each test then calls SendMail and pumps
 * the event loop with waitForEnd until an outcome arrives. The server's JSON records and printed
 * lines show what was delivered and when the client hung up. Covered cases are delivery with an
 * attachment, refusal, unreachable hosts, bad arguments, STARTTLS with and without a trusted
 * certificate, a second concurrent send, and destroying the mail object mid-session.
 */
#include "local_smtp_server.h"
#include "platform/mail/smtp_mail.h"
#include "test_environment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QThread>
#include <algorithm>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace kontava::mail {
namespace {

using test::LocalSmtpOptions;
using test::LocalSmtpServer;

QString writeAttachment(qsizetype size) {
    // Every call writes the same file, so a later call replaces the earlier content.
    const QString path = QString::fromStdString((test::tempRoot() / "liite.bin").string());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray data(size, '\0');
    for (qsizetype i = 0; i < size; ++i) {
        // Each byte is computed from its position, so the comparison with the server's saved copy
        // reveals lost or shifted data.
        data[i] = static_cast<char>((i * 131) ^ (i >> 7));
    }
    file.write(data);
    return path;
}

// A loopback port taken and released again.
int portNobodyListensOn() {
    // Binding to port 0 lets the system pick a free loopback port; closing the socket leaves that
    // port with no listener, so a connection to it is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    // Returns 0 when bind or getsockname failed; callers require a positive port.
    return port;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty array, which then fails the comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Records what arrived, and on which thread.
struct Outcome {
    explicit Outcome(SmtpMail& mail) {
        // These lambdas are connected without a context object, so each runs directly on whichever
        // thread emits the signal; checking the current thread therefore shows where the emit
        // happened.
        QObject::connect(&mail, &SmtpMail::SendProgress, [this](qint32 p) {
            progress.append(p);
            // Once any signal arrives off the main thread, the flag stays false for good.
            onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        });
        QObject::connect(&mail, &SmtpMail::SendCompletedSuccessfully, [this] {
            ++completed;
            onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        });
        QObject::connect(&mail, &SmtpMail::SendFailed, [this](const QString& r) {
            failures.append(r);
            onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        });
    }
    // Waits for the next outcome.
    bool waitForEnd(int ms = 60000) {
        // Outcomes are counted relative to the number seen before the call, so one Outcome can be
        // reused across several sends.
        const qsizetype before = ends();
        QElapsedTimer t;
        t.start();
        while (ends() == before && t.elapsed() < ms) {
            // Queued signals from the mail's worker are delivered only while events are processed;
            // the 50 ms slices keep the timeout check responsive.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return ends() > before;
    }
    // A success and a failure both count as an end.
    qsizetype ends() const { return completed + failures.size(); }
    QList<qint32> progress;
    int completed = 0;
    QStringList failures;
    bool onMainThread = true;
};

struct Prepared {
    // Declared before outcome so it is built first, since Outcome's constructor connects to it.
    // Separate pointers let a test destroy the mail while still reading the outcome.
    std::unique_ptr<SmtpMail> mail = std::make_unique<SmtpMail>();
    std::unique_ptr<Outcome> outcome = std::make_unique<Outcome>(*mail);
};

Prepared prepare(const QString& server, const QString& sender = QStringLiteral("rahasto@seura.fi"),
                 const QString& receiver = QStringLiteral("tuki@kontava.fi")) {
    // The values are stored without checks here; unusable ones show up later as SendFailed.
    Prepared p;
    p.mail->SetReceiver(receiver);
    p.mail->SetSender(sender);
    p.mail->SetSmtpServer(server);
    return p;
}

TEST(SmtpMail, SendsOneMailWithItsAttachmentToARealServer) {
    LocalSmtpServer server;
    ASSERT_TRUE(server.running());
    const QString attachment = writeAttachment(300 * 1024);
    auto p = prepare(server.address());

    // The attachment is sent under the name "yhdistys.mdb", not its file name on disk, and the
    // server must report that name.
    ASSERT_TRUE(p.mail->SendMail(QStringLiteral("Kirja ei aukea, katsotteko?"),
                                 QStringLiteral("Äijälän Ässät ry-Kontava:1.0.0"), attachment,
                                 QStringLiteral("yhdistys.mdb")));
    // SendMail returns before the transfer finishes; the work continues while waitForEnd processes
    // events.
    EXPECT_TRUE(p.mail->IsSending());
    EXPECT_TRUE(p.outcome->waitForEnd());

    EXPECT_EQ(p.outcome->completed, 1);
    EXPECT_TRUE(p.outcome->failures.isEmpty()) << p.outcome->failures.join(u'\n').toStdString();
    EXPECT_TRUE(p.outcome->onMainThread);
    EXPECT_FALSE(p.mail->IsSending());
    ASSERT_FALSE(p.outcome->progress.isEmpty());
    EXPECT_EQ(p.outcome->progress.last(), 100);
    // Progress values may repeat but never go down, and the last one is 100.
    EXPECT_TRUE(std::is_sorted(p.outcome->progress.begin(), p.outcome->progress.end()));

    const auto mails = server.mails();
    ASSERT_EQ(mails.size(), 1);
    const QJsonObject m = mails.first();
    // mail_from and rcpt_tos are the envelope addresses, while from and to are the message
    // headers.
    EXPECT_EQ(m[u"mail_from"].toString(), QStringLiteral("rahasto@seura.fi"));
    EXPECT_EQ(m[u"rcpt_tos"].toArray(), QJsonArray{QStringLiteral("tuki@kontava.fi")});
    EXPECT_EQ(m[u"from"].toString(), QStringLiteral("rahasto@seura.fi"));
    EXPECT_EQ(m[u"to"].toString(), QStringLiteral("tuki@kontava.fi"));
    EXPECT_EQ(m[u"subject"].toString(), QStringLiteral("Äijälän Ässät ry-Kontava:1.0.0"));
    EXPECT_EQ(m[u"body"].toString(), QStringLiteral("Kirja ei aukea, katsotteko?"));
    const QJsonArray attachments = m[u"attachments"].toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments[0][u"filename"].toString(), QStringLiteral("yhdistys.mdb"));
    // The server's saved copy must equal the source file byte for byte.
    EXPECT_EQ(readFile(attachments[0][u"saved"].toString()), readFile(attachment));

    // The same object sends again.
    ASSERT_TRUE(p.mail->SendMail(QString(), QStringLiteral("toinen"), attachment));
    EXPECT_TRUE(p.outcome->waitForEnd());
    EXPECT_EQ(p.outcome->completed, 2);
    EXPECT_EQ(server.mails().size(), 2);
}

TEST(SmtpMail, ARefusingServerGivesSendFailedWithItsReply) {
    // In aggregate order the fields are refuseRecipient, then startTls; every RCPT gets this
    // reply.
    LocalSmtpServer server(LocalSmtpOptions{QStringLiteral("550 5.1.1 Tuntematon vastaanottaja"), false});
    ASSERT_TRUE(server.running());
    auto p = prepare(server.address());
    ASSERT_TRUE(p.mail->SendMail(QStringLiteral("x"), QStringLiteral("y"), writeAttachment(10)));
    EXPECT_TRUE(p.outcome->waitForEnd());
    EXPECT_EQ(p.outcome->completed, 0);
    ASSERT_EQ(p.outcome->failures.size(), 1);
    // The failure text quotes the server's reply.
    EXPECT_TRUE(p.outcome->failures[0].contains(QStringLiteral("550 5.1.1 Tuntematon vastaanottaja")))
        << p.outcome->failures[0].toStdString();
    EXPECT_TRUE(p.outcome->failures[0].contains(QStringLiteral("hylkäsi")));
    EXPECT_TRUE(server.mails().isEmpty());
}

TEST(SmtpMail, UnreachableServersFailWithAFinnishReason) {
    const int closedPort = portNobodyListensOn();
    // A 0 would mean no port could be picked.
    ASSERT_GT(closedPort, 0);

    const struct {
        QString server;
        QString reason;
    } cases[] = {
        {QStringLiteral("127.0.0.1:%1").arg(closedPort), QStringLiteral("ei ota yhteyttä vastaan")},
        {QStringLiteral("palvelinta-ei-ole.invalid"), QStringLiteral("ei löydy")},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh mail object and Outcome, so failures.size() counts that case
        // alone.
        auto p = prepare(c.server);
        ASSERT_TRUE(p.mail->SendMail(QStringLiteral("x"), QStringLiteral("y"), writeAttachment(10)));
        EXPECT_TRUE(p.outcome->waitForEnd()) << c.server.toStdString();
        ASSERT_EQ(p.outcome->failures.size(), 1) << c.server.toStdString();
        EXPECT_TRUE(p.outcome->failures[0].contains(c.reason)) << p.outcome->failures[0].toStdString();
        EXPECT_TRUE(p.outcome->onMainThread);
    }
}

// Arguments that cannot make a mail fail through the event, after SendMail has returned, and
// nothing reaches a server.
TEST(SmtpMail, UnusableArgumentsFailThroughTheEvent) {
    LocalSmtpServer server;
    ASSERT_TRUE(server.running());
    const QString file = writeAttachment(10);
    const struct {
        QString sender;
        QString receiver;
        QString server;
        QString attachment;
        QString reason;
    } cases[] = {
        {QStringLiteral("a@b.fi"), QString(), server.address(), file,
         QStringLiteral("Vastaanottajan sähköpostiosoite puuttuu.")},
        {QStringLiteral("a@b.fi"), QStringLiteral("tuki@kontava.fi>\r\nRCPT TO:<muu@x.fi"), server.address(),
         file, QStringLiteral("Vastaanottajan sähköpostiosoite")},
        {QString(), QStringLiteral("tuki@kontava.fi"), server.address(), file,
         QStringLiteral("Lähettäjän sähköpostiosoite puuttuu.")},
        {QStringLiteral("a@b.fi"), QStringLiteral("tuki@kontava.fi"), QStringLiteral("käyttäjä@palvelin"),
         file, QStringLiteral("SMTP palvelimen nimi \"käyttäjä@palvelin\" ei kelpaa.")},
        {QStringLiteral("a@b.fi"), QStringLiteral("tuki@kontava.fi"), server.address(),
         file + QStringLiteral(".puuttuu"), QStringLiteral("Liitetiedostoa")},
    };
    for (const auto& c : cases) {
        auto p = prepare(c.server, c.sender, c.receiver);
        ASSERT_TRUE(p.mail->SendMail(QStringLiteral("x"), QStringLiteral("y"), c.attachment));
        // SendMail accepts the call and reports the problem later through the signal, not before
        // it returns.
        EXPECT_TRUE(p.outcome->failures.isEmpty()) << "reported before SendMail returned";
        EXPECT_TRUE(p.outcome->waitForEnd());
        ASSERT_EQ(p.outcome->failures.size(), 1);
        EXPECT_TRUE(p.outcome->failures[0].contains(c.reason)) << p.outcome->failures[0].toStdString();
    }
    // None of the five cases may reach the running server.
    EXPECT_TRUE(server.mails().isEmpty());
}

TEST(SmtpMail, UsesStartTlsWhenTheServerOffersIt) {
    // The second field is startTls: the server offers and requires STARTTLS.
    LocalSmtpServer server(LocalSmtpOptions{QString(), true});
    ASSERT_TRUE(server.running());
    auto p = prepare(server.address());
    // Trusting the server's own certificate lets verification succeed.
    p.mail->SetTrustedCertificates(server.certificate());
    ASSERT_TRUE(p.mail->SendMail(QStringLiteral("salattu"), QStringLiteral("s"), writeAttachment(2000)));
    EXPECT_TRUE(p.outcome->waitForEnd());
    EXPECT_EQ(p.outcome->completed, 1) << p.outcome->failures.join(u'\n').toStdString();
    const auto mails = server.mails();
    ASSERT_EQ(mails.size(), 1);
    // The server records whether the session was encrypted.
    EXPECT_TRUE(mails[0][u"tls"].toBool());
}

// A server offering STARTTLS with a certificate nobody vouches for gets nothing, in clear or not.
TEST(SmtpMail, AnUnverifiedStartTlsServerGetsNothing) {
    LocalSmtpServer server(LocalSmtpOptions{QString(), true});
    ASSERT_TRUE(server.running());
    auto p = prepare(server.address());
    ASSERT_TRUE(p.mail->SendMail(QStringLiteral("x"), QStringLiteral("y"), writeAttachment(10)));
    EXPECT_TRUE(p.outcome->waitForEnd());
    EXPECT_EQ(p.outcome->completed, 0);
    ASSERT_EQ(p.outcome->failures.size(), 1);
    EXPECT_TRUE(p.outcome->failures[0].contains(QStringLiteral("Suojattu yhteys")))
        << p.outcome->failures[0].toStdString();
    // Nothing arrives, so the client neither sends after the failed verification nor falls back to
    // plain text.
    EXPECT_TRUE(server.mails().isEmpty());
}

TEST(SmtpMail, ASecondSendWhileOneRunsIsRefusedAndDestroyingStopsQuietly) {
    LocalSmtpServer server;
    ASSERT_TRUE(server.running());
    // 4 MiB keeps the first transfer busy long enough for the second call to find it still
    // running.
    const QString file = writeAttachment(4 * 1024 * 1024);
    auto p = prepare(server.address());
    ASSERT_TRUE(p.mail->SendMail(QStringLiteral("x"), QStringLiteral("y"), file));
    // The second call is refused with false while the first send is still in progress.
    EXPECT_FALSE(p.mail->SendMail(QStringLiteral("x"), QStringLiteral("y"), file));
    p.mail.reset(); // stops its worker without waiting; no event may reach a dead object
    // Delivers any signal already queued before the check; none may have been emitted.
    QCoreApplication::processEvents();
    EXPECT_EQ(p.outcome->completed + p.outcome->failures.size(), 0);
}

// A mail object that goes while the server holds back a reply hangs up before the reply comes, in
// every stage: its worker never waits the server out, so the program's end, which waits for such
// workers, comes at once too.
TEST(SmtpMail, DestroyingItWhileTheServerHoldsAReplyHangsUpAtOnce) {
    const QString file = writeAttachment(10);
    // Without TLS: the greeting, EHLO, MAIL, RCPT, DATA, the message's end, QUIT. Under STARTTLS
    // the same come after STARTTLS and a second EHLO.
    struct Stage {
        bool startTls;
        int reply;
    };
    std::vector<Stage> stages;
    // Reply numbers 0 to 6 are the greeting, EHLO, MAIL, RCPT, DATA, the end of the message and
    // QUIT.
    for (int reply = 0; reply <= 6; ++reply) {
        stages.push_back({false, reply});
    }
    // Under STARTTLS the numbering is greeting 0, EHLO 1, STARTTLS 2, second EHLO 3, MAIL 4, RCPT
    // 5, DATA 6, end 7 and QUIT 8. So 2, 7 and 8 hold the STARTTLS reply, the end of the message
    // and QUIT.
    stages.push_back({true, 2});
    stages.push_back({true, 7});
    stages.push_back({true, 8});
    for (const Stage& stage : stages) {
        SCOPED_TRACE(std::string(stage.startTls ? "STARTTLS, reply " : "reply ") +
                     std::to_string(stage.reply));
        LocalSmtpOptions options;
        options.startTls = stage.startTls;
        options.holdReply = stage.reply;
        options.holdSeconds = 30; // within the mail's own time limits
        // A new server for each stage, stopped by its destructor at the end of the iteration.
        LocalSmtpServer server(options);
        ASSERT_TRUE(server.running());
        auto p = prepare(server.address());
        if (stage.startTls) {
            p.mail->SetTrustedCertificates(server.certificate());
        }
        ASSERT_TRUE(p.mail->SendMail(QStringLiteral("x"), QStringLiteral("y"), file));
        // At this point the client is blocked on the held reply.
        ASSERT_TRUE(server.waitUntilHolding(60000));
        p.mail.reset();
        // The server reports the closed connection; released() then tells whether that came only
        // after the held reply went out.
        EXPECT_TRUE(server.waitUntilHungUp(60000));
        EXPECT_FALSE(server.released()) << "the worker waited for the reply";
        QCoreApplication::processEvents();
        // No signal may reach the Outcome after the mail object is gone.
        EXPECT_EQ(p.outcome->ends(), 0);
    }
}

} // namespace
} // namespace kontava::mail
