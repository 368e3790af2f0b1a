#pragma once
// The progress of a backup or compaction in a modal dialog: while the work runs, the windows
// repaint but take no input, so nothing else starts while the book is closed.

#include "shell/maintenance/maintenance_progress.h"

#include <QPointer>
#include <QProgressDialog>

namespace kontava {

class ModalProgress final : public MaintenanceProgress {
public:
    explicit ModalProgress(QWidget* parent);
    ~ModalProgress() override;
    ModalProgress(const ModalProgress&) = delete;
    ModalProgress& operator=(const ModalProgress&) = delete;

    void Step(int done, int total, const QString& text) override;
    void Finish() override;

    // The dialog while the work runs, else nullptr.
    QProgressDialog* dialog() const { return dialog_; }

private:
    QPointer<QWidget> parent_;
    QPointer<QProgressDialog> dialog_;
};

} // namespace kontava
