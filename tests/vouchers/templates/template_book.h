#pragma once
// The voucher tests' book with templates and template rows added straight into their tables.

#include "test_book.h"

namespace kontava::test {

class TemplateBook : public Book {
public:
    qint32 addTemplate(const QString& name, const QString& description = {}, qint32 quickChoice = 0);
    qint32 addTemplateRow(qint32 templateId, qint32 accountId, const QString& side, const QString& amount);
};

// An amount written with a point ("12.5").
db::Currency money(const char* text);

} // namespace kontava::test
