#include "platform/widgets/desktop_setup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kontava {

bool InstallQtTranslations(QObject* owner) {
    auto* translator = new QTranslator(owner);
    // "qt_fi" gathers the translations of every Qt module installed.
    if (!translator->load(QLocale(QLocale::Finnish, QLocale::Finland), QStringLiteral("qt"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void UseProgramFont() {
    // Liberation Sans has the widths of the sans-serif font the layouts were drawn with.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(9);
    QApplication::setFont(font);
}

} // namespace kontava
