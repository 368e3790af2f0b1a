/*
 * Checks the MIME text built from a MailContent by reading it back with small parsers written
 * here. decodeHeader undoes base64 UTF-8 encoded words, headerLines unfolds the header block, and
 * headerValue picks one header. The tests cover exact headers and parts, line endings and line
 * length, header injection through the subject, attachment file names, and the case without an
 * attachment. They also cover the address and SMTP server checks that reject unusable input.
 */
#include "platform/mail/mime_message.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace kontava::mail {
namespace {

MailContent sample() {
    MailContent c;
    c.sender = QStringLiteral("rahastonhoitaja@seura.fi");
    c.receiver = QStringLiteral("tuki@kontava.fi");
    c.subject = QStringLiteral("Äänekosken Rämpijät ry-Kontava:1.0.0");
    c.message = QStringLiteral("Kirja ei aukea.\nTerveisin Öljynen");
    c.attachmentName = QStringLiteral("kirja.mdb");
    for (int i = 0; i < 1000; ++i) {
        // The step of 7 shares no factor with 256, so the first 256 bytes take every byte value,
        // and the base64 round trip covers zero and line-end bytes too.
        c.attachment.append(static_cast<char>(i * 7));
    }
    // The zone is 7200 seconds east of UTC, which the Date header must show as "+0200".
    c.date = QDateTime(QDate(2024, 3, 5), QTime(10, 15), QTimeZone(7200));
    // The boundary and message id are fixed so that the expected text can name them.
    c.boundary = QStringLiteral("=_Kontava_rajaus");
    c.messageId = QStringLiteral("tunniste@kontava");
    return c;
}

// The decoded text of a header made of RFC 2047 encoded words (or plain text).
QString decodeHeader(const QByteArray& value) {
    // Only base64 words in UTF-8 are recognised; words in any other form contribute no bytes.
    static const QRegularExpression word(QStringLiteral(R"(=\?UTF-8\?B\?([A-Za-z0-9+/=]*)\?=)"));
    QString text = QString::fromLatin1(value);
    if (!text.contains(QStringLiteral("=?"))) {
        return text;
    }
    QByteArray bytes;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        // The bytes of all words are joined before UTF-8 decoding, so a character split across two
        // words still comes out whole; text between the words is dropped.
        bytes += QByteArray::fromBase64(it.next().captured(1).toLatin1());
    }
    return QString::fromUtf8(bytes);
}

// Header lines before the first blank line, continuation lines joined.
QStringList headerLines(const QByteArray& message) {
    const QByteArray head = message.left(message.indexOf("\r\n\r\n"));
    QStringList lines;
    for (const QByteArray& raw : head.split('\n')) {
        // Splitting at LF leaves the CR at the end of each line; it is cut here.
        QString line = QString::fromLatin1(raw).chopped(raw.endsWith('\r') ? 1 : 0);
        // A line starting with a space continues the previous header; its one leading space is
        // dropped and the rest is appended directly.
        if (line.startsWith(u' ') && !lines.isEmpty()) {
            lines.last() += line.mid(1);
        } else {
            lines << line;
        }
    }
    return lines;
}

QByteArray headerValue(const QByteArray& message, const QString& name) {
    for (const QString& line : headerLines(message)) {
        if (line.startsWith(name + QStringLiteral(": "))) {
            // Skips the name and the ": " after it; names match case-sensitively and the first
            // match wins.
            return line.mid(name.size() + 2).toLatin1();
        }
    }
    return {};
}

TEST(MimeMessage, HeadersPartsAndAttachmentReadBackExactly) {
    const MailContent c = sample();
    const QByteArray m = BuildMimeMessage(c);

    EXPECT_EQ(headerValue(m, QStringLiteral("From")), "<rahastonhoitaja@seura.fi>");
    EXPECT_EQ(headerValue(m, QStringLiteral("To")), "<tuki@kontava.fi>");
    // The expected value has no weekday, and the +0200 comes from the 7200 s zone of sample().
    EXPECT_EQ(headerValue(m, QStringLiteral("Date")), "05 Mar 2024 10:15:00 +0200");
    EXPECT_EQ(decodeHeader(headerValue(m, QStringLiteral("Subject"))), c.subject);
    EXPECT_EQ(headerValue(m, QStringLiteral("Content-Type")),
              "multipart/mixed; boundary=\"=_Kontava_rajaus\"");

    EXPECT_TRUE(m.endsWith("--=_Kontava_rajaus--\r\n"));
    // There is one opening boundary for the text part and one for the attachment.
    EXPECT_EQ(m.count("--=_Kontava_rajaus\r\n"), 2);

    // The attachment's base64 lines decode to the very bytes.
    const qsizetype attachmentHead = m.indexOf("Content-Disposition: attachment; filename=\"kirja.mdb\"");
    ASSERT_GE(attachmentHead, 0);
    // The +4 steps over the blank line that ends the part's headers; the CRLF before the closing
    // boundary is removed along with the others.
    const qsizetype bodyStart = m.indexOf("\r\n\r\n", attachmentHead) + 4;
    const qsizetype bodyEnd = m.indexOf("--=_Kontava_rajaus--", bodyStart);
    QByteArray encoded = m.mid(bodyStart, bodyEnd - bodyStart);
    encoded.replace("\r\n", "");
    EXPECT_EQ(QByteArray::fromBase64(encoded), c.attachment);
}

