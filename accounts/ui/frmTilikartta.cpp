/*
 * Asks which income statement model and which balance sheet model a chart-of-accounts print should
 * use, and hands the choice back through the shared settings. The load sets DatesCancelled and
 * ChartModelsFound to true, then fills both combos from the ma table. Any failure, or a model type
 * with no rows, leaves the dialog unloaded, so ShowModal never shows it. Seuraava clears
 * DatesCancelled and writes both chosen model IDs; Peru sets DatesCancelled, and any other way of
 * closing leaves it true as the load set it.
 */
#include "accounts/ui/frmTilikartta.h"

#include "accounts/ui/window_support.h"
#include "db/database.h"
#include "platform/widgets/twips.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_command.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/field_values.h"
#include "shell/messages.h"
#include "shell/settings.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace kontava {

frmTilikartta::frmTilikartta(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTilikartta"));
    setWindowTitle(QStringLiteral("Tilikartan tulostus"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* label1 = new QLabel(QStringLiteral("Tuloslaskelma:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    PlaceTwips(label1, 120, 180, 1400, 285);
    cmbTuloslaskelma_ = new QComboBox(this);
    cmbTuloslaskelma_->setObjectName(QStringLiteral("cmbTuloslaskelma"));
    PlaceTwips(cmbTuloslaskelma_, 1560, 120, 2475, 315);
    auto* label2 = new QLabel(QStringLiteral("Tase:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    PlaceTwips(label2, 120, 600, 1400, 285);
    cmbTase_ = new QComboBox(this);
    cmbTase_->setObjectName(QStringLiteral("cmbTase"));
    PlaceTwips(cmbTase_, 1560, 540, 2475, 315);

    auto* cSeuraava = new QPushButton(QStringLiteral("Seuraava -->"), this);
    cSeuraava->setObjectName(QStringLiteral("cSeuraava"));
    cSeuraava->setDefault(true);
    PlaceTwips(cSeuraava, 1560, 1020, 1215, 375);
    auto* cPeru = new QPushButton(QStringLiteral("Peru"), this);
    cPeru->setObjectName(QStringLiteral("cPeru"));
    cPeru->setAutoDefault(false);
    PlaceTwips(cPeru, 2820, 1020, 1215, 375);
    connect(cSeuraava, &QPushButton::clicked, this, [this] { cSeuraava_Click(); });
    // Esc and the close box leave DatesCancelled as the load set it.
    connect(cPeru, &QPushButton::clicked, this, [this] {
        Settings().DatesCancelled = true;
        reject();
    });
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));

    // Load.
    SettingsState& s = Settings();
    // Set before any early return, so every failed load and every close without Seuraava reports
    // the dates as cancelled. ChartModelsFound is reset here because FillModelCombos can only
    // clear it.
    s.DatesCancelled = true;
    s.ChartModelsFound = true;
    LoadFormPosition(this);
    const QString& path = s.DatabasePath;
    if (path.isEmpty() || path == QLatin1String("unknown")) {
        ShowInfo(QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!"));
        StoreFormPosition(this);
        return;
    }
    if (!RunWindowCommand(FailureWording::CheckSettings(), [this, &path] { FillModelCombos(path); })) {
        StoreFormPosition(this);
        return;
    }
    // The query sorts by type and then by name, so each combo starts on the first model of its
    // type by name.
    for (QComboBox* combo : {cmbTuloslaskelma_, cmbTase_}) {
        if (combo->count() > 0) {
            combo->setCurrentIndex(0);
        }
    }
    if (!s.ChartModelsFound) {
        ShowInfo(QStringLiteral("Tee ensin tuloslaskelman ja taseen mallit!"));
        StoreFormPosition(this);
        return;
    }
    loaded_ = true;
}

// The dialog lives only for this call; an unloaded one has already told the user why and is
// discarded without being shown.
void frmTilikartta::ShowModal(QWidget* parent) {
    frmTilikartta dialog(parent);
    if (dialog.IsLoaded()) {
        dialog.exec();
    }
}

void frmTilikartta::done(int result) {
    StoreFormPosition(this);
    QDialog::done(result);
}

void frmTilikartta::FillModelCombos(const QString& path) {
    db::Database database = db::Engine::OpenDatabase(path);
    db::Recordset rs = database.OpenRecordset(
        QStringLiteral("SELECT maID, maNimi, maTyyppi FROM ma ORDER BY maTyyppi, maNimi"),
        db::RecordsetType::Snapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        // Type 1 rows go to the income combo and type 2 rows to the balance combo; a null type
        // reads as 0 and, like any other type, is skipped. Each item carries its maID as data.
        const qint32 type = NzLong(rs.Field(2), 0);
        QComboBox* combo = type == 1 ? cmbTuloslaskelma_ : type == 2 ? cmbTase_ : nullptr;
        if (combo) {
            combo->addItem(NzString(rs.Field(1), QString()), NzLong(rs.Field(0), 0));
        }
    }
    rs.Close();
    database.Close();
    // Both lists need at least one model: with three income models and no balance model, the flag
    // drops and the load stops.
    if (cmbTuloslaskelma_->count() == 0 || cmbTase_->count() == 0) {
        Settings().ChartModelsFound = false;
    }
}

void frmTilikartta::cSeuraava_Click() {
    SettingsState& s = Settings();
    s.DatesCancelled = false;
    const auto chosen = [](QComboBox* combo) {
        // No selection yields model ID 0.
        return combo->currentIndex() < 0 ? 0 : combo->currentData(kItemDataRole).toInt();
    };
    s.ChartIncomeModelID = chosen(cmbTuloslaskelma_);
    s.ChartBalanceModelID = chosen(cmbTase_);
    accept();
}

} // namespace kontava
