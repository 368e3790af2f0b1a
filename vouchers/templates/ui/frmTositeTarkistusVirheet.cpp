#include "vouchers/templates/ui/frmTositeTarkistusVirheet.h"

#include "db/errors.h"
#include "platform/prompts/prompts.h"
#include "platform/widgets/window_registry.h"
#include "shell/dialogs/form_position.h"
#include "shell/helpers.h"
#include "shell/settings.h"
#include "ui_frmTositeTarkistusVirheet.h"
#include "vouchers/templates/cTositeTarkistus.h"

#include <QCloseEvent>
#include <QStyle>
#include <QTimer>

namespace kontava {

namespace {
const QString kSettingsMessage = QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!");

QString describe(const std::exception& e) {
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&e)) {
        return dbError->message();
    }
    return QString::fromUtf8(e.what());
}
} // namespace

VoucherCheckHooks ProgramVoucherCheck() {
    return {[] { return CountVoucherFindings(); }, [] { frmTositeTarkistusVirheet::Open(); }};
}

bool AskToOpenVoucherCheck(const VoucherCheckHooks& check) {
    try {
        if (!check.countFindings || check.countFindings() == 0) {
            return false;
        }
        return prompts().question(
                   QStringLiteral("Tositteissa puutteita, haluatko avata tositteiden tarkistusikkunan?"),
                   MessageIcon::None) == Answer::Yes;
    } catch (...) {
        return false; // a check that fails asks nothing
    }
}

void OpenVoucherCheckWindow(const VoucherCheckHooks& check) {
    try {
        if (check.openWindow) {
            check.openWindow();
        }
    } catch (...) {
        // The check window tells its own failures.
    }
}

void OfferVoucherCheckOnce(bool& pending, const VoucherCheckHooks& check) {
    if (!pending) {
        return;
    }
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
    m_loaded = true;
    const QString path = Settings().DatabasePath;
    QString failure;
    if (path.isEmpty() || path.compare(QLatin1String("unknown"), Qt::CaseInsensitive) == 0) {
        failure = kSettingsMessage;
    } else {
        try {
            FillFindings();
        } catch (const std::exception& e) {
            failure = kSettingsMessage + QLatin1Char('\n') + describe(e);
        }
    }
    if (failure.isEmpty()) {
        return true;
    }
    ShowInfo(failure);
    close();
    return false;
}

void frmTositeTarkistusVirheet::closeEvent(QCloseEvent* event) {
    if (m_loaded) {
        StoreFormPosition(this);
        m_loaded = false;
    }
    event->accept();
}

void frmTositeTarkistusVirheet::cmdCheck() {
    try {
        FillFindings();
    } catch (const std::exception& e) {
        ShowInfo(QStringLiteral("Tositteiden tarkistus epäonnistui: ") + describe(e));
    }
}

void frmTositeTarkistusVirheet::FillFindings() {
    const std::vector<cTositeTarkistusVirhe> findings = cTositeTarkistus().TarkistaTositteet();
    QListWidget* list = ui->lstVirheet;
    list->clear();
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
