/*
 * Builds and runs the modal print-options dialog that a report road opens after its date dialog.
 * "Tulosta" writes the chosen destination index and copy count to Settings() and clears
 * PrintCancelled. Every other way out goes through reject, which sets that flag. Both routes end
 * in done, which stores the window position. "Vaihda tulostin" changes the printer on the main
 * report control at once, so that change stays even when the dialog is then cancelled.
 */
#include "shell/reportdialogs/frmTulostus.h"

#include "platform/prompts/prompts.h"
#include "platform/report/report_control.h"
#include "platform/widgets/twips.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/report_access.h"
#include "shell/reports/report_preparation.h"
#include "shell/settings.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kontava {

namespace {

QPushButton* addButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

frmTulostus::frmTulostus(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTulostus"));
    setWindowTitle(Settings().AppTitle + QStringLiteral(" - Tulostusasetukset"));

    auto* label1 = new QLabel(QStringLiteral("Tulosta:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    cmbTulostusLaite_ = new QComboBox(this);
    cmbTulostusLaite_->setObjectName(QStringLiteral("cmbTulostusLaite"));
    // The row index is what cTulosta stores as PrintDestination, so the order matters: 0 is the
    // window and 1 the printer. Every opening starts at 0.
    cmbTulostusLaite_->addItem(QStringLiteral("Ikkuna"));
    cmbTulostusLaite_->addItem(QStringLiteral("Tulostin"));
    cmbTulostusLaite_->setCurrentIndex(0);
    label1->setBuddy(cmbTulostusLaite_);

    auto* label2 = new QLabel(QStringLiteral("Kopioita:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    // The field opens with the copy count last stored, whatever destination that count was for.
    tKopioita_ = new QLineEdit(QString::number(Settings().PrintCopies), this);
    tKopioita_->setObjectName(QStringLiteral("tKopioita"));
    SelectAllOnFocus(tKopioita_);
    label2->setBuddy(tKopioita_);

    auto* cTulostin = addButton(this, "cTulostin", QStringLiteral("&Vaihda tulostin"));
    auto* cTulosta = addButton(this, "cTulosta", QStringLiteral("Tulosta"));
    auto* cPeruTulostus = addButton(this, "cPeruTulostus", QStringLiteral("Peruuta"));
    // Enter, also in the copies field, presses "Tulosta".
    cTulosta->setDefault(true);

    auto* fields = new QGridLayout;
    fields->addWidget(label1, 0, 0);
    fields->addWidget(cmbTulostusLaite_, 0, 1);
    fields->addWidget(label2, 1, 0);
    fields->addWidget(tKopioita_, 1, 1);
    fields->addWidget(cTulostin, 0, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cTulosta);
    buttons->addWidget(cPeruTulostus);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(cTulosta, &QPushButton::clicked, this, &frmTulostus::cTulosta_Click);
    connect(cPeruTulostus, &QPushButton::clicked, this, &frmTulostus::reject);
    connect(cTulostin, &QPushButton::clicked, this, &frmTulostus::cTulostin_Click);

    LoadFormPosition(this);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
}

void frmTulostus::ShowModal(QWidget* parent) {
    // The parent may go while the dialog runs; the pointer then forgets the dialog with it.
    QPointer<frmTulostus> dialog = new frmTulostus(parent ? parent : QApplication::activeWindow());
    dialog->exec();
    // When the parent was destroyed during exec, data() is null and this delete does nothing.
    delete dialog.data();
}

void frmTulostus::cTulosta_Click() {
    auto& s = Settings();
    // The destination is written before the copies are checked, so it is already stored when the
    // dialog stays open on a refused count.
    s.PrintDestination = static_cast<int16_t>(cmbTulostusLaite_->currentIndex());
    s.PrintCancelled = false;
    // A valid count is stored as it is. An invalid one is questioned only when printing on paper,
    // and the window silently gets 1. For example, "abc" for the printer answered No puts focus
    // back on the field and leaves the dialog open; answered Yes, it prints one copy.
    if (const auto copies = ParseCopies(tKopioita_->text())) {
        s.PrintCopies = *copies;
    } else if (s.PrintDestination == 1) {
        if (!prompts().askYesNo(
                QStringLiteral("Antamasi kopiomäärä on virheellinen. Haluatko tulostaa yhden kopion?"))) {
            // No accept here, so the dialog stays open with PrintCancelled still false; a later
            // cancel sets the flag again through reject.
            tKopioita_->setFocus(Qt::OtherFocusReason);
            return;
        }
        s.PrintCopies = 1;
    } else {
        s.PrintCopies = 1;
    }
    accept();
}

// Offers the control's current printer as the starting choice. A cancelled choice leaves the
// control as it was. Otherwise the name, driver, port and output file go straight onto the shared
// main report control.
void frmTulostus::cTulostin_Click() {
    auto& control = MainReportControl();
    const auto& current = control.printer();
    const auto chosen = prompts().choosePrinter(
        PrinterChoice{current.name, current.driver, current.port, current.outputFile});
    if (!chosen) {
        return;
    }
    control.setPrinterName(chosen->name);
    control.setPrinterDriver(chosen->driver);
    control.setPrinterPort(chosen->port);
    control.setPrinterOutputFile(chosen->outputFile);
}

// The flag is set before the base reject, which closes the dialog through done.
void frmTulostus::reject() {
    Settings().PrintCancelled = true;
    QDialog::reject();
}

// accept and reject both end here, so the position is stored however the dialog closes.
void frmTulostus::done(int result) {
    StoreFormPosition(this);
    QDialog::done(result);
}

} // namespace kontava
