#pragma once
// What a graph window shows, apart from its data: the series bound to the window's rows and
// the chart options the "Advanced Graph Options" dialog changes.

#include <QColor>
#include <QString>

struct GraphSeries {
    enum class Kind { Bar, HorizontalBar, Line, Pie };
    GraphSeries(Kind k, QString t, QString label, QString value, QColor c = {})
        : kind(k), title(std::move(t)), labelField(std::move(label)), valueField(std::move(value)), color(c)
    {
    }
    Kind kind = Kind::Bar;
    QString title;               // legend text of the series (bars and lines)
    QString labelField;          // category of each row: the x axis, or the pie slice's name
    QString labelFormat;         // the labels' display format ("h:mm AP"); empty: as stored
    QString valueField;          // the number charted
    QColor color;                // invalid: the chart's own palette
    bool colorEach = false;      // bars: each row its own colour and legend entry
    bool showMarks = false;      // the value printed at each bar, point or slice
    // What a mark of a bar coloured on its own says: its value, or its label and its share
    // of the whole ("FOOD 80%").
    enum class MarkStyle { Value, LabelAndPercent };
    MarkStyle markStyle = MarkStyle::Value;
    // Bars coloured on their own: the legend gives each row's value after its label.
    bool legendValues = false;
    // Bars coloured on their own: each drawn with a gradient from its colour to white, left
    // to right, and this part of its category wide (0: the chart's own width).
    bool gradientBars = false;
    double barWidth = 0;
    // The values' display format: a pie slice's name carries its value in it, bars and lines
    // label their value axis with it.
    QString valueFormat;
    // Pies: the slices below this share of the whole (percent; 0: none) go together into
    // one slice named `otherLabel`.
    double otherBelowPercent = 0;
    QString otherLabel = QStringLiteral("Other");
    // An inactive series stays in the window's list (its settings kept) but is not drawn.
    bool active = true;
};

struct GraphOptions {
    bool allowZoom = true;       // drag a rectangle to zoom
    bool animatedZoom = false;
    int animatedZoomSteps = 8;   // frames of the zoom animation
    QString title;
    bool titleBold = false;
    bool titleItalic = false;
    Qt::Alignment legendAlignment = Qt::AlignTop;   // the side of the chart the legend takes
    bool gradientVisible = false;
    QColor gradientStart = Qt::white;
    QColor gradientEnd = Qt::yellow;
    int gradientDirection = 0;   // kept for the dialog; the chart draws top to bottom
    // The three-dimensional view has no counterpart in the charts we draw: the values are
    // kept so the dialog shows what was chosen, and change nothing.
    bool view3D = false;
    int rotation = 345;
    int elevation = 345;
    int horizOffset = 0;
    int vertOffset = 0;
    int zoom3D = 100;
};
