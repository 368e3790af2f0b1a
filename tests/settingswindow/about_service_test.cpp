// The About window and the service mail, offscreen; the mail goes to a real server on 127.0.0.1.
#include "../data/book_db.h"
#include "local_smtp_server.h"
#include "platform/mail/smtp_mail.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "settings_books.h"
#include "shell/about/frmAboutOrvanta.h"
#include "shell/about/frmService.h"
#include "shell/about/service_mail.h"
#include "shell/dbc.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/version.h"
#include "test_environment.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace kontava {
namespace {

using namespace test;

const QString kSent = QStringLiteral("Huoltotiedosto lähetettiin onnistuneesti.");
const QString kFailed = QStringLiteral("Huoltotiedoston lähetys epäonnistui.");

class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        auto& s = Settings();
        s.AppTitle = QStringLiteral("Kontava");
        s.IniFileName = QStringLiteral("ovkontava.ini");
    }
    void TearDown() override {
        WindowRegistry::closeAll();
        ResetSettings();
    }

    ScriptedPrompts prompts;
    RecordingSystemServices system;
};

using AboutWindow = WindowsTest;

TEST_F(AboutWindow, ShowsTheVersionAndOpensTheMakersPages) {
    frmAboutOrvanta& w = WindowRegistry::show<frmAboutOrvanta>();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tietoja"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label7"))->text(),
              QStringLiteral("Kontava %1.%2.%3").arg(AppMajor).arg(AppMinor).arg(AppRevision));
    QTest::mouseClick(w.findChild<QLabel*>(QStringLiteral("Label5")), Qt::LeftButton);
    QTest::mouseClick(w.findChild<QLabel*>(QStringLiteral("Label9")), Qt::LeftButton);
    EXPECT_EQ(system.openedUrls,
              (QList<QUrl>{QUrl(SupportServicesPageAddress()), QUrl(MakerHomePageAddress())}));

    w.findChild<QPushButton*>(QStringLiteral("cSulje"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::find<frmAboutOrvanta>(), nullptr);
    EXPECT_FALSE(iniValue("FORMS", "frmAboutOrvanta10").isEmpty());
}

TEST_F(AboutWindow, OpensAtLeastAtItsDesignSize) {
    const struct {
        const char* stored;
        QSize size;
    } cases[] = {
        {"150,150,1500,1500", QSize(231, 421)}, // 3465 x 6315 twips
        {"150,150,6000,9000", QSize(400, 600)},
        {"150,150,6000,1500", QSize(400, 421)},
    };
    for (const auto& c : cases) {
        writeIni(QStringLiteral("[FORMS]\nfrmAboutOrvanta%1%2=%3\n")
                     .arg(AppMajor)
                     .arg(AppMinor)
                     .arg(QString::fromLatin1(c.stored)));
        frmAboutOrvanta w;
        EXPECT_GE(w.width(), c.size.width()) << c.stored;
        EXPECT_GE(w.height(), c.size.height()) << c.stored;
        EXPECT_EQ(w.size(), c.size) << c.stored;
    }
}

class ServiceMail : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        book = tempPath(QStringLiteral("seura.mdb"));
        makeBook(book);
        addAccounts(book, {{101, QStringLiteral("Pankki")}});
        auto& s = Settings();
        s.DatabasePath = book;
        s.AssociationName = QStringLiteral("Äänekosken Rämpijät ry");
        s.EmailAddress = QStringLiteral("rahasto@rampijat.fi");
    }

    frmService& open() {
        frmService& w = WindowRegistry::instance<frmService>();
        w.show();
        return w;
    }
    QPushButton* cSend(frmService& w) { return w.findChild<QPushButton*>(QStringLiteral("cSend")); }

    // Lets the window work until a message box shows.
    bool waitForMessage(int ms = 60000) {
        QElapsedTimer t;
        t.start();
        while (prompts.shown().isEmpty() && t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return !prompts.shown().isEmpty();
    }

    static QStringList tempFiles() { return QDir(tempFolder()).entryList(QDir::Files, QDir::Name); }

    QString book;
};

