/*
 * Builds the preview window around a ReportPageView that paints one page of a shared page model
 * through a PagePainter. The buttons, keys and zoom combo all lead into showPage or setZoom.
 * showPage clamps the page index, sets it on the view and refreshes the button states and the page
 * label through updateControls. Printing and PDF saving go to printOnPrinter and writePdf, and
 * failures are reported through the prompts object, which may be null. The view creates its
 * painter on the first paint and drops it on every zoom change, because a painter is built for one
 * scale.
 */
#include "report_preview_window.h"

#include "report_page_painter.h"
#include "report_pdf.h"
#include "report_qt_output.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kontava::report {

ReportPageView::ReportPageView(std::shared_ptr<const PageModel> model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    setObjectName(QStringLiteral("pageView"));
    // setZoom also sizes the widget to the paper, so the scroll area has a size before the first
    // paint.
    setZoom(1.0);
}

double ReportPageView::dotsPerMm() const {
    // Logical dots per inch times the zoom, divided by 25.4 mm per inch. At 96 dpi and 100 % this
    // gives about 3.78 dots per millimetre.
    return logicalDpiX() * zoom_ / 25.4;
}

void ReportPageView::setPage(int page) {
    // The view does not clamp the page; showPage clamps it before calling.
    page_ = page;
    update();
}

void ReportPageView::setZoom(double zoom) {
    zoom_ = zoom;
    // The painter is built for one scale, so it is dropped here and rebuilt at the next paint.
    painter_.reset();
    const QSizeF paper = model_->paperSize * dotsPerMm();
    // The size is rounded up so the page's last partial pixel stays inside the widget. A 210 mm
    // width at 3.78 dots per millimetre is 793.7, which gives 794 pixels.
    setFixedSize(qCeil(paper.width()), qCeil(paper.height()));
    update();
}

void ReportPageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(rect(), Qt::white);
    // The painter is created here rather than in setZoom, so several zoom changes before a paint
    // do no layout work.
    if (!painter_) {
        painter_ = std::make_unique<PagePainter>(*model_, dotsPerMm(), logicalDpiY());
    }
    painter_->paint(painter, page_);
}

