#pragma once
// The accounts an account box offers: every account of the chart with its number and name.

#include <QList>
#include <QString>

namespace kontava {

struct AccountChoice {
    qint32 id;
    QString text; // number, one blank, name
};
// Every account of the chart in number order.
QList<AccountChoice> AccountChoices();

} // namespace kontava
