#pragma once
// A banded report layout as a value: the page, the bands (title, page header, group headers
// and footers, detail, summary, page footer) and the components on them. Every length is
// in millimetres, measured from the top-left corner of the band (items) or of the paper
// (page). A report form reaches a component by its name and may change any public field
// before the component's band prints; the engine works on its own copy, so the loaded
// template stays as it was.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

struct ReportFont {
    QString family = QStringLiteral("Arial");
    double size = 10;   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    bool operator==(const ReportFont&) const = default;
};

// CheckBox: a box over a field of the pipeline's row, ticked when the value is true.
enum class ItemKind { Label, DBText, Calc, System, Line, Shape, Image, Memo, CheckBox };
enum class CalcFunction { Sum, Count, None };   // None: the value comes from an onCalc hook only
enum class CalcReset { Report, Group, Page };
enum class SystemField { Date, Time, DateTime, PageNo, PageNoDesc, PageCount, PageSetDesc };
enum class ShapeKind { Rectangle, RoundRect, Ellipse };
enum class TextAlign { Left, Center, Right };

struct ReportItem {
    ItemKind kind = ItemKind::Label;
    QString name;
    QRectF rect;                  // x, y, w, h in mm inside the band
    bool visible = true;
    ReportFont font;
    TextAlign align = TextAlign::Left;
    QString text;                 // label and memo text; unused by data items
    QString pipeline;             // data items; empty: the report's main pipeline
    QString field;
    QString format;               // display format of the value (see DisplayFormat)
    CalcFunction function = CalcFunction::Sum;
    CalcReset reset = CalcReset::Report;
    QString resetGroup;           // reset Group: the group's name; empty: the group of the band
    SystemField system = SystemField::Date;
    bool wordWrap = false;        // memo: true
    bool stretch = false;         // memo: the band grows to fit the wrapped text
    double penWidth = 0.25;       // lines and shape outlines, mm
    QColor penColor = Qt::black;
    QColor fillColor;             // shapes; invalid: not filled
    ShapeKind shape = ShapeKind::Rectangle;
    QByteArray imageData;         // picture file contents (PNG, BMP, JPEG ...)
};

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

struct ReportBand {
    explicit ReportBand(BandKind k = BandKind::Detail) : kind(k) {}
    BandKind kind;
    QString name;
    bool present = false;         // a template need not have every band
    bool visible = true;
    double height = 0;            // mm
    QList<ReportItem> items;
};

// One level of grouping on a field of the main pipeline, outermost first in the template.
struct ReportGroup {
    QString name;
    QString field;
    bool newPage = false;         // each group after the first starts on a new page
    ReportBand header{BandKind::GroupHeader};
    ReportBand footer{BandKind::GroupFooter};
};

// A list printed with each row of the main pipeline, after its detail band: the rows of
// `pipeline` (a table linked to the main one, which follows it by itself) through `detail`,
// headed by `header` when there are any. Its items read `pipeline` unless they name another.
// Sums and counts stay the main pipeline's: one placed here adds its field once a main row.
struct ReportSubReport {
    QString name;
    QString pipeline;
    ReportBand header{BandKind::GroupHeader};
    ReportBand detail{BandKind::Detail};
};

struct ReportPageSetup {
    QString paperName = QStringLiteral("Letter");   // informative; width and height rule
    double width = 215.9;
    double height = 279.4;
    double marginLeft = 6.35;
    double marginTop = 6.35;
    double marginRight = 6.35;
    double marginBottom = 6.35;
    bool landscape() const { return width > height; }
};

struct ReportTemplate {
    static constexpr int kVersion = 1;
    QString title;                // shown as the preview's caption
    QString pipeline = QStringLiteral("DBPipeline");   // the main pipeline the detail walks
    ReportPageSetup page;
    ReportBand titleBand{BandKind::Title};
    ReportBand pageHeader{BandKind::PageHeader};
    ReportBand detail{BandKind::Detail};
    ReportBand summary{BandKind::Summary};
    ReportBand pageFooter{BandKind::PageFooter};
    QList<ReportGroup> groups;
    QList<ReportSubReport> subReports;   // printed after the detail band, in this order

    // Every band, in print order for one group level (title, header, group headers, detail,
    // the sub-reports' header and detail, group footers, summary, footer); the bands that are
    // not present are included.
    QList<const ReportBand*> bands() const;
    QList<ReportBand*> bands();
    const ReportItem* item(const QString& name) const;   // nullptr when absent
};
