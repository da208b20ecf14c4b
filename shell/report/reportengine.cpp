/*
 * Turns a banded template and its data sources into positioned drawing operations, one list per
 * page. run() builds a Run, which first compiles the template (checks pipelines and fields,
 * decodes pictures, collects the sums) and then walks the main pipeline's rows, sending bands
 * through printBand(). That path runs the band's hook, measures, breaks the page if needed, adds
 * the row to the sums and appends operations at the running position y. Handlers receive the
 * engine and change the same template items the Run points to, so their changes show in what
 * prints next. Page counts are filled in last.
 */
#include "shell/report/reportengine.h"

#include "platform/table/tableerror.h"
#include "shell/report/displayformat.h"
#include "shell/report/reportdatasource.h"
#include "shell/report/reporterror.h"
#include "shell/report/reportfaces.h"

#include <QFontMetricsF>
#include <algorithm>
#include <QImage>
#include <vector>

namespace {

// Tolerance in mm for comparing positions, so that rounding in added-up band heights does not push
// a band that exactly fills the page onto the next one.
constexpr double kEpsilon = 1e-6;

[[noreturn]] void templateFault(const QString& message)
{
    throw ReportError(ReportError::Kind::TemplateInvalid, message);
}

QFont toQFont(const ReportFont& f)
{
    QFont font(f.family);
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

// Wrapped text starts at the top of its box and flows down; a single line is centred vertically in
// it.
int textFlags(const ReportItem& item)
{
    int flags = item.align == TextAlign::Center ? Qt::AlignHCenter
              : item.align == TextAlign::Right  ? Qt::AlignRight
                                                : Qt::AlignLeft;
    if (item.wordWrap)
        flags |= Qt::AlignTop | Qt::TextWordWrap;
    else
        flags |= Qt::AlignVCenter;
    return flags;
}

// Height in mm of `text` wrapped into `widthMm`, measured at a fixed resolution so the
// layout does not depend on the screen.
double wrappedHeight(const QFont& font, double widthMm, const QString& text)
{
    constexpr double kDotsPerMm = 600 / 25.4;
    // A one-pixel image serves only as a carrier of the resolution. It is made on the first call
    // and reused; font metrics turn point sizes into dots through it.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(int(kDotsPerMm * 1000));
        image.setDotsPerMeterY(int(kDotsPerMm * 1000));
        return image;
    }();
    const QFontMetricsF metrics(font, &device);
    // The box is given in dots, so 20 mm becomes about 472 dots at 600 per inch. The huge height
    // leaves only the width to limit the text, and the result is divided back into mm.
    const QRectF box = metrics.boundingRect(QRectF(0, 0, widthMm * kDotsPerMm, 1e9), Qt::TextWordWrap, text);
    return box.height() / kDotsPerMm;
}

// Tells which items read a field and so must have it checked before layout. A count reads no
// field, nor does a calc with no function, whose value comes from its hook; a memo without a field
// prints its own text.
bool isDataItem(const ReportItem& item)
{
    return item.kind == ItemKind::DBText || item.kind == ItemKind::CheckBox
        || (item.kind == ItemKind::Calc && item.function == CalcFunction::Sum)
        || (item.kind == ItemKind::Memo && !item.field.isEmpty());
}

}  // namespace

// The state of one run. prepare() must come before layout(): it fills the band pointers, which
// layout() dereferences without checking, even for bands the template marks as not present.
struct ReportEngine::Run {
    // An item with what the run has looked up for it. The item pointer leads into the engine's
    // template, while font and source are caches that are checked again at each use, since a hook
    // may change the item.
    struct ItemRun {
        ReportItem* item = nullptr;
        const ReportHooks::TextHook* textHook = nullptr;
        // An index rather than a pointer, because the list of calcs still grows while bands are
        // compiled.
        int calc = -1;
        ReportFont fontKey;
        int font = -1;
        QString sourceName;
        ReportDataSource* source = nullptr;
        int image = -1;
        QString pendingText;     // a stretching memo's text, made while measuring
        double measured = 0;
    };
    struct BandRun {
        ReportBand* band = nullptr;
        const ReportHooks::BandHook* hook = nullptr;
        std::vector<ItemRun> items;
    };
    struct Calc {
        ItemRun* run = nullptr;
        int group = -1;          // restarts when this group (or an outer one) starts again
        bool perPage = false;
        const ReportHooks::CalcHook* hook = nullptr;
        QVariant value;
    };
    // A text whose wording needs the page count. It is kept as page and operation indexes, since
    // pointers would not survive the lists growing.
    struct Deferred {
        int page;
        int op;
        SystemField kind;
    };

