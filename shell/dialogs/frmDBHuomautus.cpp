/*
 * Builds the demonstration-book notice as a modal dialog. It is a column of word-wrapped labels,
 * two of them bold headings, followed by the support contact text and a right-aligned default
 * button that accepts the dialog. Every widget is parented to the dialog, so all of them go when
 * the dialog is deleted.
 */
#include "shell/dialogs/frmDBHuomautus.h"

#include "shell/support.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kontava {

namespace {

// Each label is parented to the dialog and gets a name of its own. Word wrap keeps the long
// sentences within the dialog's width instead of stretching it.
QLabel* addText(QWidget* parent, QVBoxLayout* layout, const char* name, const QString& text,
                bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    if (bold) {
        // The bold font is copied from the label's own font, so only the weight changes and the
        // size follows the dialog's style.
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    layout->addWidget(label);
    return label;
}

} // namespace

frmDBHuomautus::frmDBHuomautus(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDBHuomautus"));
    setWindowTitle(QStringLiteral("Kontava"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    addText(this, layout, "lblEsittely",
            QStringLiteral(
                "Ohjelma avautuu käyttämään esittelytietokantaa. Käytä sitä vain tutustuaksesi ja "
                "kokeillaksesi ohjelmaa. Älä syötä yhdistyksen oikeita tietoja esittelytietokantaan."));
    addText(this, layout, "lblTarkeaa", QStringLiteral("Tärkeää!"), true);
    addText(
        this, layout, "lblOmaTietokanta",
        QStringLiteral("Kun haluat ottaa Kontavan yhdistyksesi käyttöön, perusta sille oma tietokanta. Oma "
                       "tietokanta sisältää valitun mallitilikartan, jonka voi muokata yhdistyksen tarpeita "
                       "vastaavaksi."));
    addText(this, layout, "lblLuonti",
            QStringLiteral("Yhdistyksen oma tietokanta luodaan seuraavaksi avautuvan pääikkunan valikosta "
                           "Tietokanta / Luo tietokanta mallista toiminnon avulla."));
    addText(this, layout, "lblNeuvoja", QStringLiteral("Neuvoja ongelmatilanteisiin:"), true);
    // The contact text is taken from SupportContactText rather than written here.
    addText(this, layout, "lblTukiyhteystiedot", SupportContactText());

    auto* row = new QHBoxLayout;
    // The stretch before the button pushes it to the right edge of the row.
    row->addStretch();
    auto* jatka = new QPushButton(QStringLiteral("Jatka"), this);
    jatka->setObjectName(QStringLiteral("cJatka"));
    // As the default button, Jatka is pressed by Enter as well as by a click.
    jatka->setDefault(true);
    row->addWidget(jatka);
    layout->addLayout(row);
    // Hiding ends the modal show.
    connect(jatka, &QPushButton::clicked, this, &QDialog::accept);
    // The minimum width of 480 pixels keeps the wrapped paragraphs from being squeezed into a
    // tall, narrow column.
    setMinimumWidth(480);
}

} // namespace kontava
