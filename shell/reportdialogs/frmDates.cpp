/*
 * A date-range dialog for reports in three variants. ReportDatesDialog builds the two date fields,
 * an empty options layout and the buttons. Each variant adds its options and then calls Load to
 * fill the fields from Settings. Leaving a field checks its date; "Seuraava" writes the dates and
 * the variant's options into Settings. Every way of closing stores the window position through
 * done.
 */
#include "shell/reportdialogs/frmDates.h"

#include "db/finnish_date.h"
#include "platform/widgets/twips.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/messages.h"
#include "shell/period_dates.h"
#include "shell/reports/report_preparation.h"
#include "shell/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kontava {

namespace {

// The dialog is deleted after exec through a guarded pointer. If the parent has already destroyed
// it, the pointer is null and nothing is deleted.
template <class Dialog> void showModal(QWidget* parent) {
    // The parent may go while the dialog runs; the pointer then forgets the dialog with it.
    QPointer<Dialog> dialog = new Dialog(parent ? parent : QApplication::activeWindow());
    dialog->exec();
    delete dialog.data();
}

QLineEdit* addDateField(QWidget* parent, QGridLayout* grid, int row, const char* name,
                        const QString& caption) {
    auto* label = new QLabel(caption, parent);
    // Row 0 is named Label1, and any other row Label2.
    label->setObjectName(row == 0 ? QStringLiteral("Label1") : QStringLiteral("Label2"));
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    label->setBuddy(field);
    SelectAllOnFocus(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    return field;
}

QCheckBox* addCheckBox(QWidget* parent, QVBoxLayout* layout, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    layout->addWidget(box);
    return box;
}

// Focus that leaves a field for another control of the dialog; not the dialog losing the focus to
// a message box or another window.
bool leavesForAnotherControl(const QFocusEvent& event) {
    // Window activation, popups and the menu bar are not leaving a field; only these three reasons
    // are excluded.
    const Qt::FocusReason reason = event.reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

} // namespace

ReportDatesDialog::ReportDatesDialog(const QString& formName, bool cancelledAtLoad, int widthTwips,
                                     int heightTwips, QWidget* parent)
    : QDialog(parent), cancelledAtLoad_(cancelledAtLoad) {
    setObjectName(formName);

    auto* dates = new QGridLayout;
    tAlkupvm_ = addDateField(this, dates, 0, "tAlkupvm", QStringLiteral("Alkupäivä:"));
    tLoppupvm_ = addDateField(this, dates, 1, "tLoppupvm", QStringLiteral("Loppupäivä:"));
    // The dialog filters the fields' events to catch FocusOut.
    tAlkupvm_->installEventFilter(this);
    tLoppupvm_->installEventFilter(this);

    options_ = new QVBoxLayout;

    auto* cSeuraava = new QPushButton(QStringLiteral("Seuraava -->"), this);
    cSeuraava->setObjectName(QStringLiteral("cSeuraava"));
    // As the default button, "Seuraava" responds to Enter.
    cSeuraava->setDefault(true);
    auto* cPeru = new QPushButton(QStringLiteral("Peru"), this);
    cPeru->setObjectName(QStringLiteral("cPeru"));
    // A click on "Peru" does not take the focus, so cancelling never first checks a half-typed
    // date and shows its notice.
    cPeru->setFocusPolicy(Qt::TabFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cSeuraava);
    buttons->addWidget(cPeru);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addLayout(options_);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(cSeuraava, &QPushButton::clicked, this, &ReportDatesDialog::cSeuraava_Click);
    connect(cPeru, &QPushButton::clicked, this, &ReportDatesDialog::reject);

    // The size is fixed, from the given twips.
    setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
}

void ReportDatesDialog::Load() {
    auto& s = Settings();
    // DatesCancelled starts as true for the variants cancelled at load and false for frmDates;
    // with true, the out-of-period notice never shows.
    s.DatesCancelled = cancelledAtLoad_;
    setWindowTitle(s.AppTitle + QStringLiteral(" - Päivämäärät"));
    LoadFormPosition(this);
    tAlkupvm_->setText(db::ShortDateText(s.ReportStartDate));
    tLoppupvm_->setText(db::ShortDateText(s.ReportEndDate));
}

bool ReportDatesDialog::eventFilter(QObject* watched, QEvent* event) {
    // Checks only while the dialog is visible and the focus is not being taken back.
    if (event->type() == QEvent::FocusOut && (watched == tAlkupvm_ || watched == tLoppupvm_) && isVisible() &&
        !returningFocus_ && leavesForAnotherControl(*static_cast<QFocusEvent*>(event))) {
        dateFieldLeft(static_cast<QLineEdit*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

void ReportDatesDialog::dateFieldLeft(QLineEdit* field) {
    const bool start = field == tAlkupvm_;
    const auto typed = db::ReadDate(field->text());
    // An unreadable date gets a beep and a notice; the text stays as typed and the focus goes on.
    if (!typed) {
        BeepIfEnabled();
        ShowInfo(start ? QStringLiteral("Anna alkupäivämäärä päivämäärämuodossa!")
                       : QStringLiteral("Anna loppupäivämäärä päivämäärämuodossa!"));
        return;
    }
    const auto& s = Settings();
    const QDate moved = DateIntoPeriod(*typed);
    // A date that fits the period after moving is written back in short form.
    if (s.PeriodStart <= moved && moved <= s.PeriodEnd) {
        field->setText(db::ShortDateText(moved));
        return;
    }
    // Otherwise the typed date is shown in short form and the focus is pulled back to the field.
    field->setText(db::ShortDateText(*typed));
    if (!s.DatesCancelled) {
        ShowInfo((start ? QStringLiteral("Alkupäivämäärä ei kuulu tilikauteen: ")
                        : QStringLiteral("Loppupäivämäärä ei kuulu tilikauteen: ")) +
                 db::ShortDateText(s.PeriodStart) + u'-' + db::ShortDateText(s.PeriodEnd));
    }
    // The focus is still on its way to the next control; it comes back once it has arrived.
    // Taking it back is no leaving of that control, or two dates outside the period would bounce
    // the focus between them for ever.
    QTimer::singleShot(0, field, [this, field] {
        returningFocus_ = true;
        field->setFocus(Qt::OtherFocusReason);
        returningFocus_ = false;
    });
}

void ReportDatesDialog::cSeuraava_Click() {
    auto& s = Settings();
    s.DatesCancelled = false;
    // No further check: a range outside the period or an end before the start goes on as chosen.
    s.ReportStartDate = db::ReadDate(tAlkupvm_->text()).value_or(s.PeriodStart);
    s.ReportEndDate = db::ReadDate(tLoppupvm_->text()).value_or(s.PeriodEnd);
    // The variant's options are written to Settings before accepting.
    storeOptions();
    accept();
}

void ReportDatesDialog::closeEvent(QCloseEvent* event) {
    if (cancelledAtLoad_) {
        QDialog::closeEvent(event);
        return;
    }
    // For frmDates the close box finishes as Rejected without reject(), so DatesCancelled keeps
    // the false set at Load.
    event->accept();
    done(QDialog::Rejected);
}

void ReportDatesDialog::reject() {
    Settings().DatesCancelled = true;
    QDialog::reject();
}

void ReportDatesDialog::done(int result) {
    // Every close path, whether accept, reject or the close box, passes here and stores the
    // position.
    StoreFormPosition(this);
    QDialog::done(result);
}

frmDates::frmDates(QWidget* parent)
    : ReportDatesDialog(QStringLiteral("frmDates"), false, kWidthTwips, kHeightTwips, parent) {
    auto* layout = optionsLayout();
    optLaaja_ = new QRadioButton(QStringLiteral("Laaja"), this);
    optLaaja_->setObjectName(QStringLiteral("optLaaja"));
    optSuppea_ = new QRadioButton(QStringLiteral("Suppea"), this);
    optSuppea_->setObjectName(QStringLiteral("optSuppea"));
    auto* pair = new QHBoxLayout;
    pair->addWidget(optLaaja_);
    pair->addWidget(optSuppea_);
    pair->addStretch();
    layout->addLayout(pair);
    chkVainRyhmat_ = addCheckBox(this, layout, "chkVainRyhmat", QStringLiteral("Vain ryhmät, joilla arvoja"));
    chkTiliErottelu_ = addCheckBox(this, layout, "chkTiliErottelu", QStringLiteral("Erottele tileittäin"));
    chkVainTap_ = addCheckBox(this, layout, "chkVainTap", QStringLiteral("Vain tilit, joille vientejä"));

    // The design of the window, every time: the options are not remembered between reports.
    optLaaja_->setChecked(true);
    chkVainRyhmat_->setChecked(true);
    chkTiliErottelu_->setChecked(false);
    chkVainTap_->setChecked(false);
    // Disabled until per-account itemising is checked.
    chkVainTap_->setEnabled(false);
    connect(chkTiliErottelu_, &QCheckBox::clicked, this, &frmDates::chkTiliErottelu_Click);

    Load();
}

void frmDates::ShowModal(QWidget* parent) {
    showModal<frmDates>(parent);
}

void frmDates::chkTiliErottelu_Click() {
    // Accounts with entries only can be asked for only together with the per-account itemising.
    if (chkTiliErottelu_->isChecked()) {
        chkVainTap_->setEnabled(true);
    } else {
        // Unchecking the itemising also clears the dependent option, so it is never stored as true
        // without it.
        chkVainTap_->setChecked(false);
        chkVainTap_->setEnabled(false);
    }
}

void frmDates::storeOptions() {
    auto& s = Settings();
    // The Laaja/Suppea pair is stored as one flag: true for Laaja.
    s.ReportWide = optLaaja_->isChecked();
    s.ReportGroupsOnly = chkVainRyhmat_->isChecked();
    s.ReportPerAccount = chkTiliErottelu_->isChecked();
    s.ReportUsedAccountsOnly = chkVainTap_->isChecked();
}

frmDates2::frmDates2(QWidget* parent)
    : ReportDatesDialog(QStringLiteral("frmDates2"), true, kWidthTwips, kHeightTwips, parent) {
    Load();
}

void frmDates2::ShowModal(QWidget* parent) {
    showModal<frmDates2>(parent);
}

frmDates3::frmDates3(QWidget* parent)
    : ReportDatesDialog(QStringLiteral("frmDates3"), true, kWidthTwips, kHeightTwips, parent) {
    // The single option here is independent of any other box.
    chkVainTap_ =
        addCheckBox(this, optionsLayout(), "chkVainTap", QStringLiteral("Vain tilit, joissa vientejä"));
    chkVainTap_->setChecked(false);
    Load();
}

void frmDates3::ShowModal(QWidget* parent) {
    showModal<frmDates3>(parent);
}

void frmDates3::storeOptions() {
    Settings().ReportUsedAccountsOnly = chkVainTap_->isChecked();
}

} // namespace kontava
