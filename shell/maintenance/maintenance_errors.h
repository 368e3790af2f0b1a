#pragma once
// Failures of the file system and of the database engine as the maintenance messages show them:
// a number and a Finnish description.

#include <QString>
#include <exception>

namespace kontava {

struct MaintenanceError {
    int Number = 0;
    QString Description;

    // "<number>: <description>"
    QString Text() const { return QString::number(Number) + QStringLiteral(": ") + Description; }
};

// The number and description of a caught FileSystemError or db::DbError; any other exception
// gets number 0 and its what() text.
MaintenanceError ErrorOf(const std::exception& failure);

// The Finnish description of a database-layer error number, "" for a number it does not know.
QString DatabaseErrorDescription(int number);

} // namespace kontava

namespace kontava {

// The restore's failure notice: the first line ("Kopiointi ei onnistunut: "), the path on the
// next, an empty line and the error; a missing permission (70) is explained in words first.
QString RestoreFailureText(const QString& firstLine, const QString& path, const MaintenanceError& error);

} // namespace kontava
