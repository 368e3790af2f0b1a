#include "shell/maintenance/ui/modal_progress.h"

#include "shell/settings.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace kontava {

ModalProgress::ModalProgress(QWidget* parent) : parent_(parent) {}

ModalProgress::~ModalProgress() {
    Finish();
}

void ModalProgress::Step(int done, int total, const QString& text) {
    if (!dialog_) {
        dialog_ = new QProgressDialog(parent_);
        dialog_->setObjectName(QStringLiteral("pbEdistyminen"));
        dialog_->setWindowTitle(Settings().AppTitle);
        dialog_->setWindowModality(Qt::ApplicationModal);
        // The steps cannot be cancelled half-way: the book would be left half-replaced.
        dialog_->setCancelButton(nullptr);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumDuration(0);
        dialog_->setMinimumWidth(360);
    }
    dialog_->setRange(0, total);
    dialog_->setValue(done);
    if (!text.isEmpty()) {
        dialog_->setLabelText(text);
    }
    dialog_->show();
    // Repaint between the steps; input waits for the modal dialog.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ModalProgress::Finish() {
    if (dialog_) {
        dialog_->hide();
        delete dialog_.data();
    }
}

} // namespace kontava