    ReportEngine& e;
    ReportTemplate& tpl;
    ReportDocument doc;
    // A font appended to one list must be appended to the other, as fontOf() uses an index found
    // here to address doc.fonts.
    QList<ReportFont> fontSpecs;   // parallel to doc.fonts
    ReportDataSource* main = nullptr;
    QDateTime now;
    int pageNo = 0;
    double y = 0;
    // Where the first band below the page header goes. y still at this value means the body of the
    // page is empty, which is how needless page breaks are avoided.
    double bodyTop = 0;
    double bodyBottom = 0;
    std::vector<BandRun> bands;    // fixed once compiled: calcs point into it
    BandRun* title = nullptr;
    BandRun* pageHeader = nullptr;
    BandRun* detail = nullptr;
    BandRun* summary = nullptr;
    BandRun* pageFooter = nullptr;
    std::vector<BandRun*> groupHeaders;
    std::vector<BandRun*> groupFooters;
    struct SubRun {
        ReportDataSource* source = nullptr;
        BandRun* header = nullptr;
        BandRun* detail = nullptr;
    };
    std::vector<SubRun> subs;
    std::vector<Calc> calcs;
    std::vector<Deferred> deferred;

    Run(ReportEngine& engine) : e(engine), tpl(engine.m_tpl) {}

    // --- preparing ---------------------------------------------------------------------
    void prepare()
    {
        // Taken once, so that the date and time fields agree on every page however long the run
        // takes.
        now = e.m_printTime.isValid() ? e.m_printTime : QDateTime::currentDateTime();
        doc.title = tpl.title;
        doc.paperSize = QSizeF(tpl.page.width, tpl.page.height);
        // May be null: a report without groups or items reading this pipeline then prints its
        // title and summary with no rows.
        main = e.pipeline(tpl.pipeline);
        for (const ReportGroup& g : std::as_const(tpl.groups))
            requireField(tpl.pipeline, g.field, QStringLiteral("group ") + g.name);

        const int n = int(tpl.groups.size());
        // Calcs and the band pointers refer into this vector, so it must not reallocate. The 5
        // stands for title, page header, detail, summary and page footer; each group and each
        // sub-report adds two. One group and one sub-report give 9. Another kind of band must be
        // counted here too.
        bands.reserve(size_t(5 + 2 * n + 2 * tpl.subReports.size()));
        title = compile(tpl.titleBand, -1);
        pageHeader = compile(tpl.pageHeader, -1);
        for (int g = 0; g < n; ++g)
            groupHeaders.push_back(compile(tpl.groups[g].header, g));
        detail = compile(tpl.detail, -1);
        for (ReportSubReport& sub : tpl.subReports)
            subs.push_back(compileSubReport(sub));
        for (int g = 0; g < n; ++g)
            groupFooters.push_back(compile(tpl.groups[g].footer, g));
        summary = compile(tpl.summary, -1);
        pageFooter = compile(tpl.pageFooter, -1);
    }

    // Faults are raised here, before a page is laid out, so a wrong name is reported even when
    // there are no rows. An empty pipeline name means the template's main one.
    void requireField(const QString& pipelineName, const QString& field, const QString& who)
    {
        const QString name = pipelineName.isEmpty() ? tpl.pipeline : pipelineName;
        ReportDataSource* source = e.pipeline(name);
        if (!source)
            templateFault(QStringLiteral("%1 reads the pipeline \"%2\", which the report does not have").arg(who, name));
        if (!source->hasField(field))
            templateFault(QStringLiteral("%1 reads the field \"%2\", which \"%3\" does not have").arg(who, field, name));
    }

