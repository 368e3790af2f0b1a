#include "vouchers/templates/ui/frmTositeHaku.h"

#include "db/errors.h"
#include "platform/widgets/window_registry.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_command.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/messages.h"
#include "shell/number_text.h"
#include "shell/settings.h"
#include "ui_frmTositeHaku.h"
#include "vouchers/templates/voucher_search.h"

#include <QPointer>

namespace kontava {

frmTositeHaku::frmTositeHaku(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmTositeHaku>()) {
    ui->setupUi(this);
    setModal(true);
    // Written again only when the dialog closes by "Avaa" or a double-click.
    Settings().FoundVoucherID = 0;
    connect(ui->cSearch, &QPushButton::clicked, this, [this] { cmdSearch(); });
    connect(ui->cOpen, &QPushButton::clicked, this, [this] { cmdOpen(); });
    connect(ui->lstTositteet, &QListWidget::itemDoubleClicked, this, [this] { cmdOpen(); });
    connect(ui->cUndo, &QPushButton::clicked, this, [this] { reject(); });
    LoadFormPosition(this);
}

frmTositeHaku::~frmTositeHaku() = default;

void frmTositeHaku::ShowModal(QWidget* parent) {
    // A dialog left over from an opening that did not end normally starts anew.
    if (auto* old = WindowRegistry::find<frmTositeHaku>()) {
        delete old;
    }
    QPointer<frmTositeHaku> dialog = &WindowRegistry::instance<frmTositeHaku>();
    if (parent) {
        dialog->setParent(parent, dialog->windowFlags());
    }
    dialog->exec();
    // Unloading: the next opening starts with empty fields and an empty list.
    delete dialog.data();
}

void frmTositeHaku::done(int result) {
    // Only "Avaa" and a double-click hand a voucher back; Peru, Esc and the close box leave 0.
    if (result != QDialog::Accepted) {
        Settings().FoundVoucherID = 0;
    }
    StoreFormPosition(this);
    QDialog::done(result);
}

void frmTositeHaku::cmdOpen() {
    QListWidgetItem* item = ui->lstTositteet->currentItem();
    Settings().FoundVoucherID = item && item->isSelected() ? item->data(kItemDataRole).toInt() : 0;
    accept();
}

void frmTositeHaku::cmdSearch() {
    const QString amountText = ui->tVienninArvo->text();
    const QString descriptionText = ui->tSelite->text();
    if (amountText.isEmpty() && descriptionText.isEmpty()) {
        ShowInfo(QStringLiteral("Anna ensin hakuehdot."));
        ui->lblSearchMessage->setText(SearchMessage(0));
        return;
    }
    std::optional<db::Currency> amount;
    if (!amountText.isEmpty()) {
        if (!IsNumericText(amountText)) {
            ShowInfo(QStringLiteral("Viennin arvon tulee olla numeerinen."));
        } else {
            // Read as an amount box reads a typed amount, to four decimals; a number that the book
            // cannot keep exactly finds no voucher by its amount.
            amount = ReadAmount(amountText);
        }
    }
    std::optional<QString> description;
    if (!descriptionText.isEmpty()) {
        description = descriptionText;
    }
    QListWidget* list = ui->lstTositteet;
    list->clear();
    ui->lblSearchMessage->setText(SearchMessage(0));
    std::vector<FoundVoucher> found;
    if (amount || description) {
        if (!RunWindowCommand(FailureWording::Lead(QStringLiteral("Tositehaku epäonnistui: ")),
                              [&] { found = FindVouchers(amount, description); })) {
            return;
        }
    }
    list->setUpdatesEnabled(false);
    for (const FoundVoucher& voucher : found) {
        auto* item = new QListWidgetItem(FoundVoucherLine(voucher), list);
        item->setData(kItemDataRole, voucher.id);
    }
    list->setUpdatesEnabled(true);
    ui->lblSearchMessage->setText(SearchMessage(static_cast<qsizetype>(found.size())));
}

} // namespace kontava
