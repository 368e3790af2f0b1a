/*
 * Implements Prompts with Qt's modal widgets: message and question boxes, an input dialog, file
 * dialogs and a print dialog. Each one is parented to owner(), so it stacks above whatever dialog
 * or window is active. Message, question and input boxes take the program title from
 * Prompts::title(). Buttons get fixed labels rather than Qt's standard buttons. openFile and
 * saveFile share fileDialog and differ only in accept mode and file mode.
 */
#include "platform/prompts/qt_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace kontava {
namespace {

// Maps each MessageIcon one to one; the return after the switch is reached only for a value
// outside the enum.
QMessageBox::Icon toQt(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QWidget* QtPrompts::owner() {
    // A modal dialog wins over the active window, so a box raised from inside a dialog is not
    // hidden behind it; both can be null, and the box is then top-level.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return QApplication::activeWindow();
}

void QtPrompts::message(MessageIcon icon, const QString& text) {
    QMessageBox box(owner());
    box.setWindowTitle(title());
    box.setIcon(toQt(icon));
    box.setText(text);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // Escape also lands on OK, so dismissing the box counts as acknowledging it.
    box.setEscapeButton(ok);
    box.exec();
}

Answer QtPrompts::question(const QString& text, MessageIcon icon) {
    QMessageBox box(owner());
    box.setWindowTitle(title());
    box.setIcon(toQt(icon));
    box.setText(text);
    QPushButton* yes = box.addButton(QStringLiteral("&Kyllä"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Ei"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Escape and closing the window press No, so only a click on the Yes button yields
    // Answer::Yes.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? Answer::Yes : Answer::No;
}

std::optional<QString> QtPrompts::input(const QString& prompt, const QString& defaultText) {
    QInputDialog dialog(owner());
    dialog.setWindowTitle(title());
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Peruuta"));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
}

std::optional<QString> QtPrompts::fileDialog(const FileDialogOptions& options, bool save) {
    QString folder = options.folder;
    QString name = options.fileName;
    // An absolute preset name overrides the folder: "/data/a.mdb" opens in /data with "a.mdb"
    // selected, while a bare name keeps options.folder.
    if (!name.isEmpty() && QFileInfo(name).isAbsolute()) {
        folder = QFileInfo(name).absolutePath();
        name = QFileInfo(name).fileName();
    }
    QFileDialog dialog(owner(), options.title, folder);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Callers ask themselves before they replace a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = toQtNameFilters(options.filter);
    // An empty filter string, or one with no usable pairs, leaves Qt's default of all files.
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    if (!name.isEmpty()) {
        dialog.selectFile(name);
    }
    // Accepted with nothing selected counts as a cancel; otherwise the first selected path is
    // returned, since both file modes allow only one.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtPrompts::openFile(const FileDialogOptions& options) {
    return fileDialog(options, false);
}

std::optional<QString> QtPrompts::saveFile(const FileDialogOptions& options) {
    return fileDialog(options, true);
}

std::optional<PrinterChoice> QtPrompts::choosePrinter(const PrinterChoice& current) {
    QPrinter printer;
    // An empty name keeps the system's default printer as the preselection.
    if (!current.name.isEmpty()) {
        printer.setPrinterName(current.name);
    }
    QPrintDialog dialog(&printer, owner());
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QPrinterInfo info(printer);
    // The driver is the make and model, which is empty when the system does not know it; the port
    // and output file stay empty.
    return PrinterChoice{printer.printerName(), info.makeAndModel(), QString()};
}

} // namespace kontava