// Fault: the mail attached the live book file. A row still in the open connection's write-ahead
// log is not in that file yet; the copy made through the connection has it.
TEST_F(ServiceMail, SendsAConsistentCopyOfTheBookToTheServer) {
    LocalSmtpServer server;
    ASSERT_TRUE(server.running());
    Settings().SmtpServer = server.address();
    SharedDBC().AvaaDB().Execute(
        QStringLiteral("INSERT INTO tl (tlNumero, tlNimi) VALUES (1910, 'Vain lokissa')"));
    const QStringList before = tempFiles();

    frmService& w = open();
    const QPointer<frmService> window(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Huoltotiedoston lähetys"));
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("tSender"))->text(),
              QStringLiteral("rahasto@rampijat.fi"));
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("tReceiver"))->text(), SupportMailAddress());
    w.findChild<QPlainTextEdit*>(QStringLiteral("tMessage"))
        ->setPlainText(QStringLiteral("Saldot eivät täsmää."));
    cSend(w)->click();
    EXPECT_FALSE(cSend(w)->isEnabled());
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(prompts.texts(), QStringList{kSent});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()); // closed after the success

    const auto mails = server.mails();
    ASSERT_EQ(mails.size(), 1);
    const QJsonObject m = mails[0];
    EXPECT_EQ(m[u"subject"].toString(), QStringLiteral("Äänekosken Rämpijät ry-Kontava:%1.%2.%3")
                                            .arg(AppMajor)
                                            .arg(AppMinor)
                                            .arg(AppRevision));
    EXPECT_EQ(m[u"mail_from"].toString(), QStringLiteral("rahasto@rampijat.fi"));
    EXPECT_EQ(m[u"rcpt_tos"].toArray(), QJsonArray{SupportMailAddress()});
    EXPECT_EQ(m[u"body"].toString(), QStringLiteral("Saldot eivät täsmää."));
    const QJsonArray attachments = m[u"attachments"].toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments[0][u"filename"].toString(), QStringLiteral("seura.mdb"));

    db::Database copy = db::Engine::OpenDatabase(attachments[0][u"saved"].toString());
    auto rs = copy.OpenRecordset(QStringLiteral("SELECT tlNimi FROM tl ORDER BY tlNumero"),
                                 db::RecordsetType::Snapshot);
    QStringList names;
    for (; !rs.Eof(); rs.MoveNext()) {
        names << rs.Field(0).toString();
    }
    rs.Close();
    copy.Close();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Pankki"), QStringLiteral("Vain lokissa")}));
    // The temporary copy is gone.
    EXPECT_EQ(tempFiles(), before);
}

