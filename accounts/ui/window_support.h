#pragma once
// Small pieces the account windows share: running a handler so that a failing database step is
// told to the user instead of ending the program, and the account chooser of the two one-account
// views.

#include <QObject>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

class QComboBox;
class QPlainTextEdit;
class QRect;
class QWidget;

namespace kontava {

// Runs a handler with the account windows' wording of a failure (FailureWording::Accounts).
void RunHandler(const std::function<void()>& handler);

// A widget placed at a rectangle given in twips.
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);

// A multi-line box that keeps at most limit characters (UTF-16 units, as the column counts them):
// what is typed or pasted past the limit is taken out again at once, where it was put in, and the
// caret stays after what was kept. A text put in by Show is shown whole, so that showing a stored
// text never changes it.
class PlainTextLimit final : public QObject {
    Q_OBJECT

public:
    PlainTextLimit(QPlainTextEdit* box, qsizetype limit);
    void Show(const QString& text);

private:
    void cutExcess();

    QPlainTextEdit* box_;
    qsizetype limit_;
    bool showing_ = false;
    // What the last change put in, from where to where; -1 when there is nothing to look at.
    int insertedStart_ = -1;
    int insertedEnd_ = -1;
};

// The chooser of the ledger and the daily balances: a combo box with an editable text whose first
// item is one blank (data 0), then every account by number. An item counts as chosen only when it
// was picked from the list (or stepped to with the arrow keys) or by code; typing into the text
// leaves no item chosen and completes nothing, and neither Enter nor leaving the text chooses.
class AccountChooser final : public QObject {
    Q_OBJECT

public:
    explicit AccountChooser(QComboBox* combo);

    // Fills the list from the chart of accounts; nothing is chosen afterwards.
    void Fill();
    // The data of the chosen item, or nothing when none is chosen.
    std::optional<int32_t> Chosen() const;
    void Choose(int index);

private:
    QComboBox* combo_;
    int chosen_ = -1;
};

} // namespace kontava