    SubRun compileSubReport(ReportSubReport& sub)
    {
        SubRun s;
        s.source = e.pipeline(sub.pipeline);
        if (!s.source)
            templateFault(QStringLiteral("the sub-report \"%1\" reads the pipeline \"%2\", which the report does not have")
                              .arg(sub.name, sub.pipeline));
        // Items of a sub-report default to its own pipeline. This must happen before compile(),
        // which checks the fields and would otherwise look for them in the main pipeline. An item
        // that names a pipeline keeps it.
        for (ReportBand* band : {&sub.header, &sub.detail})
            for (ReportItem& item : band->items)
                if (item.pipeline.isEmpty())
                    item.pipeline = sub.pipeline;
        s.header = compile(sub.header, -1);
        s.detail = compile(sub.detail, -1);
        return s;
    }

    // Checks and prepares a band's items whether or not the band is present, so a bad field in an
    // absent band is still an error. `group` is the index of the group the band belongs to, or -1,
    // and serves as the default for sums that restart with a group.
    BandRun* compile(ReportBand& band, int group)
    {
        bands.emplace_back();
        BandRun& b = bands.back();
        b.band = &band;
        b.hook = e.m_hooks.beforePrintOf(band.name);
        // addCalc() keeps the address of an item run, so this vector must not reallocate either.
        b.items.reserve(size_t(band.items.size()));
        for (ReportItem& item : band.items) {
            ItemRun& run = b.items.emplace_back();
            run.item = &item;
            run.textHook = e.m_hooks.getTextOf(item.name);
            const QString who = QStringLiteral("the item \"%1\"").arg(item.name);
            if (isDataItem(item))
                requireField(item.pipeline, item.field, who);
            if (item.kind == ItemKind::Image)
                run.image = addImage(item, who);
            if (item.kind == ItemKind::Calc)
                addCalc(run, group);
        }
        return &b;
    }

    int addImage(const ReportItem& item, const QString& who)
    {
        QImage image;
        if (!image.loadFromData(item.imageData))
            templateFault(QStringLiteral("%1 holds no readable picture").arg(who));
        doc.images.append(image);
        return int(doc.images.size()) - 1;
    }

    // Registers the item among the calcs, which accumulateRow() steps together whichever band they
    // print in. A calc with reset "report" gets neither a group nor the page flag, so nothing
    // restarts it.
    void addCalc(ItemRun& run, int bandGroup)
    {
        Calc c;
        c.run = &run;
        c.hook = e.m_hooks.calcOf(run.item->name);
        switch (run.item->reset) {
        case CalcReset::Report:
            break;
        case CalcReset::Page:
            c.perPage = true;
            break;
        case CalcReset::Group:
            c.group = groupIndex(run.item->resetGroup, bandGroup);
            break;
        }
        c.value = initialValue(*run.item);
        run.calc = int(calcs.size());
        calcs.push_back(c);
    }

    int groupIndex(const QString& name, int bandGroup) const
    {
        // Without a name the sum restarts with its own band's group, or with the innermost group
        // when its band belongs to none. With two groups, a sum in the outer footer gets 0 and one
        // in the summary gets 1. With no groups the result is -1, which restartGroup() does not
        // match.
        if (name.isEmpty())
            return bandGroup >= 0 ? bandGroup : int(tpl.groups.size()) - 1;
        for (int g = 0; g < tpl.groups.size(); ++g)
            if (tpl.groups[g].name.compare(name, Qt::CaseInsensitive) == 0)
                return g;
        templateFault(QStringLiteral("a sum restarts with the group \"%1\", which the report does not have").arg(name));
    }

    static QVariant initialValue(const ReportItem& item)
    {
        switch (item.function) {
        case CalcFunction::Sum:
            return 0.0;
        case CalcFunction::Count:
            return qint64(0);
        case CalcFunction::None:
            break;
        }
        return {};
    }

