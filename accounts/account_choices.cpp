/*
 * Reads the whole of table tl forward-only in number order and turns each row into a choice of its
 * key and the text "number blank name"; a Null key or number reads as 0 and a Null name as empty
 * text.
 */
#include "accounts/account_choices.h"

#include "db/database.h"
#include "shell/dbc.h"
#include "shell/field_values.h"

namespace kontava {

QList<AccountChoice> AccountChoices() {
    QList<AccountChoice> accounts;
    db::Database db = SharedDBC().AvaaDB();
    db::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tl ORDER BY tlNumero"),
                                        db::RecordsetType::ForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        accounts.append({NzLong(rs.Field(QStringLiteral("tlID")), 0),
                         QString::number(NzLong(rs.Field(QStringLiteral("tlNumero")), 0)) + QLatin1Char(' ') +
                             NzString(rs.Field(QStringLiteral("tlNimi")), QString())});
    }
    rs.Close();
    return accounts;
}

} // namespace kontava
