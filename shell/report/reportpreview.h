#pragma once
// The report preview: one page at a time, page navigation, zoom (page width, whole page or
// a percentage) and "Print", which offers the print dialog. It opens at page width.

#include "shell/report/reportdocument.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    enum class Zoom { PageWidth, WholePage, Percent };

    explicit ReportPreview(ReportDocument doc, QWidget* parent = nullptr);

    const ReportDocument& document() const { return m_doc; }
    int currentPage() const { return m_page; }   // 0-based
    void setPage(int page);                      // clamped to the document
    void firstPage() { setPage(0); }
    void priorPage() { setPage(m_page - 1); }
    void nextPage() { setPage(m_page + 1); }
    void lastPage() { setPage(m_doc.pageCount() - 1); }

    Zoom zoom() const { return m_zoom; }
    void setZoom(Zoom zoom, int percent = 100);
    double dotsPerMm() const;                    // of the page as shown
    QImage pageImage() const { return m_image; }

    // Prints through the print dialog; a failure is shown in a message box.
    void print();

protected:
    // A fitting zoom follows the room the page has, from the first layout on.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void render();
    void syncControls();

    ReportDocument m_doc;
    int m_page = 0;
    Zoom m_zoom = Zoom::PageWidth;
    int m_percent = 100;
    QImage m_image;

    QToolButton* btnFirst = nullptr;
    QToolButton* btnPrior = nullptr;
    QSpinBox* edtPage = nullptr;
    QLabel* lblPageCount = nullptr;
    QToolButton* btnNext = nullptr;
    QToolButton* btnLast = nullptr;
    QComboBox* cbxZoom = nullptr;
    QToolButton* btnPrint = nullptr;
    QToolButton* btnClose = nullptr;
    QScrollArea* scrPage = nullptr;
    QLabel* lblPage = nullptr;
};
