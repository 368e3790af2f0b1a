/*
 * Links the voucher check to its window. The hooks count the findings and open the window. The
 * once-per-load offer asks before it opens the window and turns failures of the count into a
 * message or a log line that answer false. The window fills its list from cTositeTarkistus when it
 * loads and on Tarkista. m_loaded is set by Load and cleared by closeEvent; the position is stored
 * only while it is set.
 */
#include "vouchers/templates/ui/frmTositeTarkistusVirheet.h"

#include "db/errors.h"
#include "platform/prompts/prompts.h"
#include "platform/widgets/window_registry.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_command.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "ui_frmTositeTarkistusVirheet.h"
#include "vouchers/templates/cTositeTarkistus.h"

#include <QCloseEvent>
#include <QStyle>
#include <QTimer>

namespace kontava {

VoucherCheckHooks ProgramVoucherCheck() {
    // Both lambdas capture nothing, so every call runs a new check or opens the one registered
    // window.
    return {[] { return CountVoucherFindings(); }, [] { frmTositeTarkistusVirheet::Open(); }};
}

bool AskToOpenVoucherCheck(const VoucherCheckHooks& check) {
    try {
        // An empty count hook means no findings. With the program's hooks the count is a full
        // check, so the deletion of orphan entries runs too.
        if (!check.countFindings || check.countFindings() == 0) {
            return false;
        }
        return prompts().question(
                   QStringLiteral("Tositteissa puutteita, haluatko avata tositteiden tarkistusikkunan?"),
                   MessageIcon::None) == Answer::Yes;
    } catch (const db::DbError& e) {
        // Why the check could not run is told when another program holds the book locked or the
        // book can only be read; any other failing check asks nothing.
        if (e.number() == db::err::FileInUse || (e.number() == db::err::Locked && e.sqliteCode() != 0)) {
            prompts().information(
                QStringLiteral("Tositteiden tarkistusta ei voitu tehdä, koska toinen ohjelma kirjoittaa "
                               "parhaillaan tietokantaan. Mitään ei muutettu. Yritä uudelleen valikon "
                               "kohdasta Tositteiden tarkistus.\n") +
                Settings().DatabasePath);
        } else if (e.number() == db::err::ReadOnly) {
            prompts().information(
                QStringLiteral(
                    "Tositteiden tarkistusta ei voitu tehdä, koska tietokantaa voi vain lukea.\n") +
                Settings().DatabasePath);
        } else {
            LogFailure("counting the vouchers' shortcomings");
        }
        return false;
    } catch (...) {
        // A check that fails asks nothing; the log keeps why.
        LogFailure("counting the vouchers' shortcomings");
        return false;
    }
}

void OpenVoucherCheckWindow(const VoucherCheckHooks& check) {
    try {
        if (check.openWindow) {
            check.openWindow();
        }
    } catch (...) {
        // The check window tells the failures of its reading; anything else goes to the log.
        LogFailure("opening the voucher check window");
    }
}

void OfferVoucherCheckOnce(bool& pending, const VoucherCheckHooks& check) {
    if (!pending) {
        return;
    }
    // Cleared before the check runs, so a failing check or a No still uses up the one offer of
    // this load.
    pending = false;
    if (AskToOpenVoucherCheck(check)) {
        OpenVoucherCheckWindow(check);
    }
}

frmTositeTarkistusVirheet::frmTositeTarkistusVirheet(QWidget* parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::frmTositeTarkistusVirheet>()) {
    ui->setupUi(this);
    ui->cTarkista->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    ui->cSulje->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(ui->cTarkista, &QPushButton::clicked, this, [this] { cmdCheck(); });
    connect(ui->cSulje, &QPushButton::clicked, this, [this] { close(); });
}

frmTositeTarkistusVirheet::~frmTositeTarkistusVirheet() = default;

void frmTositeTarkistusVirheet::Open() {
    WindowRegistry::showLoaded(&frmTositeTarkistusVirheet::m_loaded, &frmTositeTarkistusVirheet::Load);
}

bool frmTositeTarkistusVirheet::Load() {
    LoadFormPosition(this);
    // Set before the read, so a window that ReadBookOrClose closes still stores its position and
    // clears the flag in closeEvent.
    m_loaded = true;
    return ReadBookOrClose(this, QStringLiteral("\n"), [this] { FillFindings(); });
}

void frmTositeTarkistusVirheet::closeEvent(QCloseEvent* event) {
    // Only a loaded window stores its position, and only once per load.
    if (m_loaded) {
        StoreFormPosition(this);
        m_loaded = false;
    }
    event->accept();
}

void frmTositeTarkistusVirheet::cmdCheck() {
    RunWindowCommand(FailureWording::Lead(QStringLiteral("Tositteiden tarkistus epäonnistui: ")),
                     [this] { FillFindings(); });
}

void frmTositeTarkistusVirheet::FillFindings() {
    // The check runs before the list is cleared, so a check that throws leaves the earlier lines
    // shown, and RunWindowCommand tells why.
    const std::vector<cTositeTarkistusVirhe> findings = cTositeTarkistus().TarkistaTositteet();
    QListWidget* list = ui->lstVirheet;
    list->clear();
    // No findings shows one success line rather than an empty list.
    if (findings.empty()) {
        list->addItem(QStringLiteral("Tarkistus suoritettu virheettömästi."));
        return;
    }
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(findings.size()));
    for (const cTositeTarkistusVirhe& finding : findings) {
        lines.append(VoucherCheckLine(finding));
    }
    list->addItems(lines);
}

} // namespace kontava
