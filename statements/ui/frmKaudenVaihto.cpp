/*
 * Runs the fiscal period change from a modal dialog. The constructor shows the current period and
 * the one NextPeriod derives from it, and lists the balance models. The change button checks the
 * choice, closes the other windows, and hands the options to ChangePeriod inside RunWindowCommand,
 * reporting each phase through the progress bar and status label. running_ is the shared guard:
 * while it is set, the buttons, the combo, the checkbox, the close box and Esc all do nothing. The
 * program-wide period and report dates are rewritten only after ChangePeriod returns ok.
 */
#include "statements/ui/frmKaudenVaihto.h"

#include "db/database.h"
#include "db/finnish_date.h"
#include "platform/widgets/twips.h"
#include "shell/dbc.h"
#include "shell/dialogs/window_command.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/field_values.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "statements/period_change.h"
#include "ui_frmKaudenVaihto.h"

#include <QApplication>
#include <QCloseEvent>

namespace kontava {

frmKaudenVaihto::frmKaudenVaihto(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmKaudenVaihto>()) {
    ui->setupUi(this);
    ui->Picture1->setPixmap(ProgramPicture().scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    const auto& s = Settings();
    const statements::Period next = statements::NextPeriod(statements::PeriodFromSettings());
    ui->lblTilikausiAlku->setText(db::ShortDateText(s.PeriodStart));
    ui->lblTilikausiLoppu->setText(db::ShortDateText(s.PeriodEnd));
    ui->lblTilikausiUusiAlku->setText(db::ShortDateText(next.start));
    ui->lblTilikausiUusiLoppu->setText(db::ShortDateText(next.end));
    FillBalanceModels();
    connect(ui->cTilikaudenvaihto, &QPushButton::clicked, this, &frmKaudenVaihto::cTilikaudenvaihto_Click);
    connect(ui->cPeru, &QPushButton::clicked, this, &frmKaudenVaihto::reject);
    // The window keeps its size; it grows only where the fonts would not fit.
    const QSize hint = minimumSizeHint();
    setFixedSize(std::max(twipsToPixels(kWidthTwips), hint.width()),
                 std::max(twipsToPixels(kHeightTwips), hint.height()));
}

frmKaudenVaihto::~frmKaudenVaihto() = default;

void frmKaudenVaihto::FillBalanceModels() {
    ui->cmbTasemalli->clear();
    // The blank item carries model id 0 and sits at index 0, so choosing it passes the click's
    // check and runs the change with balanceModelId 0.
    ui->cmbTasemalli->addItem(QStringLiteral(" "), 0);
    db::Database book = SharedDBC().AvaaDB();
    db::Recordset rs =
        book.OpenRecordset(QStringLiteral("SELECT maID, maNimi FROM ma WHERE maTyyppi = 2 ORDER BY maNimi"),
                           db::RecordsetType::ForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        // A null name or key is read as empty text or 0.
        ui->cmbTasemalli->addItem(NzString(rs.Field(1), QString()), NzLong(rs.Field(0), 0));
    }
    rs.Close();
    // No item is current after the fill, so the click refuses until the user picks one.
    ui->cmbTasemalli->setCurrentIndex(-1);
}

void frmKaudenVaihto::setRunning(bool running) {
    running_ = running;
    for (QWidget* control : std::initializer_list<QWidget*>{ui->cTilikaudenvaihto, ui->cPeru,
                                                            ui->cmbTasemalli, ui->chkTeeAvausviennit}) {
        // The buttons, the model choice and the opening-entries box are disabled together, so the
        // options cannot change during the run.
        control->setEnabled(!running);
    }
}

void frmKaudenVaihto::cTilikaudenvaihto_Click() {
    if (running_) {
        return;
    }
    if (ui->cmbTasemalli->currentIndex() < 0) {
        ShowInfo(QStringLiteral("Valitse tasemalli, jonka mukaan kirjataan avausviennit!"));
        return;
    }
    auto& s = Settings();
    const statements::Period period = statements::PeriodFromSettings();
    // Open windows would keep rows that the change deletes, or save a new voucher into the new
    // period: each closes through its own closing first, and a window that stays open stops it.
    const QWidget* settingsWindow = parentWidget() ? parentWidget()->window() : nullptr;
    const QWidget* mainWindow = nullptr;
    // The last top-level widget named frmMain counts as the main window. If none is found, only
    // this dialog and the settings window (null without a parent) are spared.
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"frmMain") {
            mainWindow = w;
        }
    }
    if (!CloseOtherWindows({this, settingsWindow, mainWindow})) {
        ShowInfo(QStringLiteral("Sulje ensin muut ikkunat. Tilikautta ei vaihdettu."));
        return;
    }

