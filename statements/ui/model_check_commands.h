#pragma once
// The statement windows' model-check and chart commands, and what the two model-check windows
// share: their two model lists.
//  - mTarkistaTilikartta_Click: the choice dialog, CheckModels, one box per finding, the closing note;
//  - mAvaaTarkistusikkuna_Click: the model-check window, modeless;
//  - mTulTililuettelo_Click: the chart of accounts listed by model, printed through "tilikart.rpt".

#include "statements/model_checks.h"

#include <QObject>
#include <QString>

class QComboBox;
class QWidget;

namespace kontava {

void mTarkistaTilikartta_Click(QWidget* parent);
// The two halves of the model-check command that both statement windows share.
struct ChosenModels {
    qint32 income = 0; // 0 = not chosen
    qint32 balance = 0;
    bool any() const { return income != 0 || balance != 0; }
};
// The choice dialog (frmTarkistaMallit); nothing chosen when it is cancelled or does not load.
ChosenModels ChooseModelsToCheck(QWidget* parent);
// One box per finding, then the closing note.
void ShowFindings(const MalliVirheet& findings);
void mAvaaTarkistusikkuna_Click(QWidget* parent);
void mTulTililuettelo_Click(QWidget* parent);

// The box of one finding: the message, an empty line, "Kohdassa:" and the place.
QString FindingBoxText(const cMalliVirhe& finding);
// The list line of one finding: the message, " -- Tarkista: " and the place on one line.
QString FindingLine(const cMalliVirhe& finding);

// The two model lists of the check windows: the income-statement models (maTyyppi 1) and the
// balance-sheet models (2) by name, item data maID; a list of exactly one model has it chosen.
// Only an item picked from the list (or by code) counts as chosen: typed text chooses nothing.
class ModelChoice final : public QObject {
    Q_OBJECT

public:
    ModelChoice(QComboBox* income, QComboBox* balance);
    // Throws db::DbError.
    void Fill();
    qint32 incomeModel() const { return chosen(income_, incomeIndex_); }
    qint32 balanceModel() const { return chosen(balance_, balanceIndex_); }

private:
    static qint32 chosen(const QComboBox* combo, int index);
    QComboBox* income_;
    QComboBox* balance_;
    int incomeIndex_ = -1;
    int balanceIndex_ = -1;
};

} // namespace kontava
