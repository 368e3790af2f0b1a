#pragma once
// The text of one mail: headers, a plain-text part and one attachment, as a MIME multipart
// message with CRLF line ends, ready for SMTP. Everything that comes from the user is encoded
// (RFC 2047 subject, RFC 2231 file name, base64 bodies), so no text can add a header or a part.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace kontava::mail {

struct MailContent {
    QString sender;
    QString receiver;
    QString subject;
    QString message;
    QString attachmentName; // the name the receiver sees; empty: no attachment part
    QByteArray attachment;
    QDateTime date;   // of the Date header
    QString boundary; // separates the parts; must not occur in the encoded parts (base64 never
                      // holds "=_")
    QString messageId;
};

QByteArray BuildMimeMessage(const MailContent& content);

// An address the SMTP envelope and the headers can carry as it is: local part "@" domain, no
// blanks, control characters, angle brackets, quotes or commas.
bool IsUsableAddress(const QString& address);

// The libcurl URL of an SMTP server given as "host" or "host:port" (also "[v6]:port"); nothing
// for any other text, so the setting cannot name another scheme, a user or a path.
std::optional<QString> SmtpUrl(const QString& server);

// The subject as one or more RFC 2047 encoded words when it holds anything but printable ASCII;
// line breaks become blanks.
QByteArray EncodeHeaderText(const QString& text);

} // namespace kontava::mail
