/*
 * Runs the model checks and the balance-side fix on an income model, a balance model or both,
 * picked in two combos of a window opened through the window registry. Load restores the position,
 * marks the window loaded and fills the combos from the book. Each command reads the two choices
 * and needs at least one of them nonzero. It then opens the book inside a window command, which
 * reports a failure after its lead text, and shows the outcome.
 */
#include "statements/ui/frmTarkistusVirheet.h"

#include "db/database.h"
#include "db/errors.h"
#include "platform/prompts/prompts.h"
#include "platform/widgets/window_registry.h"
#include "shell/dbc.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_command.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "statements/model_checks.h"
#include "statements/ui/model_check_commands.h"
#include "ui_frmTarkistusVirheet.h"

#include <QCloseEvent>

namespace kontava {

frmTarkistusVirheet::frmTarkistusVirheet(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::frmTarkistusVirheet>()) {
    ui->setupUi(this);
    choice_ = new ModelChoice(ui->cmbTulosmalli, ui->cmbTasemalli);
    connect(ui->cTarkista, &QPushButton::clicked, this, [this] { cTarkista_Click(); });
    connect(ui->mKorjausSaldopuoli, &QAction::triggered, this, [this] { mKorjausSaldopuoli_Click(); });
    connect(ui->cSulje, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->mSulje, &QAction::triggered, this, &QWidget::close);
}

frmTarkistusVirheet::~frmTarkistusVirheet() = default;

void frmTarkistusVirheet::Open() {
    WindowRegistry::showLoaded(&frmTarkistusVirheet::loaded_, &frmTarkistusVirheet::Load);
}

bool frmTarkistusVirheet::Load() {
    LoadFormPosition(this);
    // loaded_ is set before the book is read, so a close that follows a failed read still stores
    // the position and resets the flag.
    loaded_ = true;
    return ReadBookOrClose(this, QStringLiteral("\r\n"), [this] { choice_->Fill(); });
}

void frmTarkistusVirheet::closeEvent(QCloseEvent* event) {
    // Only a loaded window stores its position, and the flag is reset so the next close does not
    // store it again.
    if (loaded_) {
        StoreFormPosition(this);
        loaded_ = false;
    }
    event->accept();
}

void frmTarkistusVirheet::cTarkista_Click() {
    const qint32 income = choice_->incomeModel();
    const qint32 balance = choice_->balanceModel();
    // A 0 means that model is not chosen, and one choice is enough: income 5 with balance 0 checks
    // only the income model.
    if (income == 0 && balance == 0) {
        ShowInfo(QStringLiteral("Valitse tarkistettava tulos- ja tasemalli."));
        return;
    }
    MalliVirheet findings;
    if (!RunWindowCommand(FailureWording::Lead(QStringLiteral("Mallien tarkistus epäonnistui: ")), [&] {
            db::Database book = SharedDBC().AvaaDB();
            findings = statements::CheckModels(book, income, balance);
        })) {
        return;
    }
    // The list is cleared only after the check succeeded, so a failed run leaves the earlier
    // findings on show.
    ui->lstVirheet->clear();
    if (findings.empty()) {
        ui->lstVirheet->addItem(QStringLiteral("Tarkistus suoritettu virheettömästi."));
        return;
    }
    for (const cMalliVirhe& finding : findings) {
        ui->lstVirheet->addItem(FindingLine(finding));
    }
}

void frmTarkistusVirheet::mKorjausSaldopuoli_Click() {
    if (!prompts().askYesNo(
            QStringLiteral("Tämä toiminto käy läpi tuloslaskelma ja tasemallin ja korjaa niiden "
                           "saldopuoli valinnan.\r\n\r\nHaluatko jatkaa?"),
            MessageIcon::None)) {
        return;
    }
    const qint32 income = choice_->incomeModel();
    const qint32 balance = choice_->balanceModel();
    if (income == 0 && balance == 0) {
        ShowInfo(QStringLiteral("Valitse korjattava tulos- ja / tai tasemalli."));
        return;
    }
    if (RunWindowCommand(FailureWording::Lead(QStringLiteral("Saldopuolten korjaus epäonnistui: ")), [&] {
            db::Database book = SharedDBC().AvaaDB();
            // Each chosen model is fixed in its own call, and a 0 is skipped.
            if (income != 0) {
                statements::FixBalanceSides(book, income);
            }
            if (balance != 0) {
                statements::FixBalanceSides(book, balance);
            }
        })) {
        // This is shown only when every fix in the command went through.
        ShowInfo(QStringLiteral("Korjaukset tehty."));
    }
}

} // namespace kontava
