#pragma once
// A small book for the voucher tests: the base tables from data/schema.sql brought up to date by
// the program's schema upgrade, a few accounts, and helpers to add vouchers and entries and to
// look at what is stored. The connection and the settings are reset after every test.

#include "db/database.h"

#include <QDate>
#include <QString>

namespace kontava::test {

class Book {
public:
    // Builds the book, points DatabasePath at it and sets the period 1.1.2012-31.12.2012.
    Book();

    qint32 addAccount(qint32 number, const QString& name);
    qint32 addVoucher(qint32 number, const QDate& date, const QString& description = {}, bool opening = false,
                      bool closing = false);
    qint32 addEntry(qint32 voucherId, qint32 accountId, const QString& side, const QString& amount,
                    const QString& description = {});
    qint32 addPreviousVoucher(qint32 key, qint32 number, const QDate& date);

    db::Database database() const;
    // The single value of a query (Null when there is no row).
    db::Value scalar(const QString& sql) const;
    int count(const QString& table, const QString& where = {}) const;

    QString path;
};

} // namespace kontava::test