// Fault: the program's connection refuses a book whose upgrade failed at the start, and the mail
// said "Tietokannasta ei saatu kopiota: …", although "attachment path := `DatabasePath`": that
// book is the one the service needs. The copy is read from the file, and nothing is written into
// the book or beside it, whichever journal mode it is in.
TEST_F(ServiceMail, ABookWhoseUpgradeFailedAtTheStartIsSentAsItIs) {
    LocalSmtpServer server;
    ASSERT_TRUE(server.running());
    const struct {
        const char* name;
        bool sharedMode;
        bool writeProtected; // else the disk is full
    } cases[] = {
        {"write-protected, answered Ei", false, true},
        {"write-protected, in the shared mode", true, true},
        {"full disk", false, false},
        {"full disk, in the shared mode", true, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSettings();
        prompts.clearShown();
        const QString folder = tempPath(QStringLiteral("kirja%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString old = folder + QStringLiteral("/vanha.mdb");
        makeOldBook(old);
        addAccounts(old, {{101, QStringLiteral("Pankki")}});
        if (!c.sharedMode) {
            db::Database raw = db::Engine::OpenDatabase(old);
            raw.Close();
            QFile::remove(old + QStringLiteral("-wal"));
            test::BookDb(old.toStdString(), false).exec("PRAGMA journal_mode=DELETE");
        }
        writeIni(QStringLiteral("[KONTAVA]\nDatabase=") + old + QLatin1Char('\n'));
        if (c.writeProtected) {
            QFile::setPermissions(old, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            prompts.answerNo(); // "Haluatko, että Kontava muuttaa tietokannan kirjoitettavaan tilaan?"
        } else {
            db::Engine::SetGrowthLimit(0);
        }
        StartUp().Run();
        db::Engine::SetGrowthLimit(-1);
        ASSERT_TRUE(SharedDBC().UpgradeHasFailed(old));
        EXPECT_THROW(SharedDBC().AvaaDB(), db::DbError);

        const auto bytes = [&old] {
            QFile file(old);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = bytes();
        const QStringList beside = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        prompts.clearShown();
        Settings().SmtpServer = server.address();
        Settings().EmailAddress = QStringLiteral("rahasto@rampijat.fi");
        cSend(open())->click();
        ASSERT_TRUE(waitForMessage());
        EXPECT_EQ(prompts.texts(), QStringList{kSent});
        EXPECT_EQ(bytes(), before);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), beside);

        const auto mails = server.mails();
        ASSERT_EQ(mails.size(), n);
        const QJsonArray attachments = mails.last()[u"attachments"].toArray();
        ASSERT_EQ(attachments.size(), 1);
        EXPECT_EQ(attachments[0][u"filename"].toString(), QStringLiteral("vanha.mdb"));
        test::BookDb sent(attachments[0][u"saved"].toString().toStdString());
        EXPECT_EQ(sent.value("SELECT tlNimi FROM tl WHERE tlNumero = 101").text, "Pankki");
        EXPECT_TRUE(sent.rows("SELECT name FROM sqlite_master WHERE name = 'tk'").empty());
        QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ServiceMail, ARefusingServerLeavesTheWindowOpenForAnotherTry) {
    LocalSmtpServer server(LocalSmtpOptions{QStringLiteral("550 5.7.1 Postia ei oteta vastaan"), false});
    ASSERT_TRUE(server.running());
    Settings().SmtpServer = server.address();
    frmService& w = open();
    cSend(w)->click();
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(prompts.texts(), QStringList{kFailed});
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(cSend(w)->isEnabled());
    EXPECT_TRUE(server.mails().isEmpty());

    prompts.clearShown();
    cSend(w)->click();
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(prompts.texts(), QStringList{kFailed});
}

// Whatever stops the send, the user is told only that it failed. A sender of blanks is no empty
// sender: the mail goes to the mail library, which refuses it.
TEST_F(ServiceMail, AFailedSendIsToldInOneLine) {
    LocalSmtpServer server;
    ASSERT_TRUE(server.running());
    const struct {
        QString sender;
        QString server;
    } cases[] = {
        {QStringLiteral("rahasto@rampijat.fi"), QStringLiteral("palvelinta-ei-ole.invalid")},
        {QStringLiteral("rahasto@rampijat.fi"), QStringLiteral("smtp://palvelin/polku")},
        {QStringLiteral("   "), server.address()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server.toStdString() + " from '" + c.sender.toStdString() + "'");
        prompts.clearShown();
        Settings().SmtpServer = c.server;
        frmService& w = open();
        w.findChild<QLineEdit*>(QStringLiteral("tSender"))->setText(c.sender);
        cSend(w)->click();
        ASSERT_TRUE(waitForMessage());
        EXPECT_EQ(prompts.texts(), QStringList{kFailed});
        EXPECT_TRUE(cSend(w)->isEnabled());
    }
    EXPECT_TRUE(server.mails().isEmpty());
}

TEST_F(ServiceMail, AMissingSenderOrServerIsToldBeforeAnythingIsSent) {
    const struct {
        QString sender;
        QString server;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("127.0.0.1:25"),
         QStringLiteral("Täytä vielä lähettäjän sähköpostiosoite.")},
        {QStringLiteral("a@b.fi"), QStringLiteral("   "),
         QStringLiteral("Asetuksista puuttuu SMTP palvelimen nimi.")},
        {QStringLiteral("a@b.fi"), QString(), QStringLiteral("Asetuksista puuttuu SMTP palvelimen nimi.")},
    };
    for (const auto& c : cases) {
        prompts.clearShown();
        Settings().EmailAddress = c.sender;
        Settings().SmtpServer = c.server;
        frmService& w = open();
        w.findChild<QLineEdit*>(QStringLiteral("tSender"))->setText(c.sender);
        auto* message = w.findChild<QPlainTextEdit*>(QStringLiteral("tMessage"));
        message->setFocus();
        const QStringList before = tempFiles();
        cSend(w)->click();
        EXPECT_EQ(prompts.texts(), QStringList{c.message});
        // "stop (the window stays open, nothing is sent)": the focus stays where the user left it.
        EXPECT_EQ(w.focusWidget(), message);
        EXPECT_TRUE(cSend(w)->isEnabled());
        ASSERT_NE(w.ovs(), nullptr);
        EXPECT_FALSE(w.ovs()->IsSending());
        EXPECT_EQ(tempFiles(), before);
    }
}

// Fault: "Peru" while the server was slow with a reply closed the window, but the program answered
// nothing until the reply or the mail's time limit came (18,8 s): the window's unload waited for
// the sending thread. Now the send is let go at once in every stage: the window is gone and the
// next event has run while the server still holds its reply. A message the server already took
// may be delivered; nothing is told of the send afterwards.
TEST_F(ServiceMail, PeruLetsGoOfTheSendAtOnceWhicheverReplyTheServerHolds) {
    const struct {
        int reply;
        const char* what;
    } stages[] = {
        {0, "the greeting"},      {1, "EHLO"}, {2, "MAIL FROM"}, {3, "RCPT TO"}, {4, "DATA"},
        {5, "the message's end"}, {6, "QUIT"},
    };
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.what);
        // Well within the mail's own time limits, so a window that waited would see the reply.
        LocalSmtpOptions options;
        options.holdReply = stage.reply;
        options.holdSeconds = 30;
        LocalSmtpServer server(options);
        ASSERT_TRUE(server.running());
        Settings().SmtpServer = server.address();
        prompts.clearShown();

        frmService& w = open();
        const QPointer<frmService> window(&w);
        cSend(w)->click();
        ASSERT_TRUE(server.waitUntilHolding(60000));
        QCoreApplication::processEvents(); // the progress the worker has told so far
        ASSERT_FALSE(cSend(w)->isEnabled()) << "still sending";

        w.findChild<QPushButton*>(QStringLiteral("cCancel"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        bool answered = false;
        QTimer::singleShot(0, [&answered] { answered = true; });
        QCoreApplication::processEvents();
        EXPECT_TRUE(answered);
        EXPECT_FALSE(server.released()) << "the program waited for the server";
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
        EXPECT_EQ(server.mails().size(), stage.reply >= 5 ? 1 : 0);
    }
}

TEST_F(ServiceMail, TheProgressBarStopsAtItsMaximum) {
    Settings().EmailAddress.clear();
    frmService& w = open();
    cSend(w)->click(); // makes the mail object, then stops at the missing sender
    ASSERT_NE(w.ovs(), nullptr);
    auto* bar = w.findChild<QProgressBar*>(QStringLiteral("pbarSendProgress"));
    emit w.ovs()->SendProgress(30);
    EXPECT_EQ(bar->value(), 30);
    emit w.ovs()->SendProgress(500);
    EXPECT_EQ(bar->value(), bar->maximum());
}

} // namespace
} // namespace kontava
