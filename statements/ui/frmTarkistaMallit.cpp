/*
 * Builds the modal choice of an income model and a balance model. The check button copies both
 * combo choices into TulosMaID and TaseMaID and accepts; every other way out goes through done(),
 * which zeroes them. The constructor is also the load, so IsLoaded() stays false when no book is
 * set or filling the combos fails.
 */
#include "statements/ui/frmTarkistaMallit.h"

#include "db/errors.h"
#include "platform/widgets/twips.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_command.h"
#include "shell/settings.h"
#include "statements/ui/model_check_commands.h"
#include "ui_frmTarkistaMallit.h"

namespace kontava {

frmTarkistaMallit::frmTarkistaMallit(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmTarkistaMallit>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The size is fixed, given in twips and turned into pixels.
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    choice_ = new ModelChoice(ui->cmbTulosmalli, ui->cmbTasemalli);
    connect(ui->cTarkista, &QPushButton::clicked, this, [this] {
        TulosMaID = choice_->incomeModel();
        TaseMaID = choice_->balanceModel();
        accept();
    });
    // Esc and the close box reject too: both stay 0.
    connect(ui->cPeruuta, &QPushButton::clicked, this, [this] {
        TulosMaID = 0;
        TaseMaID = 0;
        reject();
    });

    // Load.
    LoadFormPosition(this);
    if (!BookIsSet()) {
        return;
    }
    // The fill runs inside the window command, which reports a failure with the settings wording;
    // loaded_ is set only after the fill succeeds.
    if (!RunWindowCommand(FailureWording::CheckSettings(QStringLiteral("\r\n")),
                          [this] { choice_->Fill(); })) {
        return;
    }
    loaded_ = true;
}

frmTarkistaMallit::~frmTarkistaMallit() = default;

void frmTarkistaMallit::done(int result) {
    // Esc, the close box and Peruuta all arrive here as a rejection, so none of them can leave a
    // chosen ID behind.
    if (result != QDialog::Accepted) {
        TulosMaID = 0;
        TaseMaID = 0;
    }
    StoreFormPosition(this);
    QDialog::done(result);
}

} // namespace kontava
