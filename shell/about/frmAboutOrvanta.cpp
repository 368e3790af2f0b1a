/*
 * Builds the About dialog in code: a framed program picture beside the bold name and version, the
 * maker's texts, a support group box, two clickable labels and a Sulje button. The two link labels
 * are watched by the dialog's own event filter, which opens the matching web page on a left-button
 * release. The window starts at the design size in twips, then takes any stored position, then is
 * grown back to the design minimum. Every way of closing passes through done, which stores the
 * position for the next opening.
 */
#include "shell/about/frmAboutOrvanta.h"

#include "platform/widgets/twips.h"
#include "platform/widgets/window_registry.h"
#include "shell/about/service_mail.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/web_pages.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kontava {

namespace {

QLabel* addLabel(QWidget* parent, QLayout* layout, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

// This only gives the label the look of a link; the click is handled in eventFilter, so any label
// made with this also needs installEventFilter.
QLabel* makeLink(QLabel* label) {
    label->setCursor(Qt::PointingHandCursor);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: palette(link);"));
    return label;
}

} // namespace

frmAboutOrvanta::frmAboutOrvanta(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAboutOrvanta"));
    setWindowTitle(QStringLiteral("Tietoja"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto* frameLayout = new QHBoxLayout(Frame1);
    auto* picture = new QLabel(Frame1);
    picture->setObjectName(QStringLiteral("cAboutOrvanta"));
    picture->setPixmap(ProgramPicture());
    frameLayout->addWidget(picture);
    top->addWidget(Frame1);
    auto* Label7 = new QLabel(ProgramNameAndVersion(), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    QFont big = Label7->font();
    big.setBold(true);
    // The name shows at 1.4 times the label's default size, so 9 points becomes 12.6.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    Label7->setFont(big);
    top->addWidget(Label7, 1);
    layout->addLayout(top);

    addLabel(this, layout, "Label1", QStringLiteral("Kontava-kirjanpito"));
    addLabel(this, layout, "Label2", QStringLiteral("Kirjanpito yhdistyksille, seuroille ja taloyhtiöille"));
    addLabel(this, layout, "Label3", QStringLiteral("Sähköposti: ") + SupportMailAddress());
    addLabel(this, layout, "Label8", QStringLiteral("© Kontavan tekijät"));
    Label9 = makeLink(addLabel(this, layout, "Label9", MakerHomePageAddress()));

    auto* Frame3 = new QGroupBox(QStringLiteral("Maksullinen käyttötukinumero"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* supportLayout = new QVBoxLayout(Frame3);
    addLabel(Frame3, supportLayout, "Label4", SupportPhoneText());
    layout->addWidget(Frame3);
    Label5 = makeLink(addLabel(this, layout, "Label5", QStringLiteral("Lisätietoja käyttötuesta...")));
    layout->addStretch();

    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cSulje = new QPushButton(QStringLiteral("&Sulje"), this);
    cSulje->setObjectName(QStringLiteral("cSulje"));
    cSulje->setDefault(true);
    row->addWidget(cSulje);
    layout->addLayout(row);
    // The window is hidden and pending events are handled before accept, so it has left the screen
    // before the modal exec returns.
    connect(cSulje, &QPushButton::clicked, this, [this] {
        hide();
        QApplication::processEvents();
        accept();
    });

    Label5->installEventFilter(this);
    Label9->installEventFilter(this);

    // The order matters: the design size comes first, a stored position may then shrink it, and
    // KeepMinimumSize grows it back.
    resize(twipsToPixels(kMinimumWidthTwips), twipsToPixels(kMinimumHeightTwips));
    LoadFormPosition(this);
    KeepMinimumSize();
}

void frmAboutOrvanta::ShowModal() {
    WindowRegistry::instance<frmAboutOrvanta>().exec();
}

void frmAboutOrvanta::KeepMinimumSize() {
    // A position stored smaller than the design would cut the texts off.
    if (width() < twipsToPixels(kMinimumWidthTwips)) {
        // Each side is checked on its own, so a stored window that is too narrow but tall enough
        // is only widened and keeps its stored height.
        resize(twipsToPixels(kMinimumWidthTwips), height());
    }
    if (height() < twipsToPixels(kMinimumHeightTwips)) {
        resize(width(), twipsToPixels(kMinimumHeightTwips));
    }
}

bool frmAboutOrvanta::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Returning true ends the release here, so the label sees nothing more of it. Any other
        // event, or a release of another button, falls through to the base filter.
        if (watched == Label5) {
            ShellOpen(SupportServicesPageAddress(), 0);
            return true;
        }
        if (watched == Label9) {
            ShellOpen(MakerHomePageAddress(), 0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Sulje, Esc and the close box all end the dialog through this method, so the position is stored
// on every close.
void frmAboutOrvanta::done(int result) {
    StoreFormPosition(this);
    QDialog::done(result);
}

} // namespace kontava
