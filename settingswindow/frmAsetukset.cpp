/*
 * The settings window. The constructor builds the menu, wires every field to markChanged, then
 * fills the font and account lists and copies Settings() into the fields. All of that happens
 * while loading_ is set, so changed_ records only the user's own edits. Fields() gathers the field
 * texts into a SettingsFields that save() hands to SaveSettings, and the outcome decides whether
 * changed_ stays set and whether the window may close. Tallenna, Sulje, VaihdaTilikausi and
 * closeEvent all end in save() or settledBeforeClosing(). eventFilter answers shortcut overrides
 * and tidies the date and backup-folder fields when the focus leaves them.
 */
#include "settingswindow/frmAsetukset.h"

#include "platform/prompts/prompts.h"
#include "platform/report/report_control.h"
#include "shell/about/frmAboutOrvanta.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_command.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/messages.h"
#include "shell/report_access.h"
#include "shell/settings.h"
#include "shell/settings_save/font_names.h"
#include "shell/windows_closer.h"
#include "statements/ui/frmKaudenVaihto.h"
#include "ui_frmAsetukset.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <algorithm>
#include <db/errors.h>

namespace kontava {

namespace {

// Case-blind order. Used with std::stable_sort, so "arial" and "Arial" compare equal and keep the
// order the list gave them.
bool textBefore(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// The item data of the chosen entry: the entry whose text the box shows; nothing for typed text
// that is no entry.
std::optional<int32_t> chosenItemData(const QComboBox* box) {
    const QString text = box->currentText();
    int index = box->currentIndex();
    // After typing, the current index can still point at an entry whose text differs from the box
    // text: the index points at "1900 Kassa" but the text is "19". That text is then searched for
    // exactly, and here none is found.
    if (index < 0 || box->itemText(index) != text) {
        index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    if (index < 0) {
        return std::nullopt;
    }
    return box->itemData(index, kItemDataRole).toInt();
}

// The first entry with this item data, else the first entry; an empty list is left alone.
void selectByItemData(QComboBox* box, int32_t value) {
    if (box->count() == 0) {
        return;
    }
    const int index = box->findData(value, kItemDataRole);
    // findData gives -1 for an id the list lacks, so a stored id that is no entry selects the
    // first entry.
    box->setCurrentIndex(index >= 0 ? index : 0);
}

// The entry with exactly this text; a text that is no entry stays in the box as typed text, so a
// setting the list lacks (a font this machine does not have) is kept, not replaced.
void selectByText(QComboBox* box, const QString& text) {
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // setEditText comes after the index change, because changing the index rewrites the box text.
    box->setCurrentIndex(index);
    if (index < 0) {
        box->setEditText(text);
    }
}

QString dateText(const QDate& date) {
    // An invalid date shows as an empty field, not as text made from it.
    return date.isValid() ? SettingDateText(date) : QString();
}

} // namespace

frmAsetukset::frmAsetukset(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::frmAsetukset>()) {
    ui->setupUi(this);
    buildMenu();
    ui->cTallenna->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ui->cPeru->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    ui->cSulje->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // The button is three widths of 'M' in the button's own font.
    ui->cTietokantavalita->setMaximumWidth(ui->cTietokantavalita->fontMetrics().horizontalAdvance(u'M') * 3);
    connectFields();

    // loading_ stays set while the code itself fills the lists and fields, so their change signals
    // do not count as edits.
    loading_ = true;
    LoadFormPosition(this);
    // Shown and repainted before the slow font and account lists fill, so the window is visible
    // while they load. The cursor object lives only for that block.
    show();
    {
        cMouseCursor cursor;
        cursor.SetCursor(this, 11);
        repaint();
        FillFonts();
        FillAccountCombos();
        LoadControls();
    }
    loading_ = false;
    // The window starts unedited, whatever the filling did.
    changed_ = false;
}

frmAsetukset::~frmAsetukset() = default;

void frmAsetukset::buildMenu() {
    auto* mTiedosto = menuBar()->addMenu(QStringLiteral("&Tiedosto"));
    mTiedosto->setObjectName(QStringLiteral("mTiedosto"));
    // Every action gets an object name, like the menu, the separator and the "Tietoja" action.
    const auto item = [this, mTiedosto](const char* name, const QString& caption) {
        auto* action = mTiedosto->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    QAction* mTallenna = item("mTallenna", QStringLiteral("T&allenna"));
    mTallenna->setShortcut(QKeySequence(Qt::Key_F3));
    QAction* mPeru = item("mPeru", QStringLiteral("&Peru"));
    mPeru->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* mVali = mTiedosto->addSeparator();
    mVali->setObjectName(QStringLiteral("mVali"));
    QAction* mSulje = item("mSulje", QStringLiteral("&Sulje"));
    auto* mTietoja = menuBar()->addAction(QStringLiteral("Tietoja"));
    mTietoja->setObjectName(QStringLiteral("mTietoja"));

    connect(mTallenna, &QAction::triggered, this, &frmAsetukset::Tallenna);
    connect(mPeru, &QAction::triggered, this, &frmAsetukset::Peru);
    connect(mSulje, &QAction::triggered, this, &frmAsetukset::Sulje);
    connect(mTietoja, &QAction::triggered, this, [] { frmAboutOrvanta::ShowModal(); });
}

void frmAsetukset::connectFields() {
    connect(ui->cTallenna, &QPushButton::clicked, this, &frmAsetukset::Tallenna);
    connect(ui->cPeru, &QPushButton::clicked, this, &frmAsetukset::Peru);
    connect(ui->cSulje, &QPushButton::clicked, this, &frmAsetukset::Sulje);
    connect(ui->cTietokantavalita, &QPushButton::clicked, this, &frmAsetukset::TietokantaValitse);
    connect(ui->cVaihdaTilikausi, &QPushButton::clicked, this, &frmAsetukset::VaihdaTilikausi);

    for (QCheckBox* check : {ui->chkMoniseuratuki, ui->chkVaakatulostus, ui->chkVanhatMallit,
                             ui->chkVanhatTositteet, ui->chkAutomaattisestiUusiTosite}) {
        connect(check, &QCheckBox::clicked, this, &frmAsetukset::markChanged);
    }
    for (QComboBox* box : {ui->cmbFonts, ui->cmbFonttiKoko, ui->cmbVoittoTaseella, ui->cmbLaskettavaTili}) {
        // What is typed stays as typed: "19" is no account and "1" no size of 10.
        box->setCompleter(nullptr);
        // The list hands its keys to its text box past that box's filters.
        box->installEventFilter(this);
        // Both signals count: picking an entry and typing into the box.
        connect(box, &QComboBox::currentIndexChanged, this, &frmAsetukset::markChanged);
        connect(box, &QComboBox::editTextChanged, this, &frmAsetukset::markChanged);
    }
    for (QLineEdit* field :
         {ui->tTietokanta, ui->tVarmistus, ui->tYhdistys, ui->tEmail, ui->tSMTP, ui->tTilikausiAlku,
          ui->tTilikausiLoppu, ui->tEdTilikausiAlku, ui->tEdTilikausiLoppu}) {
        connect(field, &QLineEdit::textChanged, this, &frmAsetukset::markChanged);
    }
    for (QLineEdit* field : {ui->tMargYla, ui->tMargAla, ui->tMargVas, ui->tMargOik}) {
        // Margin fields go through marginChanged, which checks the text before marking the window
        // changed.
        connect(field, &QLineEdit::textChanged, this, [this, field] { marginChanged(field); });
    }
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        // Only fields whose object name starts with 't' select their text on focus.
        if (field->objectName().startsWith(u't')) {
            SelectAllOnFocus(field);
        }
        // Every text box, the lists' too: Ctrl+Z is the window's "Peru".
        field->installEventFilter(this);
    }
}

void frmAsetukset::markChanged() {
    if (!loading_) {
        changed_ = true;
    }
}

bool frmAsetukset::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // Every shortcut-override event is answered here by IsWindowKey alone and goes no further.
        return IsWindowKey(event, {Qt::Key_Z});
    }
    // Only these five fields are tidied when left; other fields keep their text as typed.
    const bool leftOnItsOwn = watched == ui->tTilikausiAlku || watched == ui->tTilikausiLoppu ||
                              watched == ui->tEdTilikausiAlku || watched == ui->tEdTilikausiLoppu ||
                              watched == ui->tVarmistus;
    if (leftOnItsOwn && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box or another window taking the focus is no leaving of the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            auto* field = static_cast<QLineEdit*>(watched);
            if (field == ui->tVarmistus) {
                field->setText(WithFolderSeparator(field->text()));
            } else {
                dateFieldLeft(field);
            }
        }
    }
    // The event still goes on, so the field gets its own focus-out handling too.
    return QMainWindow::eventFilter(watched, event);
}

