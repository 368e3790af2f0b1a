/*
 * Implements Prompts with Qt's modal widgets and parents each box to the active modal dialog or
 * window. Message, question and input boxes are titled with the program title. File dialogs go
 * through fileDialog, which presets the folder and name, applies the translated filters and widens
 * the details view. Qt's own overwrite question is turned off there. Sizes and dates in that view
 * pass through LocaleFileDetails so they follow the program's locale. choosePrinter reports either
 * a named printer or, for PDF output, only the output file.
 */
#include "platform/prompts/ui/qt_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>

namespace kontava {
namespace {

// Maps each MessageIcon to its Qt icon; the return after the switch covers only a value outside
// the enum.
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

// The file dialog's sizes and modification times in the program's locale: Qt writes them in the
// system's, which on a desktop set to English or to "C" reads "15 Dec 2026" and "184 KiB".
class LocaleFileDetails : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Hands back the plain data for any role other than display, for an invalid index, and
        // whenever the source is not a QFileSystemModel.
        if (role != Qt::DisplayRole || !files || !index.isValid()) {
            return QIdentityProxyModel::data(index, role);
        }
        const QModelIndex file = mapToSource(index);
        // A default-constructed QLocale follows the application's default locale, which can differ
        // from the system's.
        const QLocale locale;
        // Folders keep whatever Qt shows in the size column; only files get a formatted size.
        if (index.column() == kSizeColumn && !files->isDir(file)) {
            return locale.formattedDataSize(files->size(file));
        }
        if (index.column() == kDateColumn) {
            return locale.toString(files->lastModified(file), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    // Column positions in QFileSystemModel: 0 name, 1 size, 2 type, 3 date modified.
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
};

// Qt's own file dialog keeps its columns at widths that cut sizes, types and dates: they follow
// their texts, and the name takes the room left.
void showDetailsWhole(QFileDialog& dialog) {
    // The proxy is parented to the dialog, which deletes it.
    dialog.setProxyModel(new LocaleFileDetails(&dialog));
    // Looks up the tree view of Qt's widget-based dialog by object name; when there is no such
    // child, the proxy is set but the columns and size are left alone.
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) {
        return;
    }
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    // Column 0, the name, stretches; every other column sizes to its longest text, so nothing is
    // cut.
    for (int column = 0; column < header->count(); ++column) {
        header->setSectionResizeMode(column,
                                     column == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
    const QScreen* screen = dialog.screen();
    const QSize wanted(900, 500);
    // 900 by 500 is bounded by the screen's available area, e.g. 1280x480 gives 900x480; without a
    // screen the wanted size is used as it is.
    dialog.resize(screen ? wanted.boundedTo(screen->availableGeometry().size()) : wanted);
}

} // namespace

QWidget* QtPrompts::owner() {
    // A modal dialog wins over the active window, so a box raised from a dialog stays above it;
    // both may be null, giving a top-level box.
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
    // Escape and closing the window press No, so only a click on Yes yields Answer::Yes.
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
    // Prompts::saveFile asks before a file is replaced, through question() like every other
    // question of the program; Qt's own question would come a second time.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = toQtNameFilters(options.filter);
    // An empty filter string, or one with no usable pairs, leaves Qt's default of all files.
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    if (!name.isEmpty()) {
        dialog.selectFile(name);
    }
    // Runs after the filters and preset name are set and just before exec, so the proxy and column
    // widths are in place when the dialog shows.
    showDetailsWhole(dialog);
    // Accepted with nothing selected counts as a cancel; otherwise the first path is returned,
    // since both file modes allow only one.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtPrompts::openFile(const FileDialogOptions& options) {
    return fileDialog(options, false);
}

std::optional<QString> QtPrompts::saveFileDialog(const FileDialogOptions& options) {
    return fileDialog(options, true);
}

std::optional<PrinterChoice> QtPrompts::choosePrinter(const PrinterChoice& current) {
    QPrinter printer;
    // A named printer takes precedence; an earlier output file is used only when no name was
    // given, and with neither the dialog starts at its own defaults.
    if (!current.name.isEmpty()) {
        printer.setPrinterName(current.name);
    } else if (!current.outputFile.isEmpty()) {
        // The dialog then offers printing into the file chosen before, not the home folder's
        // print.pdf.
        printer.setOutputFileName(current.outputFile);
    }
    QPrintDialog dialog(&printer, owner());
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // Printing into a PDF returns only the file, with name, driver and port empty, which is how a
    // PrinterChoice stands for printing into a file.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        return PrinterChoice{QString(), QString(), QString(), printer.outputFileName()};
    }
    const QPrinterInfo info(printer);
    // For a real printer the driver is the make and model, which is empty when the system does not
    // know it; the port and output file stay empty.
    return PrinterChoice{printer.printerName(), info.makeAndModel(), QString(), QString()};
}

} // namespace kontava
