#pragma once
// The modeless preview window of a report: one page at a time, first/previous/next/last, zoom,
// print on the printer chosen for the report, save as PDF.

#include "report_output.h"
#include "report_page_model.h"
#include "report_page_painter.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace kontava::report {

class PreviewPrompts;

// Draws one page of the model at the preview's zoom.
class ReportPageView : public QWidget {
    Q_OBJECT
public:
    ReportPageView(std::shared_ptr<const PageModel> model, QWidget* parent = nullptr);
    void setPage(int page);
    void setZoom(double zoom);
    int page() const { return page_; }
    double zoom() const { return zoom_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double dotsPerMm() const;
    std::shared_ptr<const PageModel> model_;
    // Kept while the zoom stays, so paging on reuses the laid-out texts.
    std::unique_ptr<PagePainter> painter_;
    int page_ = 0;
    double zoom_ = 1.0;
};

class ReportPreviewWindow : public QWidget {
    Q_OBJECT
public:
    ReportPreviewWindow(std::shared_ptr<const PageModel> model, PrintJob job,
                        std::shared_ptr<PreviewPrompts> prompts, QWidget* parent = nullptr);

    int currentPage() const; // 0-based
    int pageCount() const;
    double zoom() const;

public slots:
    void showPage(int page);
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void setZoom(double zoom);
    void printReport();
    void saveAsPdf();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateControls();

    std::shared_ptr<const PageModel> model_;
    PrintJob job_;
    std::shared_ptr<PreviewPrompts> prompts_;
    ReportPageView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QPushButton* first_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* last_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QComboBox* zoomCombo_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* savePdf_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace kontava::report