    // --- laying out --------------------------------------------------------------------
    void layout()
    {
        startPage();
        printBand(*title);
        bool anyRow = false;
        if (main) {
            const int n = int(tpl.groups.size());
            QVariantList last(n);
            main->first();
            while (!main->eof()) {
                // The outermost group that starts again with this row: 0 on the first row, n when
                // no group changed. If the outer of two groups changes, level is 0 and the inner
                // one restarts too, even if its own field kept its value.
                int level = anyRow ? n : 0;
                for (int g = 0; anyRow && g < n; ++g)
                    if (main->value(tpl.groups[g].field) != last[g]) {
                        level = g;
                        break;
                    }
                // The footers print before restartGroup() runs, while their sums still hold the
                // group that ended; the new row has not been added yet.
                if (anyRow)
                    for (int g = n - 1; g >= level; --g)
                        printBand(*groupFooters[size_t(g)]);
                for (int g = level; g < n; ++g) {
                    restartGroup(g);
                    last[g] = main->value(tpl.groups[g].field);
                    // No break before the first group, so it follows the title, and none when the
                    // body is still empty, for instance because a footer has just moved to a fresh
                    // page.
                    if (tpl.groups[g].newPage && anyRow && y > bodyTop + kEpsilon)
                        newPage();
                    printBand(*groupHeaders[size_t(g)]);
                }
                printBand(*detail, true);
                printSubReports();
                anyRow = true;
                main->next();
            }
            if (anyRow)
                for (int g = n - 1; g >= 0; --g)
                    printBand(*groupFooters[size_t(g)]);
        }
        printBand(*summary);
        finishPage();
        resolveDeferred();
    }

    // Each sub-report's rows for the main pipeline's current row, under its header.
    void printSubReports()
    {
        for (SubRun& s : subs) {
            // The sub-report's pipeline is rewound for each main row. A source linked to the main
            // one then shows that row's records; without any, the header is left out too.
            if (!s.source->first())
                continue;
            printBand(*s.header);
            while (!s.source->eof()) {
                // Printed without accumulating: sums and counts step once per main row, not per
                // sub-report row.
                printBand(*s.detail);
                s.source->next();
            }
        }
    }

    void startPage()
    {
        doc.pages.append(ReportPage());
        // The number goes up before the page header's hook runs, so that pageNo() there already
        // gives the new page.
        ++pageNo;
        // Page sums restart only here, after finishPage() has printed the old page's footer with
        // them.
        for (Calc& c : calcs)
            if (c.perPage)
                c.value = initialValue(*c.run->item);
        y = tpl.page.marginTop;
        // Room for the footer is kept whenever the band is present, even if a hook hides it, so
        // the body has the same lower edge on each page.
        bodyBottom = tpl.page.height - tpl.page.marginBottom
                   - (tpl.pageFooter.present ? tpl.pageFooter.height : 0);
        if (pageHeader->band->present) {
            runHook(*pageHeader);
            if (pageHeader->band->visible) {
                // Must come before emitBand(), because measuring also makes the texts that
                // stretching memos print.
                const double h = bandHeight(*pageHeader);
                emitBand(*pageHeader, y);
                y += h;
            }
        }
        bodyTop = y;
    }

    void finishPage()
    {
        if (!pageFooter->band->present)
            return;
        runHook(*pageFooter);
        if (pageFooter->band->visible) {
            // Called for its side effect, the text and height of stretching memos. The result is
            // not used, since the footer is placed by its template height.
            bandHeight(*pageFooter);
            emitBand(*pageFooter, tpl.page.height - tpl.page.marginBottom - pageFooter->band->height);
        }
    }

    void newPage()
    {
        finishPage();
        startPage();
    }

    // Restarts the sums of this one group. layout() calls it for each group from the changed one
    // inward, which is how an outer change reaches the inner sums.
    void restartGroup(int group)
    {
        for (Calc& c : calcs)
            if (c.group == group)
                c.value = initialValue(*c.run->item);
    }

    void runHook(BandRun& b)
    {
        if (b.hook)
            (*b.hook)(e);
    }

