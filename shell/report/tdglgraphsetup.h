#pragma once
// "Advanced Graph Options": changes a graph window's chart while it is open. The controls
// start from the chart's current options and write every change through at once; the
// "Series" page of the old dialog is gone (the windows fix their own series).

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QSlider;
class QSpinBox;
class QTabWidget;
class TfrmBaseGraph;

class TdglGraphSetup : public QDialog {
    Q_OBJECT
public:
    TdglGraphSetup(TfrmBaseGraph* graph, const QString& seriesType, int chartKind);

    TfrmBaseGraph* Graph = nullptr;
    QString SeriesType;
    int ChartKind = 0;

    // The colours the colour lists offer, in order.
    static const QList<QPair<QString, QColor>>& colourChoices();

    void FormCreate();
    void chkAllowZoomClick();
    void chkAnimatedZoomClick();
    void edtStepChange();          // 0 steps become 5
    void edtTitleChange();
    void chkGradientVisibleClick();
    void cbxGradientStartColorCloseUp();
    void cbxGradientEndColorCloseUp();
    void cbxGradientDirCloseUp();  // the direction changes nothing
    void chk3DVisibleClick();
    void barRotationChange();
    void barElevationChange();
    void barHorzOffsetChange();
    void barVertOffsetChange();
    void barZoomChange();

    QTabWidget* PageControl1 = nullptr;   // the single page "Chart"
    QTabWidget* pgcChart = nullptr;       // "General", "Panel", "3D"
    QCheckBox* chkAllowZoom = nullptr;
    QCheckBox* chkAnimatedZoom = nullptr;
    QSpinBox* edtStep = nullptr;
    QPlainTextEdit* edtTitle = nullptr;
    QCheckBox* chkGradientVisible = nullptr;
    QComboBox* cbxGradientStartColor = nullptr;
    QComboBox* cbxGradientEndColor = nullptr;
    QComboBox* cbxGradientDir = nullptr;
    QCheckBox* chk3DVisible = nullptr;
    QSlider* barRotation = nullptr;
    QSlider* barElevation = nullptr;
    QSlider* barHorzOffset = nullptr;
    QSlider* barVertOffset = nullptr;
    QSlider* barZoom = nullptr;

private:
    void buildUi();
    template <typename F>
    void change(F&& edit);
};
