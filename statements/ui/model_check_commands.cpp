/*
 * Implements the statement windows' model-check and chart-listing commands and ModelChoice, the
 * pair of model lists the check windows share. The check command runs the choice dialog, opens the
 * book, passes both chosen ids to statements::CheckModels and shows each finding in its own box
 * before a closing note. The chart command empties the chart table, runs the chart dialog, then
 * lists and prints the chart by the models that SettingsState names. ModelChoice fills two combos
 * from table ma and keeps its own picked index for each, apart from the combo's current index, so
 * typed text never chooses a model.
 */
#include "statements/ui/model_check_commands.h"

#include "accounts/ui/frmTilikartta.h"
#include "db/database.h"
#include "platform/prompts/prompts.h"
#include "platform/report/report_control.h"
#include "platform/report/report_error.h"
#include "shell/dbc.h"
#include "shell/dialogs/window_command.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/field_values.h"
#include "shell/messages.h"
#include "shell/report_access.h"
#include "shell/reportdialogs/frmTulostus.h"
#include "shell/reports/report_preparation.h"
#include "shell/settings.h"
#include "statements/chart_listing.h"
#include "statements/ui/frmTarkistaMallit.h"
#include "statements/ui/frmTarkistusVirheet.h"

#include <QComboBox>
#include <QLineEdit>

namespace kontava {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// The report control's setting that the chart command leaves at 1.
constexpr int kChartPrintSetting = 50;
} // namespace

QString FindingBoxText(const cMalliVirhe& finding) {
    return finding.VirheTeksti + kCrLf + kCrLf + QStringLiteral("Kohdassa:") + kCrLf +
           finding.HierarkiaTeksti;
}

QString FindingLine(const cMalliVirhe& finding) {
    QString place = finding.HierarkiaTeksti;
    // The place arrives with CRLF breaks; they become " / " so that one finding fits one list
    // line, e.g. "A\r\nB" gives "A / B".
    place.replace(kCrLf, QStringLiteral(" / "));
    return finding.VirheTeksti + QStringLiteral(" -- Tarkista: ") + place;
}

ChosenModels ChooseModelsToCheck(QWidget* parent) {
    frmTarkistaMallit dialog(parent);
    if (dialog.IsLoaded()) {
        dialog.exec();
    }
    return {dialog.TulosMaID, dialog.TaseMaID};
}

void ShowFindings(const MalliVirheet& findings) {
    for (const cMalliVirhe& finding : findings) {
        prompts().plain(FindingBoxText(finding));
    }
    ShowInfo(findings.empty() ? QStringLiteral("Tarkistus suoritettu virheettömästi.")
                              : QStringLiteral("Tarkistus suoritettu."));
}

void mTarkistaTilikartta_Click(QWidget* parent) {
    const ChosenModels chosen = ChooseModelsToCheck(parent);
    // With neither model chosen, no database is opened and no closing note is shown.
    if (!chosen.any()) {
        return;
    }
    db::Database book = SharedDBC().AvaaDB();
    ShowFindings(statements::CheckModels(book, chosen.income, chosen.balance));
}

void mAvaaTarkistusikkuna_Click(QWidget*) {
    frmTarkistusVirheet::Open();
}

void mTulTililuettelo_Click(QWidget* parent) {
    report::ReportControl& control = MainReportControl();
    db::Database book = SharedDBC().AvaaDB();
    // The table is emptied and the report road started before the dialog runs, so even a dialog
    // that fails to load has cleared it.
    statements::ClearChartTable(book);
    StartReportRoad();
    {
        // The dialog lives only in this block, so everything read after it comes from
        // SettingsState, not from the dialog.
        frmTilikartta dialog(parent);
        if (!dialog.IsLoaded()) {
            control.setExtraSetting(kChartPrintSetting, 1);
            return;
        }
        dialog.exec();
    }
    SettingsState& s = Settings();
    // This return leaves setting 50 as it is; the other paths reset it to 1.
    if (s.DatesCancelled) {
        return;
    }
    if (s.ChartModelsFound) {
        book = SharedDBC().AvaaDB();
        for (const QString& message : statements::ListChartByModels(
                 book, s.ChartBalanceModelID, s.ChartIncomeModelID, s.ShowAccountNumbers)) {
            ShowInfo(message);
        }
        frmTulostus::ShowModal(parent);
        if (!s.PrintCancelled) {
            // The print runs inside RunWindowCommand with the accounts' failure wording.
            RunWindowCommand(FailureWording::Accounts(), [&] {
                statements::PrintChartByModels(control, {s.AssociationName, s.PeriodStart, s.PeriodEnd,
                                                         s.PrintDestination, s.PrintCopies});
            });
        }
    }
    control.setExtraSetting(kChartPrintSetting, 1);
}

// The income combo is the QObject parent, so the choice is deleted together with that combo.
ModelChoice::ModelChoice(QComboBox* income, QComboBox* balance)
    : QObject(income), income_(income), balance_(balance) {
    for (auto [combo, index] : {std::pair{income_, &incomeIndex_}, std::pair{balance_, &balanceIndex_}}) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Only a pick from the list stores an index; any edit of the text sets it back to -1, so a
        // typed name that matches a model still chooses nothing.
        connect(combo, &QComboBox::activated, this, [index](int i) { *index = i; });
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [index] { *index = -1; });
    }
}

void ModelChoice::Fill() {
    income_->clear();
    balance_->clear();
    db::Database book = SharedDBC().AvaaDB();
    db::Recordset rs = book.OpenRecordset(
        QStringLiteral("SELECT maID, maNimi, maTyyppi FROM ma ORDER BY maNimi"), db::RecordsetType::Snapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const db::Value type = rs.Field(2);
        if (type.isNull()) {
            continue;
        }
        const qint32 t = NzLong(type, 0);
        // Rows whose maTyyppi is null or anything other than 1 or 2 go into neither list.
        QComboBox* combo = t == 1 ? income_ : t == 2 ? balance_ : nullptr;
        if (combo) {
            combo->addItem(NzString(rs.Field(1), QString()), NzLong(rs.Field(0), 0));
        }
    }
    rs.Close();
    for (auto [combo, index] : {std::pair{income_, &incomeIndex_}, std::pair{balance_, &balanceIndex_}}) {
        *index = combo->count() == 1 ? 0 : -1;
        combo->setCurrentIndex(*index);
    }
}

qint32 ModelChoice::chosen(const QComboBox* combo, int index) {
    // The index -1, or one beyond a list that has since changed, yields 0, the "not chosen" id.
    if (index < 0 || index >= combo->count()) {
        return 0;
    }
    return combo->itemData(index, kItemDataRole).toInt();
}

} // namespace kontava