void frmAsetukset::dateFieldLeft(QLineEdit* field) {
    const QString text = field->text();
    // An empty date field is allowed and left alone.
    if (text.isEmpty()) {
        return;
    }
    const auto date = ReadFieldDate(text);
    if (!date) {
        BeepIfEnabled();
        ShowInfo(DateFieldMessage(field->objectName()));
        // Unreadable text is cleared after the message, so no bad date stays in the field to be
        // saved.
        field->clear();
        return;
    }
    field->setText(SettingDateText(*date));
    // Only the two start fields have an end partner. Leaving an end field gives nullptr here, so
    // nothing more is filled.
    QLineEdit* end = field == ui->tTilikausiAlku     ? ui->tTilikausiLoppu
                     : field == ui->tEdTilikausiAlku ? ui->tEdTilikausiLoppu
                                                     : nullptr;
    if (end && end->text().isEmpty()) {
        // The end is filled only when empty, so an end the user typed is never overwritten.
        end->setText(SettingDateText(PeriodEndFor(*date)));
    }
}

void frmAsetukset::marginChanged(QLineEdit* field) {
    if (!IsMarginText(field->text())) {
        BeepIfEnabled();
        ShowInfo(QString::fromUtf8(kMarginMessage));
        // Clearing the field fires textChanged again, which re-enters marginChanged with the empty
        // text.
        field->clear();
    }
    // Marked even for rejected text, since clearing it also changed the field.
    markChanged();
}

