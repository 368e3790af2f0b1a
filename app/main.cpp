// Kontava: the windowed program.
#include "platform/prompts/qt_prompts.h"
#include "shell/settings.h"
#include "shell/ui/frmMain.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kontava"));
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));

    kontava::QtPrompts prompts;
    kontava::setPrompts(&prompts);

    kontava::frmMain main;
    main.Load();
    const int rc = QApplication::exec();
    // Closing the connection checkpoints the book into one self-contained file.
    kontava::ResetSettings();
    return rc;
}
