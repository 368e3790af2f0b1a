#include "shell/about/service_mail.h"

#include "platform/shell/system.h"
#include "shell/dbc.h"
#include "shell/settings.h"
#include "shell/support.h"
#include "shell/version.h"

#include <QFile>

namespace kontava {

QString SupportMailAddress() {
    return QStringLiteral("tuki@kontava.fi");
}

QString SupportServicesPageAddress() {
    return UserSupportPageAddress();
}

QString MakerHomePageAddress() {
    return QStringLiteral("https://www.kontava.fi");
}

QString SupportPhoneText() {
    return QStringLiteral("Numero ja hinta: www.kontava.fi/kayttotuki");
}

QString ProgramNameAndVersion() {
    return QStringLiteral("Kontava %1.%2.%3").arg(AppMajor).arg(AppMinor).arg(AppRevision);
}

QString ServiceMailSubject() {
    const auto& s = Settings();
    return s.AssociationName + u'-' + s.AppTitle + u':' +
           QStringLiteral("%1.%2.%3").arg(AppMajor).arg(AppMinor).arg(AppRevision);
}

std::optional<QString> CopyBookForMail(QString* reason) {
    const QString copy = createTempFile(tempFolder());
    if (copy.isEmpty()) {
        if (reason) {
            *reason = QStringLiteral("Väliaikaista tiedostoa ei voitu luoda.");
        }
        return std::nullopt;
    }
    try {
        const QString& book = Settings().DatabasePath;
        if (SharedDBC().UpgradeHasFailed(book)) {
            // The connection refuses such a book or holds its writes back: the copy is read from
            // the file by a connection that writes nothing into it, and whose side files go with it.
            db::OpenOptions options;
            options.checkIntegrity = false;
            options.holdWrites = true;
            db::Database source = db::Engine::OpenDatabase(book, options);
            source.CopyTo(copy, true);
            source.Close();
        } else {
            // The open book, as the connection sees it: whatever a window has stored is in the
            // copy, and the live file is never read half-written.
            SharedDBC().AvaaDB().CopyTo(copy, true);
        }
        return copy;
    } catch (const db::DbError& e) {
        if (reason) {
            *reason = e.message();
        }
    } catch (const std::exception& e) {
        if (reason) {
            *reason = QString::fromLocal8Bit(e.what());
        }
    }
    RemoveBookCopy(copy);
    return std::nullopt;
}

void RemoveBookCopy(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

} // namespace kontava
