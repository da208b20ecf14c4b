#pragma once
// The Sharp 410's (and 420's) logo editor, one screen for both graphic logos: the logo as a
// 288 x 140 black-and-white picture, drawn on with the mouse (left button black, right button
// white), opened from a bitmap (made black and white, its top-left 288 x 140 dots kept, the
// rest of a smaller picture white) and saved to one. The picture is painted from the table
// on show and written back, all 140 lines, when the screen closes. A picture file too large
// to open safely (more than 20 million dots) or that is no picture is refused with its
// reason, and the logo stays as it was.
#include "shell/maint/tfrmbasemaint.h"

#include <QImage>
#include <QPoint>

class QLabel;
class QPushButton;

// The picture the user draws on, shown twice its size.
class LogoPicture : public QWidget {
    Q_OBJECT
public:
    static constexpr int kZoom = 2;
    explicit LogoPicture(QWidget* parent = nullptr);

    QImage image;   // 288 x 140, black and white

    // The dot under widget position `at`: the zoomed square it falls in (rounding would put
    // every odd pixel on the next dot), kept inside the picture when the mouse leaves it.
    static QPoint dotAt(const QPoint& at);
    QSize sizeHint() const override;

    // The handlers the mouse events run (tests call them with dot positions).
    void imgPicMouseDown(Qt::MouseButton button, const QPoint& dot);
    void imgPicMouseMove(const QPoint& dot);
    void imgPicMouseUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_drawing = false;
    QColor m_colour;
    QPoint m_last;
};

class TfrmEcrPrgSharp410GraphicLogo : public TfrmBaseMaint {
    Q_OBJECT
public:
    static constexpr qint64 kMostDots = 20'000'000;

    TfrmEcrPrgSharp410GraphicLogo(QWidget* Owner, QWidget* HostPanel);

    LogoPicture* imgPic;
    QPushButton* btnOpen;   // "Open Pic" (hidden; the navigator's import button opens)
    QPushButton* btnSave;   // "Save Pic" (hidden; the navigator's export button saves)
    QList<QLabel*> lblNote;

    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void btnImportClick() override { btnOpenClick(); }
    void btnExportClick() override { btnSaveClick(); }
    void btnOpenClick();
    void btnSaveClick();

    // The picture from the table's lines (a missing line white), and back into all 140.
    void PaintFromTable();
    void StorePicture();
    // `file` into the picture; why it could not be, or nothing.
    QString OpenPicture(const QString& file);
};

class TfrmEcrPrgSharp420GraphicLogo : public TfrmEcrPrgSharp410GraphicLogo {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410GraphicLogo::TfrmEcrPrgSharp410GraphicLogo;
};