TEST(MimeMessage, EveryLineEndsInCrlfAndStaysShort) {
    MailContent c = sample();
    // 200 two-byte letters make a 400-byte subject, which has to be split into several encoded
    // words on folded lines.
    c.subject = QString(200, QChar(u'ö'));
    const QByteArray m = BuildMimeMessage(c);
    for (const QByteArray& line : m.split('\n')) {
        if (line.isEmpty()) {
            continue; // after the last CRLF
        }
        EXPECT_TRUE(line.endsWith('\r')) << line.toStdString();
        // The 79 includes the CR left by the split, so at most 78 characters precede each CRLF.
        EXPECT_LE(line.size(), 79) << line.toStdString();
    }
    // No bare LF is allowed: every LF must belong to a CRLF.
    EXPECT_EQ(m.count('\n'), m.count("\r\n"));
    EXPECT_EQ(decodeHeader(headerValue(m, QStringLiteral("Subject"))), c.subject);
}

// A line break in the association name must not start a header of its own.
TEST(MimeMessage, LineBreaksInTheSubjectAddNoHeader) {
    MailContent c = sample();
    c.subject = QStringLiteral("Seura\r\nBcc: kaikki@example.com\nX: y");
    const QByteArray m = BuildMimeMessage(c);
    const QStringList lines = headerLines(m);
    for (const QString& line : lines) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("Bcc"))) << line.toStdString();
        EXPECT_FALSE(line.startsWith(QStringLiteral("X:"))) << line.toStdString();
    }
    // The expected text shows each CR and each LF turned into one space: the "\r\n" before Bcc
    // gives two spaces, and the lone "\n" before X gives one.
    EXPECT_EQ(decodeHeader(headerValue(m, QStringLiteral("Subject"))),
              QStringLiteral("Seura  Bcc: kaikki@example.com X: y"));
}

TEST(MimeMessage, AttachmentNamesLoseFoldersAndKeepFinnishLetters) {
    MailContent c = sample();
    c.attachmentName = QStringLiteral("/home/me/Yhdistys ä.mdb");
    const QByteArray m = BuildMimeMessage(c);
    // Only the base name remains, percent-encoded as UTF-8 after "UTF-8''": the space becomes %20
    // and ä becomes its two bytes C3 A4.
    EXPECT_TRUE(m.contains("filename*=UTF-8''Yhdistys%20%C3%A4.mdb")) << m.left(900).toStdString();
    EXPECT_FALSE(m.contains("/home/me"));
}

TEST(MimeMessage, NoAttachmentPartWithoutAName) {
    MailContent c = sample();
    c.attachmentName.clear();
    const QByteArray m = BuildMimeMessage(c);
    EXPECT_FALSE(m.contains("Content-Disposition"));
    // Only the text part's opening boundary remains.
    EXPECT_EQ(m.count("--=_Kontava_rajaus\r\n"), 1);
}

TEST(MailAddresses, OnlyPlainAddressesPass) {
    const struct {
        const char* address;
        bool usable;
    } cases[] = {
        {"tuki@kontava.fi", true},
        {"etu.suku+seura@posti.example.com", true},
        {"", false},
        {"tuki", false},
        {"tuki@", false},
        {"@kontava.fi", false},
        {"tuki@kontava..fi", false},
        {"tuki kontava@fi", false},
        {"tuki@kontava.fi\r\nRCPT TO:<x@y>", false},
        {"<tuki@kontava.fi>", false},
        {"a@b@c", false},
        {"pää@kontava.fi", false},
    };
    // The refused cases include CRLF injection, angle brackets, a double dot, more than one @ and
    // non-ASCII letters.
    for (const auto& c : cases) {
        EXPECT_EQ(IsUsableAddress(QString::fromUtf8(c.address)), c.usable) << c.address;
    }
}

TEST(SmtpServerNames, HostAndPortOnly) {
    const struct {
        const char* server;
        const char* url; // nullptr: refused
    } cases[] = {
        {"smtp.example.fi", "smtp://smtp.example.fi"},
        {" mail.seura.fi:587 ", "smtp://mail.seura.fi:587"},
        {"127.0.0.1:2525", "smtp://127.0.0.1:2525"},
        {"[::1]:25", "smtp://[::1]:25"},
        {"", nullptr},
        {"smtp.example.fi:0", nullptr},
        {"smtp.example.fi:70000", nullptr},
        {"smtps://smtp.example.fi", nullptr},
        {"user:salasana@smtp.example.fi", nullptr},
        {"smtp.example.fi/polku", nullptr},
        {"file:///etc/passwd", nullptr},
        {"-smtp.example.fi", nullptr},
    };
    for (const auto& c : cases) {
        // Leading and trailing spaces are trimmed; ports outside 1 to 65535, schemes, user info,
        // paths and a leading dash are refused.
        const auto url = SmtpUrl(QString::fromUtf8(c.server));
        if (c.url) {
            // The ASSERT stops the test before *url could be read from an empty optional.
            ASSERT_TRUE(url.has_value()) << c.server;
            EXPECT_EQ(*url, QString::fromUtf8(c.url));
        } else {
            EXPECT_FALSE(url.has_value()) << c.server;
        }
    }
}

} // namespace
} // namespace kontava::mail
