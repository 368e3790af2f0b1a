#include "statements/period_change.h"

#include "db/database.h"
#include "db/finnish_date.h"
#include "db/text_cut.h"
#include "db/transaction.h"
#include "entries/entry_sums.h"
#include "shell/field_values.h"
#include "shell/settings.h"
#include "statements/model_encoding.h"
#include "vouchers/out_of_period.h"

#include <algorithm>
#include <dbsettings/dbsettings.h>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

namespace kontava::statements {

namespace {

const QString kNotChanged = QStringLiteral("Tilikautta ei vaihdettu.");

struct OpeningEntry {
    qint32 accountId = 0;
    bool debit = true;
    db::Currency amount; // above 0
};

struct OpeningVoucher {
    bool hasAccountLines = false; // the balance sheet has account lines: the voucher is written
    std::vector<OpeningEntry> entries;
};

struct ModelRowSide {
    QString side;
    QString text;
    qint32 tlId = 0;
    bool equation = false;
    bool hasSubRows = false;
};

PeriodChangeResult refused(QStringList messages) {
    PeriodChangeResult r;
    r.messages = std::move(messages);
    return r;
}

qint32 linkedIncomeModel(db::Database& book, qint32 balanceModelId) {
    db::Recordset rs = book.OpenRecordset(QStringLiteral("SELECT maTulosMaID FROM ma WHERE maID = ?"),
                                          db::RecordsetType::ForwardOnly, {balanceModelId});
    const qint32 id = rs.Eof() ? 0 : NzLong(rs.Field(0), 0);
    rs.Close();
    return id;
}

std::unordered_map<qint32, ModelRowSide> balanceModelRows(db::Database& book, qint32 maID) {
    std::unordered_map<qint32, ModelRowSide> rows;
    db::Recordset rs = book.OpenRecordset(
        QStringLiteral("SELECT mrID, mrSaldoPuoli, mrTeksti, mrtlID, mrIsEquation FROM mr WHERE mrmaID = ?"),
        db::RecordsetType::ForwardOnly, {maID});
    for (; !rs.Eof(); rs.MoveNext()) {
        ModelRowSide& r = rows[NzLong(rs.Field(0), 0)];
        r.side = NzString(rs.Field(1), QString());
        r.text = NzString(rs.Field(2), QString());
        r.tlId = NzLong(rs.Field(3), 0);
        r.equation = NzBool(rs.Field(4), false);
    }
    rs.Close();
    db::Recordset parents =
        book.OpenRecordset(QStringLiteral("SELECT DISTINCT mrBelongsToGroup FROM mr WHERE mrmaID = ?"),
                           db::RecordsetType::ForwardOnly, {maID});
    for (; !parents.Eof(); parents.MoveNext()) {
        if (const auto it = rows.find(NzLong(parents.Field(0), 0)); it != rows.end()) {
            it->second.hasSubRows = true;
        }
    }
    parents.Close();
    return rows;
}

// The side of a formula line that names an account: the side of the formula row it came from
// (same account, same caption); credit when none is found.
QString formulaRowSide(const std::unordered_map<qint32, ModelRowSide>& rows, qint32 tlId,
                       const QString& text) {
    qint32 best = 0;
    for (const auto& [id, r] : rows) {
        if (r.equation && r.tlId == tlId && db::cutToUnits(r.text, 50) == text && (best == 0 || id < best)) {
            best = id;
        }
    }
    return best == 0 ? QString() : rows.at(best).side;
}

// The opening entries from the balance sheet in tase (computed with one line per account): one
// per line that has an account and is no group line, whose closing balance is not 0. The closing
// balance of a line is signed by its model row's own side (mrSaldoPuoli), so the entry's side
// comes from that side and the sign: the account's real debit or credit balance, wherever the row
// stands in the model. An account line follows its leaf's heading line (the only lines that carry
// tasemrID); any other such line is a formula line.
OpeningVoucher openingFromBalanceSheet(db::Database& book, qint32 balanceModelId) {
    const auto rows = balanceModelRows(book, balanceModelId);
    OpeningVoucher voucher;
    qint32 leaf = 0;
    int leafLevel = -1;
    db::Recordset rs = book.OpenRecordset(
        QStringLiteral("SELECT taseTyyppi, tasemrID, taseIsGroupRow, tasetlID, taseLoppusaldo, taseteksti "
                       "FROM tase ORDER BY taseID"),
        db::RecordsetType::ForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        const int level = NzLong(rs.Field(0), -1);
        if (!rs.Field(1).isNull()) {
            const auto it = rows.find(NzLong(rs.Field(1), 0));
            const bool itemisedLeaf = it != rows.end() && !it->second.hasSubRows && !it->second.equation;
            leaf = itemisedLeaf ? it->first : 0;
            leafLevel = level;
            continue;
        }
        if (NzBool(rs.Field(2), true)) {
            leaf = 0;
            continue;
        }
        const qint32 tlId = NzLong(rs.Field(3), 0);
        if (tlId <= 0) {
            continue;
        }
        voucher.hasAccountLines = true;
        const db::Currency closing = NzCurrency(rs.Field(4), db::Currency());
        if (closing.isZero()) {
            continue;
        }
        const QString side = leaf != 0 && level == leafLevel + 1
                                 ? rows.at(leaf).side
                                 : formulaRowSide(rows, tlId, NzString(rs.Field(5), QString()));
        const bool positive = closing > db::Currency();
        voucher.entries.push_back({tlId, IsDebitRow(side) == positive, positive ? closing : -closing});
    }
    rs.Close();
    return voucher;
}

// Every account of the income-statement model's rows.
std::set<qint32> incomeAccounts(db::Database& book, qint32 incomeModelId) {
    std::set<qint32> ids;
    db::Recordset rs = book.OpenRecordset(QStringLiteral("SELECT mrTilit FROM mr WHERE mrmaID = ?"),
                                          db::RecordsetType::ForwardOnly, {incomeModelId});
    for (; !rs.Eof(); rs.MoveNext()) {
        const AccountList list = ParseAccountList(NzString(rs.Field(0), QString()));
        ids.insert(list.ids.begin(), list.ids.end());
    }
    rs.Close();
    return ids;
}

// Each account's closing balance at the period's end from the entries themselves, debit minus
// credit in ten-thousandths: the opening vouchers whatever their date and the other vouchers of
// the period, as the balance sheet counts them. Entries without an account count as account 0.
std::map<qint32, qint64> closingBalances(db::Database& book, const Period& period) {
    std::map<qint32, qint64> balances;
    // A side is debit only when it is exactly "D".
    EntrySelection which;
    which.rule = SideRule::DebitElseCredit;
    which.openingVoucher = true;
    const auto add = [&](const AccountSums& sums) {
        for (const auto& [account, s] : sums.accounts) {
            balances[account] += s.difference().ticks();
        }
        if (sums.withoutAccount.count > 0) {
            balances[0] += sums.withoutAccount.difference().ticks();
        }
    };
    add(SumEntriesByAccount(book, which));
    which.openingVoucher = false;
    which.from = period.start;
    which.to = period.end;
    add(SumEntriesByAccount(book, which));
    return balances;
}

QString balanceText(qint64 ticks) {
    if (ticks == 0) {
        return db::Currency().toFinnish();
    }
    return (ticks > 0 ? QStringLiteral("debet ") : QStringLiteral("kredit ")) +
           db::Currency::fromTicks(ticks > 0 ? ticks : -ticks).toFinnish();
}

QString accountText(db::Database& book, qint32 tlId) {
    const QString label = tlId > 0 ? ModelAccountLabel(book, tlId, true) : QString();
    return label.isEmpty() ? QStringLiteral("Tili %1").arg(tlId) : label;
}

// The refusals of an opening voucher that would not carry every balance-sheet account's closing
// balance exactly (an account missing from the model, one in two rows, one in both models) or that
// does not balance. Balance-sheet accounts are all accounts with entries outside the linked
// income-statement model.
QStringList checkOpening(db::Database& book, const Period& period, qint32 incomeModelId,
                         const OpeningVoucher& voucher) {
    const std::set<qint32> income = incomeAccounts(book, incomeModelId);
    std::map<qint32, qint64> expected;
    for (const auto& [tlId, net] : closingBalances(book, period)) {
        if (!income.count(tlId)) {
            expected[tlId] = net;
        }
    }
    std::map<qint32, qint64> opening;
    qint64 debit = 0;
    qint64 credit = 0;
    for (const OpeningEntry& e : voucher.entries) {
        opening[e.accountId] += e.debit ? e.amount.ticks() : -e.amount.ticks();
        (e.debit ? debit : credit) += e.amount.ticks();
    }
    std::set<qint32> accounts;
    for (const auto& [id, net] : expected) {
        accounts.insert(id);
    }
    for (const auto& [id, net] : opening) {
        accounts.insert(id);
    }
    QStringList differences;
    for (qint32 id : accounts) {
        const qint64 want = expected.count(id) ? expected.at(id) : 0;
        const qint64 have = opening.count(id) ? opening.at(id) : 0;
        if (want != have) {
            differences << QStringLiteral("%1: taseen mukaan %2, vientien mukaan %3")
                               .arg(accountText(book, id), balanceText(have), balanceText(want));
        }
    }
    QStringList messages;
    if (!differences.isEmpty()) {
        messages << QStringLiteral("Tilinavausviennit eivät vastaa tasetilien loppusaldoja:\r\n") +
                        differences.join(QStringLiteral("\r\n")) +
                        QStringLiteral("\r\n\r\nTasemallissa pitää olla jokainen tasetili ja kukin vain "
                                       "kerran, eikä tasetili saa olla tuloslaskelmamallissa. ") +
                        kNotChanged;
    }
    if (debit != credit) {
        messages << QStringLiteral("Tilinavausviennit eivät ole tasan: debet %1, kredit %2.\r\n\r\n"
                                   "Tarkista tilikauden tositteet ja tuloslaskelmamalli. ")
                            .arg(db::Currency::fromTicks(debit).toFinnish(),
                                 db::Currency::fromTicks(credit).toFinnish()) +
                        kNotChanged;
    }
    return messages;
}

// The refusal of a period some of whose vouchers lie outside it, or empty text. Moved on, such a
// voucher's entries would count in no statement of either period, and the next period would open
// without them. The vouchers are named by number (by key when they have none) and date.
QString outsideVouchersRefusal(db::Database& book, const Period& period) {
    std::vector<VoucherOutsidePeriod> outside = VouchersOutsidePeriod(book, period.start, period.end);
    if (outside.empty()) {
        return {};
    }
    std::stable_sort(outside.begin(), outside.end(), [](const auto& a, const auto& b) {
        if (a.number.has_value() != b.number.has_value()) {
            return a.number.has_value();
        }
        return a.number < b.number;
    });
    // A year's vouchers entered early would fill more than a screen.
    constexpr qsizetype kListed = 20;
    QStringList lines;
    for (const VoucherOutsidePeriod& v : outside) {
        if (lines.size() == kListed) {
            lines << QStringLiteral("ja %1 muuta tositetta").arg(outside.size() - kListed);
            break;
        }
        const QString name = v.number ? QStringLiteral("Tosite %1").arg(*v.number)
                                      : QStringLiteral("Tosite ilman numeroa (tunnus %1)").arg(v.id);
        lines << name + QStringLiteral(": ") +
                     (v.date.isValid() ? db::ShortDateText(v.date) : QStringLiteral("ei päivämäärää"));
    }
    return QStringLiteral("Tositteiden päivämäärät eivät kuulu tilikauteen %1 - %2:\r\n")
               .arg(db::ShortDateText(period.start), db::ShortDateText(period.end)) +
           lines.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\n\r\nKorjaa tositteen päivämäärä. Jos tosite kuuluu seuraavalle tilikaudelle, "
                          "poista se ja kirjaa se uudelleen tilikauden vaihdon jälkeen. Tositteiden "
                          "tarkistus näyttää nämä tositteet. ") +
           kNotChanged;
}

void writeDates(db::Database& book, const Period& next) {
    db::DbSettings settings;
    settings.SetDatabase(book);
    settings.SetSection(QString::fromLatin1(kIniSection));
    settings.Save(SettingDateText(next.start), QStringLiteral("TilikausiAlku"));
    settings.Save(SettingDateText(next.prevStart), QStringLiteral("EdTilikausiAlku"));
    settings.Save(SettingDateText(next.end), QStringLiteral("TilikausiLoppu"));
    settings.Save(SettingDateText(next.prevEnd), QStringLiteral("EdTilikausiLoppu"));
}

qint32 writeOpeningVoucher(db::Database& book, const QDate& date, const OpeningVoucher& voucher) {
    book.Execute(QStringLiteral("INSERT INTO to (toNumero, toPvm, toSelite, toAvaustosite, toAutomaatti) "
                                "VALUES (0, ?, 'Tilinavausviennit', True, False)"),
                 {date});
    db::Recordset rs =
        book.OpenRecordset(QStringLiteral("SELECT MAX(toID) FROM to"), db::RecordsetType::Snapshot);
    const qint32 id = NzLong(rs.Field(0), 0);
    rs.Close();
    for (const OpeningEntry& e : voucher.entries) {
        book.Execute(QStringLiteral("INSERT INTO vi (vitlID, vitoID, viTyyppi, viArvo, viAvausvienti, "
                                    "viAutomaatti) VALUES (?, ?, ?, ?, True, False)"),
                     {e.accountId, id, QString(e.debit ? kDebitSide : kCreditSide), e.amount});
    }
    return id;
}

} // namespace

