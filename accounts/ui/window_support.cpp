#include "accounts/ui/window_support.h"

#include "accounts/account_choices.h"
#include "platform/widgets/twips.h"
#include "shell/dialogs/window_command.h"
#include "shell/dialogs/window_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace kontava {

void RunHandler(const std::function<void()>& handler) {
    RunWindowCommand(FailureWording::Accounts(), handler);
}

void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twipsToPixels(QRect(left, top, width, height)));
}

AccountChooser::AccountChooser(QComboBox* combo) : QObject(combo), combo_(combo) {
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    // Only a pick chooses: typing completes to no item, and the box's own taking of a typed text
    // equal to an item's as that item, on Enter or on leaving the text, is cut off.
    combo_->setCompleter(nullptr);
    disconnect(combo_->lineEdit(), &QLineEdit::returnPressed, combo_, nullptr);
    disconnect(combo_->lineEdit(), &QLineEdit::editingFinished, combo_, nullptr);
    connect(combo_, &QComboBox::activated, this, [this](int index) { chosen_ = index; });
    connect(combo_->lineEdit(), &QLineEdit::textEdited, this, [this] { chosen_ = -1; });
}

void AccountChooser::Fill() {
    combo_->clear();
    combo_->addItem(QStringLiteral(" "), 0);
    for (const AccountChoice& choice : AccountChoices()) {
        combo_->addItem(choice.text, choice.id);
    }
    combo_->setCurrentIndex(-1);
    chosen_ = -1;
}

std::optional<int32_t> AccountChooser::Chosen() const {
    if (chosen_ < 0 || chosen_ >= combo_->count()) {
        return std::nullopt;
    }
    return combo_->itemData(chosen_, kItemDataRole).toInt();
}

void AccountChooser::Choose(int index) {
    combo_->setCurrentIndex(index);
    chosen_ = index;
}

} // namespace kontava