    // Prints a band at y, on a new page if it does not fit. The hook comes first because it may
    // hide the band or change what is measured. `accumulate` is set for the detail band, which is
    // where a main row enters the sums.
    void printBand(BandRun& b, bool accumulate = false)
    {
        if (b.band->present)
            runHook(b);
        // A row whose band is hidden or absent still counts. A template with only a summary can
        // therefore total the whole pipeline.
        if (!b.band->present || !b.band->visible) {
            if (accumulate)
                accumulateRow();
            return;
        }
        const double h = bandHeight(b);
        // The second condition lets a band taller than the page print at the top of the body and
        // run over, instead of leaving an empty page before it.
        if (y + h > bodyBottom + kEpsilon && y > bodyTop + kEpsilon)
            newPage();
        // Added after the page break, so a row belongs to the total of the page it prints on. If a
        // page holds 25.25 and a row of 1,000.00 moves to the next one, the footer in between must
        // still show 25.25.
        if (accumulate)
            accumulateRow();
        emitBand(b, y);
        y += h;
    }

    void accumulateRow()
    {
        for (Calc& c : calcs) {
            const ReportItem& item = *c.run->item;
            if (item.function == CalcFunction::Sum)
                c.value = c.value.toDouble() + source(*c.run)->value(item.field).toDouble();
            else if (item.function == CalcFunction::Count)
                c.value = c.value.toLongLong() + 1;
            // The hook sees the value with this row already added and may replace it; for a calc
            // with no function it is the only thing that changes the value.
            if (c.hook)
                (*c.hook)(e, c.value);
        }
    }

    // The band's height, grown for stretching memos (whose texts are made here, once).
    double bandHeight(BandRun& b)
    {
        double h = b.band->height;
        for (ItemRun& run : b.items) {
            const ReportItem& item = *run.item;
            if (item.kind != ItemKind::Memo || !item.visible || !item.stretch)
                continue;
            run.pendingText = memoText(run);
            run.measured = wrappedHeight(doc.fonts[fontOf(run)], item.rect.width(), run.pendingText);
            // The item's offset in the band counts too: in a band of 6 mm, a memo at 1 mm that
            // measures 9 mm gives 10 mm. A short text does not shrink the band or the item's box.
            h = std::max(h, item.rect.y() + std::max(item.rect.height(), run.measured));
        }
        return h;
    }

    // The item's data source, looked up again when a hook has given the item another pipeline. A
    // name that is not registered ends the run here, since prepare() could not check it.
    ReportDataSource* source(ItemRun& run)
    {
        const QString& name = run.item->pipeline;
        if (!run.source || name != run.sourceName) {
            run.sourceName = name;
            run.source = e.pipeline(name.isEmpty() ? tpl.pipeline : name);
            if (!run.source)
                templateFault(QStringLiteral("the item \"%1\" reads the pipeline \"%2\", which the report does not have")
                                  .arg(run.item->name, name));
        }
        return run.source;
    }

    // Equal fonts share one entry in the document. The item's current font is compared on each
    // call, so a hook can change it from row to row.
    int fontOf(ItemRun& run)
    {
        if (run.font >= 0 && run.fontKey == run.item->font)
            return run.font;
        run.fontKey = run.item->font;
        run.font = int(fontSpecs.indexOf(run.fontKey));
        if (run.font < 0) {
            fontSpecs.append(run.fontKey);
            doc.fonts.append(toQFont(run.fontKey));
            run.font = int(doc.fonts.size()) - 1;
        }
        return run.font;
    }

    // The text of a row's field as the item prints it; a text value through the report's
    // field-text hook.
    QString fieldText(ItemRun& run)
    {
        const ReportItem& item = *run.item;
        const QVariant value = source(run)->value(item.field);
        QString text = DisplayFormat::text(value, item.format);
        if (value.typeId() == QMetaType::QString)
            if (const ReportHooks::FieldTextHook* hook = e.m_hooks.fieldText())
                (*hook)(text);
        return text;
    }

    QString memoText(ItemRun& run)
    {
        const ReportItem& item = *run.item;
        QString text = item.field.isEmpty() ? item.text : fieldText(run);
        if (run.textHook)
            (*run.textHook)(e, text);
        return text;
    }