void frmAsetukset::FillFonts() {
    const FailureWording failure = FailureWording::Lead(
        QStringLiteral("Fonttien latauksessa tapahtui virhe: "), MessageIcon::Information,
        QStringLiteral("\n\nKontava vaatii toimiakseen, että tietokoneeseen on asennettuna tulostin."));
    RunWindowCommand(
        failure,
        [this] {
            const QStringList screen = ScreenFontNames();
            const QStringList printer = PrinterFontNames();
            ui->pBar1->setMinimum(0);
            ui->pBar1->setValue(0);
            // The bar runs up to the shorter of the two lists, and CommonFontNames reports each
            // position through the callback.
            ui->pBar1->setMaximum(static_cast<int>(std::min(screen.size(), printer.size())));
            QStringList names = CommonFontNames(screen, printer, [this](int position, int) {
                ui->pBar1->setValue(position);
                ui->pBar1->repaint();
            });
            std::stable_sort(names.begin(), names.end(), textBefore);
            ui->cmbFonts->addItems(names);
            ui->pBar1->setValue(0);
        },
        [this] { ui->pBar1->setValue(0); });
}

void frmAsetukset::FillAccountCombos() {
    const QString path =
        ui->tTietokanta->text().isEmpty() ? Settings().DatabasePath : ui->tTietokanta->text();
    std::vector<AccountEntry> entries;
    // The result is kept and passed to SaveSettings through Fields(). On failure the account lists
    // keep what they held.
    accountListsFilled_ = RunWindowCommand(
        FailureWording::NumberAndText(QStringLiteral("Tililuettelon lataamisessa tapahtui virhe: ")),
        [&] { entries = ReadAccountEntries(path); });
    if (!accountListsFilled_) {
        return;
    }
    // A blank entry with id 0 is added before sorting. The case-blind sort places it among the
    // other entries.
    entries.insert(entries.begin(), AccountEntry{QStringLiteral(" "), 0});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const AccountEntry& a, const AccountEntry& b) { return textBefore(a.text, b.text); });
    const bool wasLoading = loading_;
    // clear() and addItem fire currentIndexChanged. loading_ keeps them from counting as edits,
    // and its old value is restored so the constructor's loading state is not ended here.
    loading_ = true;
    for (QComboBox* box : {ui->cmbLaskettavaTili, ui->cmbVoittoTaseella}) {
        box->clear();
        for (const auto& entry : entries) {
            box->addItem(entry.text);
            box->setItemData(box->count() - 1, entry.id, kItemDataRole);
        }
    }
    loading_ = wasLoading;
}