ReportPreviewWindow::ReportPreviewWindow(std::shared_ptr<const PageModel> model, PrintJob job,
                                         std::shared_ptr<PreviewPrompts> prompts, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(std::move(model)), job_(std::move(job)),
      prompts_(std::move(prompts)) {
    setObjectName(QStringLiteral("frmEsikatselu"));
    setWindowTitle(QStringLiteral("Esikatselu - %1").arg(job_.caption));

    const auto button = [this](const char* name, const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        return b;
    };
    first_ = button("cEnsimmainen", QStringLiteral("|<"), QStringLiteral("Ensimmäinen sivu [Home]"));
    previous_ = button("cEdellinen", QStringLiteral("<"), QStringLiteral("Edellinen sivu [PgUp]"));
    next_ = button("cSeuraava", QStringLiteral(">"), QStringLiteral("Seuraava sivu [PgDn]"));
    last_ = button("cViimeinen", QStringLiteral(">|"), QStringLiteral("Viimeinen sivu [End]"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblSivu"));
    zoomCombo_ = new QComboBox(this);
    zoomCombo_->setObjectName(QStringLiteral("cmbZoom"));
    for (const int percent : {50, 75, 100, 125, 150, 200}) {
        zoomCombo_->addItem(QStringLiteral("%1 %").arg(percent), percent / 100.0);
    }
    // Index 2 is the 100 % entry, which matches the view's starting zoom of 1.0. It is set before
    // the connect below, so it does not call setZoom.
    zoomCombo_->setCurrentIndex(2);
    print_ = button("cTulosta", QStringLiteral("Tulosta"), QStringLiteral("Tulosta raportti tulostimelle"));
    savePdf_ = button("cTallennaPdf", QStringLiteral("Tallenna PDF"),
                      QStringLiteral("Tallenna raportti PDF-tiedostoksi"));
    close_ = button("cSulje", QStringLiteral("Sulje"), QStringLiteral("Sulje esikatselu"));
    // Saving needs a file chooser and both need a way to tell of a failure: without prompts the
    // window only shows the pages.
    savePdf_->setEnabled(prompts_ != nullptr);
    print_->setEnabled(prompts_ != nullptr);

    auto* bar = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{first_, previous_, pageLabel_, next_, last_, zoomCombo_}) {
        bar->addWidget(w);
    }
    bar->addStretch();
    bar->addWidget(print_);
    bar->addWidget(savePdf_);
    bar->addWidget(close_);

    view_ = new ReportPageView(model_, this);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrSivu"));
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    connect(first_, &QPushButton::clicked, this, &ReportPreviewWindow::firstPage);
    connect(previous_, &QPushButton::clicked, this, &ReportPreviewWindow::previousPage);
    connect(next_, &QPushButton::clicked, this, &ReportPreviewWindow::nextPage);
    connect(last_, &QPushButton::clicked, this, &ReportPreviewWindow::lastPage);
    // The combo's item data holds the zoom factor, for example 1.25 for the 125 % entry.
    connect(zoomCombo_, &QComboBox::currentIndexChanged, this,
            [this](int index) { setZoom(zoomCombo_->itemData(index).toDouble()); });
    connect(print_, &QPushButton::clicked, this, &ReportPreviewWindow::printReport);
    connect(savePdf_, &QPushButton::clicked, this, &ReportPreviewWindow::saveAsPdf);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);

    // Small enough for a laptop screen; the screen fit shrinks it further where needed.
    resize(900, 700);
    // Sets the page label and the button states for page 0 before the window is first shown.
    updateControls();
}

int ReportPreviewWindow::currentPage() const {
    return view_->page();
}
int ReportPreviewWindow::pageCount() const {
    return static_cast<int>(model_->pages.size());
}
double ReportPreviewWindow::zoom() const {
    return view_->zoom();
}

void ReportPreviewWindow::showPage(int page) {
    // The page is clamped to 0..count-1. "Next" on the last of 3 pages asks for 3 and stays on 2.
    // With no pages, max makes the upper bound 0, so clamp's bounds never cross.
    view_->setPage(std::clamp(page, 0, std::max(0, pageCount() - 1)));
    updateControls();
}

void ReportPreviewWindow::firstPage() {
    showPage(0);
}
void ReportPreviewWindow::previousPage() {
    showPage(currentPage() - 1);
}
void ReportPreviewWindow::nextPage() {
    showPage(currentPage() + 1);
}
void ReportPreviewWindow::lastPage() {
    showPage(pageCount() - 1);
}

void ReportPreviewWindow::setZoom(double zoom) {
    view_->setZoom(zoom);
    // findData looks for the exact factor, and a zoom that is not in the list leaves the combo as
    // it is. When the index does change, the combo's signal calls setZoom again with the same
    // factor. That call finds the index already current and stops there.
    const int index = zoomCombo_->findData(zoom);
    if (index >= 0 && index != zoomCombo_->currentIndex()) {
        zoomCombo_->setCurrentIndex(index);
    }
}

void ReportPreviewWindow::updateControls() {
    const int page = currentPage();
    const int count = pageCount();
    // On page 0 of 3, first and previous are off; on page 2 of 3, next and last are off.
    first_->setEnabled(page > 0);
    previous_->setEnabled(page > 0);
    next_->setEnabled(page + 1 < count);
    last_->setEnabled(page + 1 < count);
    // An empty model shows page 0 of 0 rather than page 1 of 0.
    pageLabel_->setText(QStringLiteral("Sivu %1 / %2").arg(count == 0 ? 0 : page + 1).arg(count));
}

void ReportPreviewWindow::printReport() {
    // The buttons are disabled without prompts, but these slots are public and can be called
    // directly, so they check again.
    if (!prompts_) {
        return;
    }
    if (auto reason = printOnPrinter(*model_, job_, prompts_.get())) {
        // The message names the report by its caption, or by the document name when the caption is
        // empty.
        prompts_->showError(QStringLiteral("Raportin \"%1\" tulostus epäonnistui: %2")
                                .arg(job_.caption.isEmpty() ? job_.documentName : job_.caption, *reason));
    }
}

void ReportPreviewWindow::saveAsPdf() {
    if (!prompts_) {
        return;
    }
    QString suggested = job_.documentName;
    const qsizetype dot = suggested.lastIndexOf(QLatin1Char('.'));
    // dot > 0 keeps a name that starts with a dot whole. "report.txt" suggests "report.pdf", while
    // ".profile" suggests ".profile.pdf".
    if (dot > 0) {
        suggested.truncate(dot);
    }
    const QString path = prompts_->choosePdfPath(suggested + QStringLiteral(".pdf"));
    // An empty path is taken as no choice: nothing is written and no error is shown.
    if (path.isEmpty()) {
        return;
    }
    if (auto reason = writePdf(*model_, path)) {
        prompts_->showError(QStringLiteral("Raportin \"%1\" PDF-tiedostoa ei voitu tallentaa: %2")
                                .arg(job_.caption.isEmpty() ? job_.documentName : job_.caption, *reason));
    }
}

void ReportPreviewWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        nextPage();
        break;
    case Qt::Key_PageUp:
        previousPage();
        break;
    case Qt::Key_Home:
        firstPage();
        break;
    case Qt::Key_End:
        lastPage();
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        // Other keys go on to QWidget's own handling.
        QWidget::keyPressEvent(event);
    }
}

} // namespace kontava::report