Period NextPeriod(const Period& current) {
    Period next;
    next.prevStart = current.start;
    next.prevEnd = current.end;
    next.start = current.end.addDays(1);
    // Twelve months on without clipping the day (29.2. goes to 1.3.), then the day before.
    next.end = QDate(next.start.year() + 1, next.start.month(), 1).addDays(next.start.day() - 1).addDays(-1);
    return next;
}

QString PeriodChangeStatus(int phase) {
    switch (phase) {
    case 1:
        return QStringLiteral("Lasketaan tilikauden tase.");
    case 2:
        return QStringLiteral("Poistetaan vanhat historiatiedot.");
    case 3:
        return QStringLiteral("Siirretään viennit vertailutietoihin.");
    case 4:
        return QStringLiteral("Poistetaan viennit.");
    case 5:
        return QStringLiteral("Vaihdetaan tilikausien päivämäärät.");
    case 6:
        return QStringLiteral("Kirjataan avausviennit.");
    default:
        return {};
    }
}

PeriodChangeResult ChangePeriod(db::Database& book, const Period& period, qint32 profitAccountId,
                                const PeriodChangeOptions& options, const PeriodChangeProgress& progress) {
    if (!period.start.isValid() || !period.end.isValid() || period.end < period.start) {
        return refused({QStringLiteral("Kuluvan tilikauden päivämäärät puuttuvat tai ovat virheelliset. "
                                       "Tarkista ne asetuksista. ") +
                        kNotChanged});
    }
    const auto step = [&](int finished, int phase) {
        if (progress) {
            progress(finished, PeriodChangeStatus(phase));
        }
    };
    const Period next = NextPeriod(period);
    PeriodChangeResult result;

    db::Transaction tx(book);

    if (QString refusal = outsideVouchersRefusal(book, period); !refusal.isEmpty()) {
        return refused({std::move(refusal)});
    }

    // 1. The profit and the balance sheet; every check before anything moves.
    step(0, 1);
    StatementEngine engine(book, period, profitAccountId);
    engine.setProgress([&](int, int) { step(0, 1); });
    engine.ClearStatementTables();
    OpeningVoucher opening;
    if (options.openingEntries) {
        const qint32 incomeModel = linkedIncomeModel(book, options.balanceModelId);
        if (incomeModel == 0) {
            return refused({QStringLiteral("Tasemallille ei ole määritelty tuloslaskelmaa, jonka perusteella "
                                           "tilikauden voitto kirjataan.")});
        }
        StatementOptions statement;
        statement.perAccount = true;
        engine.setOptions(statement);
        engine.setTurnoverNotice(options.turnoverNotice);
        const Outcome out = engine.RunBalanceSheet(options.balanceModelId, period.start, period.end, true);
        // Moving the entries on without the year's result would lose it: a refused booking stops
        // the change, unlike a statement run, and the user is told so.
        if (!out.ok) {
            return refused(out.messages);
        }
        if (out.bookingRefused) {
            return refused(QStringList(out.messages)
                           << QStringLiteral("Tilikauden voittoa ei voitu kirjata, joten avausviennit eivät "
                                             "sisältäisi tilikauden tulosta. ") +
                                  kNotChanged);
        }
        if (options.notice) {
            for (const QString& message : out.messages) {
                options.notice(message);
            }
        } else {
            result.messages = out.messages;
        }
        opening = openingFromBalanceSheet(book, options.balanceModelId);
        if (QStringList problems = checkOpening(book, period, incomeModel, opening); !problems.isEmpty()) {
            return refused(result.messages + problems);
        }
    }

    // 2. The previous period goes.
    step(1, 2);
    book.Execute(QStringLiteral("DELETE FROM viE"));
    book.Execute(QStringLiteral("DELETE FROM toE"));

    // 3. The current period becomes the previous one, keys kept so entries still find their vouchers.
    step(2, 3);
    book.Execute(QStringLiteral(
        "INSERT INTO viE (viEID, viEtlID, viEtoID, viETyyppi, viEArvo, viESelite, viEAvausvienti, "
        "viEPaatosvienti, viEAutomaatti) SELECT viID, vitlID, vitoID, viTyyppi, viArvo, viSelite, "
        "viAvausvienti, "
        "viPaatosvienti, viAutomaatti FROM vi"));
    book.Execute(QStringLiteral(
        "INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite, toEPaatostosite, "
        "toEAutomaatti) SELECT toID, toNumero, toPvm, toSelite, toAvaustosite, toPaatostosite, "
        "toAutomaatti FROM to"));

    // 4. The current period is emptied.
    step(3, 4);
    book.Execute(QStringLiteral("DELETE FROM vi"));
    book.Execute(QStringLiteral("DELETE FROM to"));

    // 5. The dates move on.
    step(4, 5);
    writeDates(book, next);

    // 6. The opening voucher.
    step(5, 6);
    if (options.openingEntries && opening.hasAccountLines) {
        result.openingVoucherId = writeOpeningVoucher(book, next.start, opening);
        result.openingEntryCount = int(opening.entries.size());
    }
    step(6, 6);

    tx.commit();
    result.ok = true;
    result.period = next;
    return result;
}

} // namespace kontava::statements