    // Appends the band's items to the current page. Item boxes are relative to the band, so they
    // are moved by the left margin and `top`. The operations follow the order of the template's
    // items, which lets a later item draw over an earlier one.
    void emitBand(BandRun& b, double top)
    {
        const double left = tpl.page.marginLeft;
        for (ItemRun& run : b.items) {
            const ReportItem& item = *run.item;
            if (!item.visible)
                continue;
            const QRectF rect = item.rect.translated(left, top);
            switch (item.kind) {
            case ItemKind::Label:
                addText(run, rect, withHook(run, item.text));
                break;
            case ItemKind::DBText:
                addText(run, rect, withHook(run, fieldText(run)));
                break;
            case ItemKind::Calc:
                addText(run, rect, withHook(run, DisplayFormat::text(calcs[size_t(run.calc)].value, item.format)));
                break;
            case ItemKind::System:
                addSystem(run, rect);
                break;
            case ItemKind::Memo:
                // Reuses what bandHeight() made, so the text hook runs once per printing and the
                // text matches the height that was measured.
                if (item.stretch) {
                    QRectF grown = rect;
                    grown.setHeight(std::max(rect.height(), run.measured));
                    addText(run, grown, run.pendingText);
                } else {
                    addText(run, rect, memoText(run));
                }
                break;
            case ItemKind::Line:
                addShape(run, rect, DrawOp::Kind::Line);
                break;
            case ItemKind::CheckBox:
                addCheckBox(run, rect, source(run)->value(item.field).toBool());
                break;
            case ItemKind::Shape:
                addShape(run, rect,
                         item.shape == ShapeKind::Ellipse     ? DrawOp::Kind::Ellipse
                         : item.shape == ShapeKind::RoundRect ? DrawOp::Kind::RoundRect
                                                              : DrawOp::Kind::Rect);
                break;
            case ItemKind::Image: {
                DrawOp op;
                op.kind = DrawOp::Kind::Image;
                op.rect = rect;
                op.component = item.name;
                op.image = run.image;
                doc.pages.last().ops.append(op);
                break;
            }
            }
        }
    }

    QString withHook(ItemRun& run, QString text)
    {
        if (run.textHook)
            (*run.textHook)(e, text);
        return text;
    }

    void addText(ItemRun& run, const QRectF& rect, const QString& text)
    {
        DrawOp op;
        op.kind = DrawOp::Kind::Text;
        op.rect = rect;
        op.text = text;
        op.component = run.item->name;
        op.font = fontOf(run);
        op.flags = textFlags(*run.item);
        op.color = run.item->font.color;
        doc.pages.last().ops.append(op);
    }

    // A square as high as the text in its box (placed as the item aligns), and a tick in
    // it when `checked`.
    void addCheckBox(ItemRun& run, const QRectF& rect, bool checked)
    {
        // In a box 10 mm wide and 4 mm high the square is 3.5 mm; centred, it starts 3.25 mm from
        // the left edge of the box.
        const double side = std::min({rect.height(), rect.width(), 3.5});
        const double x = run.item->align == TextAlign::Right    ? rect.right() - side
                         : run.item->align == TextAlign::Center ? rect.center().x() - side / 2
                                                                : rect.left();
        const QRectF box(x, rect.center().y() - side / 2, side, side);
        addShape(run, box, DrawOp::Kind::Rect);
        if (!checked)
            return;
        // The low point where the two strokes of the tick meet. For a 3.5 mm square it lies 1.4 mm
        // from the left and 2.8 mm from the top.
        const QPointF low(box.left() + side * 0.4, box.bottom() - side * 0.2);
        addShape(run, QRectF(QPointF(box.left() + side * 0.15, box.top() + side * 0.5), low), DrawOp::Kind::Line);
        // This stroke rises, so its rectangle has a negative height. Normalizing it would swap the
        // corners and flip the line.
        addShape(run, QRectF(low, QPointF(box.right() - side * 0.15, box.top() + side * 0.2)), DrawOp::Kind::Line);
    }

    void addShape(ItemRun& run, const QRectF& rect, DrawOp::Kind kind)
    {
        DrawOp op;
        op.kind = kind;
        op.rect = rect;
        op.component = run.item->name;
        op.color = run.item->penColor;
        op.penWidth = run.item->penWidth;
        op.fill = run.item->fillColor;
        doc.pages.last().ops.append(op);
    }

