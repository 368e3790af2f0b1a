/*
 * Adds one account to the tl table through a modal dialog that opens its own connection to the
 * book. The constructor builds the fixed-size form, opens the book named by DatabasePath, and
 * marks the dialog loaded only when that open completes; otherwise it sets Cancelled and stores
 * the position. cLisaa_Click checks the number, looks for a duplicate, checks the name, inserts
 * the row, then copies the new key and the typed values into the public fields before accepting.
 * reject and done keep Cancelled and the stored form position in step with however the dialog
 * closes.
 */
#include "accounts/ui/frmLisaaTili.h"

#include "accounts/ui/window_support.h"
#include "db/errors.h"
#include "platform/prompts/prompts.h"
#include "platform/widgets/twips.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_command.h"
#include "shell/messages.h"
#include "shell/settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace kontava {

frmLisaaTili::frmLisaaTili(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLisaaTili"));
    setWindowTitle(QStringLiteral("Lisää tili"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* label1 = new QLabel(QStringLiteral("Numero:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    PlaceTwips(label1, 120, 180, 900, 285);
    tTilinumero_ = new QLineEdit(this);
    tTilinumero_->setObjectName(QStringLiteral("tTilinumero"));
    tTilinumero_->setMaxLength(4);
    PlaceTwips(tTilinumero_, 1080, 120, 1095, 345);

    auto* label2 = new QLabel(QStringLiteral("Nimi:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    PlaceTwips(label2, 120, 660, 900, 285);
    tNimi_ = new QLineEdit(this);
    tNimi_->setObjectName(QStringLiteral("tNimi"));
    tNimi_->setMaxLength(50);
    PlaceTwips(tNimi_, 1080, 600, 3855, 345);

    auto* label3 = new QLabel(QStringLiteral("Kuvaus:"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    PlaceTwips(label3, 120, 1140, 900, 285);
    tKuvaus_ = new QPlainTextEdit(this);
    tKuvaus_->setObjectName(QStringLiteral("tKuvaus"));
    tKuvaus_->setTabChangesFocus(true);
    PlaceTwips(tKuvaus_, 1080, 1080, 3855, 1095);
    new PlainTextLimit(tKuvaus_, 255); // as the column holds

    auto* cLisaa = new QPushButton(QStringLiteral("Lisää"), this);
    cLisaa->setObjectName(QStringLiteral("cLisaa"));
    cLisaa->setAutoDefault(false);
    PlaceTwips(cLisaa, 5160, 120, 1215, 375);
    auto* cPeruuta = new QPushButton(QStringLiteral("Peruuta"), this);
    cPeruuta->setObjectName(QStringLiteral("cPeruuta"));
    cPeruuta->setAutoDefault(false);
    PlaceTwips(cPeruuta, 5160, 600, 1215, 375);
    connect(cLisaa, &QPushButton::clicked, this, [this] { cLisaa_Click(); });
    connect(cPeruuta, &QPushButton::clicked, this, &frmLisaaTili::reject);
    setTabOrder(tTilinumero_, tNimi_);
    setTabOrder(tNimi_, tKuvaus_);
    setTabOrder(tKuvaus_, cLisaa);
    setTabOrder(cLisaa, cPeruuta);
    setFixedSize(twipsToPixels(6480), twipsToPixels(2370));

    // Load.
    Cancelled = false;
    LoadFormPosition(this);
    const QString& path = Settings().DatabasePath;
    // An empty path or the word "unknown" both count as having no book configured.
    if (path.isEmpty() || path == QLatin1String("unknown")) {
        ShowInfo(QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!"));
    } else {
        // loaded_ is set only after OpenDatabase returns inside the command, so an open that does
        // not complete leaves it false and the check below unloads the dialog.
        RunWindowCommand(FailureWording::CheckSettings(), [this, &path] {
            database_ = db::Engine::OpenDatabase(path);
            loaded_ = true;
        });
    }
    if (!loaded_) {
        // Unloaded during its load: the caller must add nothing.
        Cancelled = true;
        StoreFormPosition(this);
        return;
    }
    tTilinumero_->clear();
    tNimi_->clear();
    tKuvaus_->clear();
}

frmLisaaTili::~frmLisaaTili() {
    database_.Close();
}

// A dialog that failed its load is never shown, so the caller finds Cancelled already true.
void frmLisaaTili::ShowModal() {
    if (loaded_) {
        exec();
    }
}

// Esc, the close box and Peruuta all end here, marking the dialog cancelled before it closes.
void frmLisaaTili::reject() {
    Cancelled = true;
    QDialog::reject();
}

// Both accept and reject pass through done, so the position is stored however the dialog closes.
void frmLisaaTili::done(int result) {
    StoreFormPosition(this);
    QDialog::done(result);
}

void frmLisaaTili::cLisaa_Click() {
    Cancelled = false;
    const QString numberText = tTilinumero_->text();
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    const int number = numberText.toInt();
    // The pattern demands exactly four digits, and the range refuses a leading zero: "0999"
    // matches the pattern, but toInt gives 999, which is below 1000, so it is refused; "1000"
    // passes both checks.
    if (!fourDigits.match(numberText).hasMatch() || number < 1000 || number > 9999) {
        ShowInfo(QStringLiteral("Tilinumeron tulee olla neljä numeroa pitkä."));
        tTilinumero_->setFocus(Qt::OtherFocusReason);
        return;
    }
    bool stored = false;
    RunWindowCommand(FailureWording::Lead(QStringLiteral("Tapahtui virhe: "), MessageIcon::None), [&] {
        db::Recordset count =
            database_.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS Lkm FROM tl WHERE tlNumero = ?"),
                                    db::RecordsetType::Snapshot, {number});
        // An empty result counts as no account with that number.
        const qint64 taken = count.Eof() ? 0 : count.Field(QStringLiteral("Lkm")).toInt64();
        count.Close();
        if (taken != 0) {
            ShowInfo(QStringLiteral("Tilinumerolla ") + numberText + QStringLiteral(" löytyy jo tili."));
            tTilinumero_->setFocus(Qt::OtherFocusReason);
            // Returning from the command leaves stored false, so the dialog stays open with focus
            // on the number.
            return;
        }
        if (tNimi_->text().isEmpty()) {
            ShowInfo(QStringLiteral("Tilillä tulee olla nimi."));
            tNimi_->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (tKuvaus_->toPlainText().isEmpty()) {
            // An empty description is stored as one blank, and NewtlKuvaus later reads that blank
            // back.
            tKuvaus_->setPlainText(QStringLiteral(" "));
        }
        db::Recordset rs = database_.OpenRecordset(QStringLiteral("SELECT * FROM tl WHERE tlID = 0"),
                                                   db::RecordsetType::Dynaset);
        rs.AddNew();
        // The key is read right after AddNew, before Update, and becomes NewtlID only once Update
        // and Close have returned inside the command.
        const qint32 key = rs.Field(QStringLiteral("tlID")).toLong();
        rs.SetField(QStringLiteral("tlNimi"), tNimi_->text());
        rs.SetField(QStringLiteral("tlKuvaus"), tKuvaus_->toPlainText());
        rs.SetField(QStringLiteral("tlNumero"), number);
        rs.Update();
        rs.Close();
        NewtlID = key;
        stored = true;
    });
    // Every validation stop and every failure inside the command ends here without accepting, so
    // the public New fields stay as they were.
    if (!stored) {
        return;
    }
    NewtlNumero = numberText;
    NewtlNimi = tNimi_->text();
    NewtlKuvaus = tKuvaus_->toPlainText();
    accept();
}

} // namespace kontava
