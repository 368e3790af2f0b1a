// Kontava: the windowed program.
#include "mainwindow/frmMain.h"
#include "platform/prompts/ui/qt_prompts.h"
#include "platform/widgets/desktop_setup.h"
#include "platform/widgets/screen_fit.h"
#include "platform/widgets/widget_system_services.h"
#include "platform/widgets/window_registry.h"
#include "shell/settings.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kontava"));
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    kontava::InstallQtTranslations(&app);
    kontava::UseProgramFont();
    kontava::KeepWindowsOnScreen(&app);

    kontava::QtPrompts prompts;
    kontava::setPrompts(&prompts);
    kontava::WidgetSystemServices services;
    kontava::setSystemServices(&services);

    kontava::WindowRegistry::instance<kontava::frmMain>().Load();
    const int rc = QApplication::exec();
    // Closing the connection checkpoints the book into one self-contained file; the report
    // control goes while the toolkit it may show windows with is still there.
    kontava::ResetSettings();
    return rc;
}
