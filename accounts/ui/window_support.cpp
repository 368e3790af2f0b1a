#include "accounts/ui/window_support.h"

#include "accounts/account_choices.h"
#include "platform/widgets/twips.h"
#include "shell/dialogs/window_command.h"
#include "shell/dialogs/window_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace kontava {

void RunHandler(const std::function<void()>& handler) {
    RunWindowCommand(FailureWording::Accounts(), handler);
}

void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twipsToPixels(QRect(left, top, width, height)));
}

PlainTextLimit::PlainTextLimit(QPlainTextEdit* box, qsizetype limit)
    : QObject(box), box_(box), limit_(limit) {
    // The document tells where the change was; the box's own signal comes after it, when the
    // document may be changed again.
    connect(box_->document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        const bool typed = !showing_ && added > 0;
        insertedStart_ = typed ? position : -1;
        insertedEnd_ = typed ? position + added : -1;
    });
    connect(box_, &QPlainTextEdit::textChanged, this, [this] { cutExcess(); });
}

void PlainTextLimit::Show(const QString& text) {
    if (box_->toPlainText() == text) {
        return;
    }
    const QScopedValueRollback guard(showing_, true);
    box_->setPlainText(text);
}

void PlainTextLimit::cutExcess() {
    const int first = std::exchange(insertedStart_, -1);
    int end = std::exchange(insertedEnd_, -1);
    if (first < 0) {
        return;
    }
    const QString text = box_->toPlainText();
    const qsizetype excess = text.size() - limit_;
    if (excess <= 0 || first >= text.size()) {
        return;
    }
    // A whole new text also counts the document's closing paragraph.
    end = static_cast<int>(std::min<qsizetype>(end, text.size()));
    // Only what was just put in goes; a longer text shown from the book stays as it is.
    int start = static_cast<int>(std::max<qsizetype>(end - excess, first));
    if (start > first && text.at(start).isLowSurrogate() && text.at(start - 1).isHighSurrogate()) {
        --start; // half a pair is no character
    }
    QTextCursor cursor(box_->document());
    cursor.joinPreviousEditBlock();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    box_->setTextCursor(cursor);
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
