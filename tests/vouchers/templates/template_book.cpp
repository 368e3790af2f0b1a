/*
 * Inserts voucher templates and their rows straight into tpPohjat and vipPohjat and returns each
 * new key, read back as the table's largest key after the insert. money parses point-written
 * amounts for the tests.
 */
#include "template_book.h"

namespace kontava::test {

qint32 TemplateBook::addTemplate(const QString& name, const QString& description, qint32 quickChoice) {
    database().Execute(QStringLiteral("INSERT INTO tpPohjat (Nimi, Selite, Pikavalinta) VALUES (?, ?, ?)"),
                       {name, description, quickChoice});
    return scalar(QStringLiteral("SELECT MAX(tpID) FROM tpPohjat")).toLong();
}

qint32 TemplateBook::addTemplateRow(qint32 templateId, qint32 accountId, const QString& side,
                                    const QString& amount) {
    database().Execute(
        QStringLiteral("INSERT INTO vipPohjat (viptpID, viptlID, vipTyyppi, vipArvo) VALUES (?, ?, ?, ?)"),
        {templateId, accountId, side, *db::Currency::fromInvariantText(amount)});
    return scalar(QStringLiteral("SELECT MAX(vipID) FROM vipPohjat")).toLong();
}

db::Currency money(const char* text) {
    return *db::Currency::fromInvariantText(QString::fromLatin1(text));
}

} // namespace kontava::test
