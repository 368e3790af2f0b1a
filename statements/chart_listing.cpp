#include "statements/chart_listing.h"

#include "db/database.h"
#include "db/finnish_date.h"
#include "db/text_cut.h"
#include "db/transaction.h"
#include "platform/report/report_control.h"
#include "shell/reports/report_preparation.h"
#include "statements/model_encoding.h"
#include "statements/model_rows.h"
#include "statements/statement_engine.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace kontava::statements {

const QString kBalanceModelNotStandard =
    QStringLiteral("Tasemalli ei ole standardi.\r\n\r\nSuoraan mallin alla pitää olla vain 'Vastaavaa' ja "
                   "'Vastattavaa' ryhmät.");

namespace {

// The report control's numbered setting around the chart print: 2 for the print, 0 for its retry.
constexpr int kChartPrintSetting = 50;

class Listing {
public:
    Listing(db::Database& book, bool showAccountNumbers)
        : book_(book), showNumbers_(showAccountNumbers), rows_(book) {}

    // A row whose parent is Null is a top row here too, as the statements and the editor tree take
    // it: the listing holds every row whose accounts the statements count.
    bool listBalance(qint32 maID) {
        const std::vector<qint32> tops = rows_.topRows(maID);
        if (tops.size() != 2) {
            return false;
        }
        // The first in order is part 1 and the second part 2, whatever their texts.
        for (int part = 1; part <= 2; ++part) {
            addRowLine(tops[part - 1], 0, part);
            listRows(tops[part - 1], 0, part);
        }
        return true;
    }

    void listIncome(qint32 maID) {
        for (qint32 top : rows_.topRows(maID)) {
            if (!rows_.at(top).equation) {
                addRowLine(top, 0, 3);
                listRows(top, 0, 3);
            }
        }
    }

private:
    const std::vector<qint32>& childrenOf(qint32 id) const { return rows_.childrenOf(id); }

    // A row's own accounts come after its sub-rows; a row with sub-rows at the level the listing
    // started from gets none.
    void listRows(qint32 mrID, int level, int part) {
        const std::vector<qint32>& children = childrenOf(mrID);
        if (children.empty()) {
            addAccountLines(mrID, level + 1, part);
            return;
        }
        for (qint32 child : children) {
            addRowLine(child, level + 1, part);
            if (!childrenOf(child).empty()) {
                listRows(child, level + 1, part);
            }
            addAccountLines(child, level + 2, part);
        }
    }

    void addRowLine(qint32 mrID, int level, int part) {
        const QString& text = rows_.at(mrID).text;
        addLine(level, text.isEmpty() ? QStringLiteral(" ") : text, part);
    }

    // In the list's order; keys that name no account (and malformed pieces) give no line.
    void addAccountLines(qint32 mrID, int level, int part) {
        for (qint32 id : ParseAccountList(rows_.at(mrID).accounts).ids) {
            addLine(level, label(id), part);
        }
    }

    QString label(qint32 tlID) {
        const auto it = labels_.find(tlID);
        if (it != labels_.end()) {
            return it->second;
        }
        return labels_[tlID] = ModelAccountLabel(book_, tlID, showNumbers_);
    }

    void addLine(int level, const QString& text, int part) {
        if (text.isEmpty()) {
            return;
        }
        book_.Execute(QStringLiteral("INSERT INTO tk (tkTyyppi, tkTeksti, tkParam) VALUES (?, ?, ?)"),
                      {level, db::cutToUnits(text, 255), part});
    }

    db::Database& book_;
    bool showNumbers_;
    ModelRows rows_;
    std::unordered_map<qint32, QString> labels_;
};

} // namespace

void ClearChartTable(db::Database& book) {
    StatementEngine(book, Period{}, 0).ClearChartListTable();
}

QStringList ListChartByModels(db::Database& book, qint32 balanceModelId, qint32 incomeModelId,
                              bool showAccountNumbers) {
    QStringList messages;
    db::Transaction tx(book);
    Listing listing(book, showAccountNumbers);
    if (!listing.listBalance(balanceModelId)) {
        messages << kBalanceModelNotStandard;
    }
    listing.listIncome(incomeModelId);
    tx.commit();
    return messages;
}

void PrintChartByModels(report::ReportControl& control, const ChartPrint& print) {
    ResetReportFormulas(control);
    control.setTemplateFile(ReportTemplateFile(QStringLiteral("tilikart.rpt")));
    control.setDestination(print.destination);
    control.setCopies(print.copies);
    ApplyReportFont(control, false);
    control.setFormula(0, ReportFormula(QStringLiteral("Seurannimi"), print.associationName));
    control.setFormula(1, ReportFormula(QStringLiteral("Otsake"), QStringLiteral("Tilikartta ajalle ") +
                                                                      db::ShortDateText(print.periodStart) +
                                                                      QStringLiteral(" - ") +
                                                                      db::ShortDateText(print.periodEnd)));
    control.setExtraSetting(kChartPrintSetting, 2);
    std::optional<report::ReportError> error = control.run();
    if (error && error->number == report::ReportErrorNumber::PrintFailed) {
        control.setExtraSetting(kChartPrintSetting, 0);
        error = control.run();
    }
    control.setExtraSetting(kChartPrintSetting, 1);
    if (error) {
        throw report::ReportException(*error);
    }
}

} // namespace kontava::statements
