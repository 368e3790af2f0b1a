/*
 * Turns a maintenance failure into a MaintenanceError holding a number and a Finnish description,
 * and builds the restore's failure message from one. ErrorOf tests for FileSystemError first, then
 * db::DbError, whose description comes from DatabaseErrorDescription, and finally falls back to
 * any std::exception with number 0 and its what() text.
 */
#include "shell/maintenance/maintenance_errors.h"

#include "db/errors.h"
#include "platform/files/file_system.h"

namespace kontava {

QString DatabaseErrorDescription(int number) {
    switch (number) {
    case db::err::FileNotFound:
        return QStringLiteral("Tiedostoa ei löydy");
    case db::err::PathNotFound:
        return QStringLiteral("Polkua ei löydy");
    case db::err::FileInUse:
        return QStringLiteral("Tietokanta on toisen yhteyden lukitsema");
    case db::err::NoPermission:
        return QStringLiteral("Käyttöoikeus puuttuu");
    case db::err::DiskError:
        return QStringLiteral("Levyn luku tai kirjoitus ei onnistunut");
    case db::err::Damaged:
        return QStringLiteral("Tiedosto ei ole tietokanta tai se on vioittunut");
    case db::err::DiskFull:
        return QStringLiteral("Levy on täynnä");
    case db::err::AlreadyExists:
        return QStringLiteral("Tiedosto on jo olemassa");
    case db::err::ReadOnly:
        return QStringLiteral("Tietokantaa voi vain lukea");
    case db::err::Locked:
        return QStringLiteral("Tietokanta on lukittu");
    default:
        // An empty result means an unlisted number; ErrorOf then builds a text carrying the
        // engine's own message.
        return {};
    }
}

MaintenanceError ErrorOf(const std::exception& failure) {
    if (const auto* fs = dynamic_cast<const FileSystemError*>(&failure)) {
        return {fs->number(), fs->description()};
    }
    if (const auto* dbe = dynamic_cast<const db::DbError*>(&failure)) {
        QString description = DatabaseErrorDescription(dbe->number());
        if (description.isEmpty()) {
            description = QStringLiteral("Tietokantavirhe (") + dbe->message() + QLatin1Char(')');
        }
        return {dbe->number(), description};
    }
    return {0, QString::fromUtf8(failure.what())};
}

} // namespace kontava

namespace kontava {

QString RestoreFailureText(const QString& firstLine, const QString& path, const MaintenanceError& error) {
    QString text = firstLine + QLatin1Char('\n') + path + QStringLiteral("\n\n");
    // rethrowAsFileFailure maps both NoPermission and FileInUse to PermissionDenied, so this text
    // names both causes, missing rights and use by another program.
    if (error.Number == FileSystemError::PermissionDenied) {
        text += QStringLiteral(
                    "Virhe: Käyttöoikeudet puuttuvat tai tiedosto on jonkin muun ohjelman käytössä.\n") +
                error.Text();
    } else {
        text += QStringLiteral("Virhe: ") + error.Text();
    }
    return text;
}

} // namespace kontava