void frmAsetukset::LoadControls() {
    const auto& s = Settings();
    const bool wasLoading = loading_;
    // The earlier value is kept and restored, because the constructor and TietokantaValitse call
    // this while already loading.
    loading_ = true;
    ui->tYhdistys->setText(s.AssociationName);
    ui->tTietokanta->setText(s.DatabasePath);
    ui->tVarmistus->setText(s.BackupFolder);
    ui->tEmail->setText(s.EmailAddress);
    ui->tSMTP->setText(s.SmtpServer);
    ui->chkMoniseuratuki->setChecked(s.MultiDbEnabled);
    ui->chkVaakatulostus->setChecked(s.LandscapeJournals);
    ui->chkVanhatMallit->setChecked(s.UseOldStatementWindow);
    ui->chkVanhatTositteet->setChecked(s.UseOldVoucherWindow);
    ui->chkAutomaattisestiUusiTosite->setChecked(s.AutoNewVoucher);
    const auto& control = MainReportControl();
    ui->tMargAla->setText(MarginFieldText(control.bottomMargin()));
    ui->tMargYla->setText(MarginFieldText(control.topMargin()));
    ui->tMargVas->setText(MarginFieldText(control.leftMargin()));
    ui->tMargOik->setText(MarginFieldText(control.rightMargin()));
    selectByItemData(ui->cmbLaskettavaTili, s.CalcAccountID);
    selectByItemData(ui->cmbVoittoTaseella, s.ProfitAccountID);
    selectByText(ui->cmbFonts, s.ReportFontName);
    selectByText(ui->cmbFonttiKoko, QString::number(s.ReportFontSize));
    ui->tTilikausiAlku->setText(dateText(s.PeriodStart));
    ui->tTilikausiLoppu->setText(dateText(s.PeriodEnd));
    ui->tEdTilikausiAlku->setText(dateText(s.PrevPeriodStart));
    ui->tEdTilikausiLoppu->setText(dateText(s.PrevPeriodEnd));
    loading_ = wasLoading;
}

SettingsFields frmAsetukset::Fields() const {
    SettingsFields f;
    f.tTietokanta = ui->tTietokanta->text();
    f.tVarmistus = ui->tVarmistus->text();
    f.tYhdistys = ui->tYhdistys->text();
    f.tEmail = ui->tEmail->text();
    f.tSMTP = ui->tSMTP->text();
    // The box text is taken rather than the chosen entry, so a typed font name or size is saved as
    // typed.
    f.cmbFonts = ui->cmbFonts->currentText();
    f.cmbFonttiKoko = ui->cmbFonttiKoko->currentText();
    f.chkMoniseuratuki = ui->chkMoniseuratuki->isChecked();
    f.chkVaakatulostus = ui->chkVaakatulostus->isChecked();
    f.chkVanhatMallit = ui->chkVanhatMallit->isChecked();
    f.chkVanhatTositteet = ui->chkVanhatTositteet->isChecked();
    f.chkAutomaattisestiUusiTosite = ui->chkAutomaattisestiUusiTosite->isChecked();
    // Account boxes give the entry's item data, or nothing when the typed text is no entry.
    f.cmbLaskettavaTili = chosenItemData(ui->cmbLaskettavaTili);
    f.cmbVoittoTaseella = chosenItemData(ui->cmbVoittoTaseella);
    f.accountListsFilled = accountListsFilled_;
    f.tTilikausiAlku = ui->tTilikausiAlku->text();
    f.tTilikausiLoppu = ui->tTilikausiLoppu->text();
    f.tEdTilikausiAlku = ui->tEdTilikausiAlku->text();
    f.tEdTilikausiLoppu = ui->tEdTilikausiLoppu->text();
    f.tMargYla = ui->tMargYla->text();
    f.tMargAla = ui->tMargAla->text();
    f.tMargVas = ui->tMargVas->text();
    f.tMargOik = ui->tMargOik->text();
    return f;
}