    void addSystem(ItemRun& run, const QRectF& rect)
    {
        const ReportItem& item = *run.item;
        switch (item.system) {
        case SystemField::Date:
            addText(run, rect, withHook(run, DisplayFormat::text(now.date(), item.format)));
            return;
        case SystemField::Time:
            addText(run, rect, withHook(run, DisplayFormat::text(now.time(), item.format)));
            return;
        case SystemField::DateTime:
            addText(run, rect, withHook(run, DisplayFormat::text(now, item.format)));
            return;
        case SystemField::PageNo:
            addText(run, rect, withHook(run, QString::number(pageNo)));
            return;
        case SystemField::PageNoDesc:
            addText(run, rect, withHook(run, QStringLiteral("Page %1").arg(pageNo)));
            return;
        case SystemField::PageCount:
        case SystemField::PageSetDesc:
            // The count is known only at the end.
            addText(run, rect, QString());
            // Records the empty text just added, which is the last operation of the current page;
            // pages are indexed from 0 while pageNo starts at 1.
            deferred.push_back({pageNo - 1, int(doc.pages.last().ops.size()) - 1, item.system});
            return;
        }
    }

    // Runs after the last page is finished, when the count is final. It writes only the text, into
    // a box and alignment already set.
    void resolveDeferred()
    {
        const int count = doc.pageCount();
        for (const Deferred& d : deferred) {
            DrawOp& op = doc.pages[d.page].ops[d.op];
            op.text = d.kind == SystemField::PageCount ? QString::number(count)
                                                       : QStringLiteral("Page %1 of %2").arg(d.page + 1).arg(count);
        }
    }
};

ReportEngine::ReportEngine(ReportTemplate tpl) : m_tpl(std::move(tpl))
{
    // Also links the faces' start-up mapping into every program that lays reports out.
    useReportFaces();
}

ReportEngine::~ReportEngine() = default;

// Null removes the pipeline. Names are lower-cased here and in pipeline(), so they match whatever
// their case.
void ReportEngine::setPipeline(const QString& name, ReportDataSource* source)
{
    if (source)
        m_pipelines.insert(name.toLower(), source);
    else
        m_pipelines.remove(name.toLower());
}

ReportDataSource* ReportEngine::pipeline(const QString& name) const
{
    return m_pipelines.value(name.toLower(), nullptr);
}

ReportDocument ReportEngine::run()
{
    m_run = std::make_unique<Run>(*this);
    // Ends the run on both a normal return and an exception, after the returned document has been
    // moved out. From then on pageNo() gives 0 again.
    struct Reset {
        std::unique_ptr<Run>& run;
        ~Reset() { run.reset(); }
    } reset{m_run};
    try {
        m_run->prepare();
        m_run->layout();
    } catch (const platform::TableError& error) {
        throw ReportError(ReportError::Kind::Data, error.message());
    }
    return std::move(m_run->doc);
}

// Gives the first item with the name, ignoring case, or nullptr. It is the object the run itself
// reads, so a handler's change takes effect without being copied anywhere.
ReportItem* ReportEngine::component(const QString& name)
{
    for (ReportBand* b : m_tpl.bands())
        for (ReportItem& item : b->items)
            if (item.name.compare(name, Qt::CaseInsensitive) == 0)
                return &item;
    return nullptr;
}

ReportBand* ReportEngine::band(const QString& name)
{
    for (ReportBand* b : m_tpl.bands())
        if (b->name.compare(name, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

QVariant ReportEngine::value(const QString& field) const
{
    return value(m_tpl.pipeline, field);
}

// An unknown pipeline gives an invalid value here, unlike an item that reads one, which ends the
// run.
QVariant ReportEngine::value(const QString& pipelineName, const QString& field) const
{
    const ReportDataSource* source = pipeline(pipelineName);
    return source ? source->value(field) : QVariant();
}

int ReportEngine::pageNo() const
{
    return m_run ? m_run->pageNo : 0;
}
