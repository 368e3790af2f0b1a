/*
 * Central message boxes and logging. Immediate boxes go through prompts(). Deferred messages
 * gather in one static queue that is drained by a zero-delay timer on the event loop, or by an
 * explicit ShowPendingInfo. LogFailure classifies the exception being handled and writes a warning
 * line.
 */
#include "shell/messages.h"

#include "db/errors.h"
#include "platform/prompts/prompts.h"
#include "platform/shell/system.h"
#include "shell/settings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QStringList>
#include <QTimer>
#include <exception>

namespace kontava {

void ShowInfo(const QString& text) {
    prompts().information(text);
}

void LogFailure(const char* doing) {
    QString failure;
    try {
        // Rethrows the active exception to sort it by type; a book error contributes its details.
        // Called with no exception being handled, the rethrow ends the program.
        throw;
    } catch (const db::DbError& e) {
        failure = e.details();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("tuntematon virhe");
    }
    LogFailure(QLatin1String(doing), failure);
}

void LogFailure(const QString& doing, const QString& cause) {
    qWarning().noquote() << QStringLiteral("Kontava: %1 failed: %2").arg(doing, cause);
}

void ShowWarning(const QString& text) {
    prompts().warning(text);
}

namespace {
QStringList& pendingInfo() {
    static QStringList pending;
    return pending;
}
} // namespace

void ShowInfoLater(const QString& text) {
    pendingInfo().append(text);
    // Only the first queued message schedules the timer; later ones join the queue it drains.
    // Without an application object the queue is shown at once.
    if (pendingInfo().size() == 1 && QCoreApplication::instance() != nullptr) {
        QTimer::singleShot(0, QCoreApplication::instance(), [] { ShowPendingInfo(); });
    } else if (QCoreApplication::instance() == nullptr) {
        ShowPendingInfo();
    }
}

void ShowPendingInfo() {
    // A message box may release records whose reports queue up behind it.
    while (!pendingInfo().isEmpty()) {
        ShowInfo(pendingInfo().takeFirst());
    }
}

void BeepIfEnabled() {
    // The beep depends on the setting at the moment of the call.
    if (Settings().SoundEnabled) {
        beep();
    }
}

} // namespace kontava