bool frmAsetukset::save() {
    const SaveResult result = SaveSettings(Fields());
    if (result.outcome == SaveOutcome::FieldRefused) {
        // Nothing was stored: the edits are still only in the window.
        changed_ = true;
        if (auto* field = findChild<QWidget*>(result.focusField)) {
            field->setFocus();
        }
        return false;
    }
    if (result.outcome == SaveOutcome::SettingsFileNotWritten) {
        // The fields keep what the user typed, for another try.
        changed_ = true;
        return false;
    }
    // The backup folder is reloaded from Settings() once the file is written. This happens under
    // loading_, so it is not counted as an edit.
    loading_ = true;
    ui->tVarmistus->setText(Settings().BackupFolder);
    loading_ = false;
    // The settings file was written but the book was not stored, so the window stays edited and
    // open.
    if (result.outcome == SaveOutcome::BookNotStored) {
        changed_ = true;
        return false;
    }
    changed_ = false;
    const auto& s = Settings();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Every top-level window named frmMain gets the title built from the saved association
        // name.
        if (window->objectName() == u"frmMain") {
            window->setWindowTitle(s.AppTitle + QStringLiteral(" - ") + s.AssociationName);
        }
    }
    return true;
}

void frmAsetukset::Tallenna() {
    // The window closes only after a save that fully succeeded.
    if (save()) {
        close();
    }
}

void frmAsetukset::Peru() {
    LoadControls();
    // LoadControls ran under its own loading_ guard, and changed_ is cleared because the fields
    // again hold what is stored.
    changed_ = false;
}

void frmAsetukset::TietokantaValitse() {
    const auto chosen = ChooseDatabase(ui->tTietokanta->text(), this);
    if (!chosen) {
        return;
    }
    // A snapshot of the fields before reloading, so switching to a database that changes nothing
    // leaves the window unedited.
    const SettingsFields before = Fields();
    loading_ = true;
    ui->tTietokanta->setText(*chosen);
    // FillAccountCombos reads the path just put into the field, so the account lists come from the
    // chosen database.
    FillAccountCombos();
    LoadControls();
    loading_ = false;
    if (Fields() != before) {
        changed_ = true;
    }
}

void frmAsetukset::VaihdaTilikausi() {
    if (!RunWindowCommand(
            FailureWording::NumberAndText(QStringLiteral("Tilikauden vaihtoa ei voi aloittaa.\n\nVirhe: ")),
            [this] {
                frmKaudenVaihto dialog(this);
                dialog.exec();
            })) {
        // When the period change could not run, the fields are left as they were.
        return;
    }
    const auto& s = Settings();
    // These texts are set outside loading_, so they mark the window changed before Tallenna saves
    // it and closes the window.
    ui->tTilikausiAlku->setText(dateText(s.PeriodStart));
    ui->tEdTilikausiAlku->setText(dateText(s.PrevPeriodStart));
    ui->tTilikausiLoppu->setText(dateText(s.PeriodEnd));
    ui->tEdTilikausiLoppu->setText(dateText(s.PrevPeriodEnd));
    Tallenna();
}

bool frmAsetukset::settledBeforeClosing() {
    // True when nothing was edited or the user declined to save. After a "yes", only a successful
    // save lets the window close.
    if (changed_ &&
        prompts().askYesNo(QStringLiteral("Asetuksia on muutettu, tallennetaanko?"), MessageIcon::Question)) {
        return save();
    }
    return true;
}

void frmAsetukset::Sulje() {
    if (settledBeforeClosing()) {
        close();
    }
}

void frmAsetukset::closeEvent(QCloseEvent* event) {
    // Closed so that another book can be put in use, the window closes as its "Sulje" does; a save
    // that leaves it open keeps the old book in use. The close box loses the edits without a word.
    if (ClosingForBookChange() && !event->spontaneous() && !settledBeforeClosing()) {
        event->ignore();
        return;
    }
    // The position is stored on every accepted close, whichever path led to it.
    StoreFormPosition(this);
    event->accept();
}

} // namespace kontava
