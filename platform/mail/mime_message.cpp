/*
 * Builds the bytes of one multipart mail and checks the settings it is sent with. BuildMimeMessage
 * writes the headers, a base64 text part and an optional base64 attachment part. It passes the
 * subject through EncodeHeaderText and the attachment name through fileNameParameter; both first
 * replace control characters with withoutControls, so no user text can end a header line.
 * IsUsableAddress and SmtpUrl only test text, and no state is kept between calls.
 */
#include "platform/mail/mime_message.h"

#include <QRegularExpression>
#include <QUrl>

namespace kontava::mail {

namespace {

const QByteArray kCrlf = QByteArrayLiteral("\r\n");

// Only 0x20 to 0x7e pass, so tabs, line breaks, DEL and any non-ASCII fail; empty text passes.
bool isPlainAscii(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) {
            return false;
        }
    }
    return true;
}

// Base64 in lines of 76 characters, each ended with CRLF.
QByteArray base64Lines(const QByteArray& data) {
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    // Room for two CRLF bytes per full line plus the last one: 100 base64 characters give
    // 76+2+24+2 = 104 bytes. Empty data gives empty output.
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += 76) {
        out += encoded.mid(at, 76);
        out += kCrlf;
    }
    return out;
}

QString withoutControls(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Each control character becomes a blank, so the length stays the same and a CR or LF
        // cannot start a new header.
        out += (c.unicode() < 0x20 || c.unicode() == 0x7f) ? QChar(u' ') : c;
    }
    return out;
}

// The attachment's name without any folder, as a header parameter.
QByteArray fileNameParameter(const char* name, const QString& fileName) {
    QString bare = withoutControls(fileName);
    // lastIndexOf gives -1 when there is no separator, so mid(0) keeps the whole name; after both
    // cuts "C:\\a/b.txt" becomes "b.txt".
    bare = bare.mid(bare.lastIndexOf(u'/') + 1);
    bare = bare.mid(bare.lastIndexOf(u'\\') + 1);
    if (isPlainAscii(bare) && !bare.contains(u'"')) {
        return QByteArray(name) + "=\"" + bare.toLatin1() + '"';
    }
    // An extended parameter with percent-encoded UTF-8: "ä.txt" becomes
    // filename*=UTF-8''%C3%A4.txt.
    return QByteArray(name) + "*=UTF-8''" + QUrl::toPercentEncoding(bare);
}

} // namespace

QByteArray EncodeHeaderText(const QString& text) {
    const QString clean = withoutControls(text);
    // A literal "=?" could be read as the start of an encoded word, so such text is encoded too.
    // Empty text returns empty.
    if (isPlainAscii(clean) && !clean.contains(QStringLiteral("=?"))) {
        return clean.toLatin1();
    }
    // Encoded words of at most 39 bytes (52 base64 characters) each, so the first line with its
    // "Subject: " stays within 78 characters;, cut between characters.
    QByteArray out;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty()) {
            return;
        }
        if (!out.isEmpty()) {
            out += "\r\n ";
        }
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < clean.size(); ++i) {
        qsizetype length = 1;
        // A surrogate pair is taken whole so no chunk splits a code point; a lone high surrogate
        // at the end goes alone.
        if (clean.at(i).isHighSurrogate() && i + 1 < clean.size()) {
            length = 2;
        }
        const QByteArray piece = clean.mid(i, length).toUtf8();
        // With "ä" at 2 bytes, 19 of them make 38 bytes and the 20th would make 40, so each word
        // holds 19.
        if (chunk.size() + piece.size() > 39) {
            flush();
        }
        chunk += piece;
        i += length - 1;
    }
    flush();
    return out;
}

bool IsUsableAddress(const QString& address) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[^\s<>"(),;:\\@\[\]]+@[A-Za-z0-9.\-\[\]:]+$)"));
    // The pattern allows exactly one "@", since neither side's character set contains it.
    if (address.size() > 254 || !isPlainAscii(address) || !pattern.match(address).hasMatch()) {
        return false;
    }
    const QString domain = address.mid(address.indexOf(u'@') + 1);
    // Rejects domains such as ".b", "b." or "b..c".
    return !domain.startsWith(u'.') && !domain.endsWith(u'.') && !domain.contains(QStringLiteral(".."));
}

std::optional<QString> SmtpUrl(const QString& server) {
    static const QRegularExpression hostPort(QStringLiteral(
        R"(^([A-Za-z0-9](?:[A-Za-z0-9\-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9\-]*[A-Za-z0-9])?)*|\[[0-9A-Fa-f:.]+\])(?::([0-9]{1,5}))?$)"));
    const auto match = hostPort.match(server.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    QString url = QStringLiteral("smtp://") + match.captured(1);
    if (match.hasCaptured(2)) {
        const int port = match.captured(2).toInt();
        // Five digits also admit 0 and 99999. The port is rewritten from its number, so "00025"
        // becomes 25.
        if (port < 1 || port > 65535) {
            return std::nullopt;
        }
        url += u':' + QString::number(port);
    }
    return url;
}

QByteArray BuildMimeMessage(const MailContent& content) {
    const QByteArray boundary = content.boundary.toLatin1();
    QByteArray out;
    out += "Date: " + content.date.toString(Qt::RFC2822Date).toLatin1() + kCrlf;
    // The addresses go in unencoded; SendMail tests both with IsUsableAddress before building.
    out += "From: <" + content.sender.toLatin1() + '>' + kCrlf;
    out += "To: <" + content.receiver.toLatin1() + '>' + kCrlf;
    if (!content.messageId.isEmpty()) {
        out += "Message-ID: <" + content.messageId.toLatin1() + '>' + kCrlf;
    }
    out += "Subject: " + EncodeHeaderText(content.subject) + kCrlf;
    out += "MIME-Version: 1.0" + kCrlf;
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + '"' + kCrlf;
    // The blank line ends the headers; the preamble after it is skipped by MIME readers.
    out += kCrlf;
    out += "This is a multi-part message in MIME format." + kCrlf;

    out += "--" + boundary + kCrlf;
    out += "Content-Type: text/plain; charset=UTF-8" + kCrlf;
    out += "Content-Transfer-Encoding: base64" + kCrlf;
    out += kCrlf;
    out += base64Lines(content.message.toUtf8());

    if (!content.attachmentName.isEmpty()) {
        out += "--" + boundary + kCrlf;
        out += "Content-Type: application/octet-stream; " +
               fileNameParameter("name", content.attachmentName) + kCrlf;
        out += "Content-Transfer-Encoding: base64" + kCrlf;
        out += "Content-Disposition: attachment; " + fileNameParameter("filename", content.attachmentName) +
               kCrlf;
        out += kCrlf;
        out += base64Lines(content.attachment);
    }
    // The trailing "--" closes the multipart. base64Lines ended the last line with CRLF, so the
    // boundary starts its own line.
    out += "--" + boundary + "--" + kCrlf;
    return out;
}

} // namespace kontava::mail
