// Stand-in for the statement run while the statement engine is not in the tree.
#include "shell/helpers.h"
#include "statements/ui/frmNewTulosJaTase.h"
#include "ui_frmNewTulosJaTase.h"

namespace kontava {

void frmNewTulosJaTase::cTulosta_Click() {
    RunStatement();
}

void frmNewTulosJaTase::RestoreModelPanel() {
    ui->frameLasketaan->hide();
    ui->frameMalli->show();
}

void frmNewTulosJaTase::RunStatement() {
    ShowInfo(QStringLiteral("Tuloslaskelman ja taseen laskenta ei ole vielä käytettävissä."));
}

} // namespace kontava