    const bool opening = ui->chkTeeAvausviennit->isChecked();
    statements::PeriodChangeOptions options;
    options.balanceModelId = ui->cmbTasemalli->currentData().toInt();
    options.openingEntries = opening;
    options.turnoverNotice = !s.SuppressTurnoverNotice;
    options.notice = [](const QString& message) { ShowInfo(message); };
    // The bar runs over the change's phases; the callback below moves it to each finished phase
    // count.
    ui->pBar->setRange(0, statements::kPeriodChangePhases);
    ui->pBar->setValue(0);
    setRunning(true);
    statements::PeriodChangeResult result;
    // stopped resets the label, bar and controls and is handed to RunWindowCommand; when ran is
    // false the click returns with no further reset here.
    const auto stopped = [this] {
        setRunning(false);
        ui->lblStatus->clear();
        ui->pBar->setValue(0);
    };
    const bool ran = RunWindowCommand(
        FailureWording::NumberAndText(
            QStringLiteral("Tilikauden vaihto ei onnistunut, kirjanpitoa ei muutettu.\n\nVirhe: ")),
        [&] {
            db::Database book = SharedDBC().AvaaDB();
            result = statements::ChangePeriod(book, period, s.ProfitAccountID, options,
                                              [this, opening, &s](int finished, const QString& status) {
                                                  // The balance sheet goes per account from phase 1
                                                  // on, and the report choice stays so afterwards; a
                                                  // change refused before it leaves the choice be.
                                                  if (opening) {
                                                      s.ReportPerAccount = true;
                                                  }
                                                  ui->lblStatus->setText(status);
                                                  ui->pBar->setValue(finished);
                                                  // processEvents repaints the label and bar during
                                                  // the change; the commands stay inert because
                                                  // running_ is set and the controls are disabled.
                                                  QCoreApplication::processEvents();
                                              });
        },
        stopped);
    if (!ran) {
        return;
    }
    setRunning(false);
    // A refused change leaves the settings untouched and the window open with its messages shown,
    // so another model or option can be tried.
    if (!result.ok) {
        ui->lblStatus->clear();
        ui->pBar->setValue(0);
        for (const QString& message : result.messages) {
            ShowInfo(message);
        }
        return;
    }
    // Besides the four period dates, the report range is set to the whole new period.
    changed_ = true;
    s.PeriodStart = result.period.start;
    s.PeriodEnd = result.period.end;
    s.PrevPeriodStart = result.period.prevStart;
    s.PrevPeriodEnd = result.period.prevEnd;
    s.ReportStartDate = result.period.start;
    s.ReportEndDate = result.period.end;
    for (const QString& message : result.messages) {
        ShowInfo(message);
    }
    // The change's own messages come before the final notice, and accept then closes the dialog as
    // committed.
    ui->pBar->setValue(statements::kPeriodChangePhases);
    ShowInfo(QStringLiteral("Tilikauden vaihto tehty."));
    accept();
}

void frmKaudenVaihto::closeEvent(QCloseEvent* event) {
    if (running_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmKaudenVaihto::reject() {
    if (!running_) {
        QDialog::reject();
    }
}

} // namespace kontava
