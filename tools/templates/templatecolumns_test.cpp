// Every default template of every family, and its consolidated twin, printed with the widest
// value each of its fields can hold, in the fonts the kit installs: no column cuts its title
// or a value. Titles and captions are known texts and fit their boxes as they stand; a value
// as wide as its field allows prints whole inside its column (drawn narrower when it must),
// as the PDF's words show.
#include "engine/ecrregistry.h"
#include "engine/machine.h"
#include "registers/families.h"
#include "shell/report/displayformat.h"
#include "shell/report/reportdatasource.h"
#include "shell/report/reportengine.h"
#include "shell/report/reportpainter.h"
#include "shell/report/templatecatalog.h"

#include <QDate>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::FieldDef;
using platform::FieldType;

using FieldsByName = QHash<QString, FieldDef>;   // lower-case field name

// The widest value of a field of `def`'s type and size.
QVariant widestValue(const FieldDef& def)
{
    switch (def.type) {
    case FieldType::String:
    case FieldType::Memo:
        return QString(def.size > 0 ? def.size : 40, u'W');   // W: the widest letter a register prints
    case FieldType::Integer:
    case FieldType::AutoInc:
        return qint64(-2147483647) - 1;
    case FieldType::Word:
        return 65535;
    case FieldType::LargeInt:
        return qint64(-999999999999999);
    case FieldType::Float:
    case FieldType::Currency:
        return -9999999999999.99;
    case FieldType::Boolean:
        return false;
    case FieldType::Date:
        return QDate(2088, 12, 28);
    case FieldType::Time:
        return QTime(20, 58, 58);
    case FieldType::DateTime:
        return QDateTime(QDate(2088, 12, 28), QTime(20, 58, 58));
    default:
        return QString(40, u'W');
    }
}

void addFields(FieldsByName& fields, const FieldDefs& defs)
{
    for (const FieldDef& d : defs) {
        FieldDef& kept = fields[d.name.toLower()];
        if (kept.name.isEmpty() || d.size > kept.size)
            kept = d;
    }
}

// The fields of the table each template prints (its main pipeline), by template file name:
// the report classes' tables for the poll reports and their "Cons" twins, the programming
// files' tables for the listings.
QHash<QString, FieldsByName> fieldsByTemplate()
{
    RegisterFamilies();
    QHash<QString, FieldsByName> byTemplate;
    for (const QString& name : EcrRptClasses().names()) {
        const std::unique_ptr<tEcrRpt> rpt = EcrRptClasses().create(name);
        const QString file = rpt->GetTemplateName().toLower();
        if (file.isEmpty())
            continue;
        addFields(byTemplate[file], rpt->GetFieldDefs());
        addFields(byTemplate[QStringLiteral("cons") + file], rpt->GetFieldDefs());
    }
    for (const QString& name : EcrPrgClasses().names()) {
        const std::unique_ptr<tEcrPrg> prg = EcrPrgClasses().create(name);
        const QString file = prg->GetReportTemplate().toLower();
        if (!file.isEmpty())
            addFields(byTemplate[file], prg->GetFieldDefs());
    }
    return byTemplate;
}

// One row of the widest values of `fields`; a field it does not know (a looked-up name) is
// as wide as any text the report shows.
class WidestRow : public ReportDataSource {
public:
    explicit WidestRow(FieldsByName fields, QVariantHash given = {})
        : m_fields(std::move(fields)), m_given(std::move(given))
    {
    }
    bool first() override { return m_atRow = true; }
    bool next() override { return m_atRow = false; }
    bool eof() const override { return !m_atRow; }
    bool hasField(const QString&) const override { return true; }
    QVariant value(const QString& field) const override
    {
        if (m_given.contains(field.toLower()))
            return m_given.value(field.toLower());
        const auto it = m_fields.constFind(field.toLower());
        return it == m_fields.constEnd() ? QVariant(QString(40, u'W')) : widestValue(*it);
    }

private:
    FieldsByName m_fields;
    QVariantHash m_given;   // lower-case field name: the value the row holds instead
    bool m_atRow = false;
};

// Every pipeline a template reads.
QStringList pipelinesOf(const ReportTemplate& t)
{
    QStringList names{t.pipeline};
    for (const ReportBand* band : t.bands())
        for (const ReportItem& item : band->items)
            if (!item.pipeline.isEmpty() && !names.contains(item.pipeline, Qt::CaseInsensitive))
                names.append(item.pipeline);
    for (const ReportSubReport& sub : t.subReports)
        if (!names.contains(sub.pipeline, Qt::CaseInsensitive))
            names.append(sub.pipeline);
    return names;
}

ReportDocument printWidest(const ReportTemplate& t, const FieldsByName& mainFields, const QVariantHash& given = {})
{
    FieldsByName pollFields;
    addFields(pollFields, tEcrAllPolls::FieldDefs());
    std::vector<std::unique_ptr<WidestRow>> rows;
    ReportEngine engine(t);
    for (const QString& pipeline : pipelinesOf(t)) {
        const bool main = pipeline.compare(t.pipeline, Qt::CaseInsensitive) == 0;
        const bool poll = pipeline.compare(QLatin1String("DBPipeline1"), Qt::CaseInsensitive) == 0;
        rows.push_back(std::make_unique<WidestRow>(main ? mainFields : poll ? pollFields : FieldsByName{},
                                                   main ? given : QVariantHash{}));
        engine.setPipeline(pipeline, rows.back().get());
    }
    return engine.run();
}

// A word of a PDF page as poppler reads it, in millimetres. Poppler places a word by its
// glyphs' advances and the text matrix, whatever clip is around it: a text cut at its box
// still reads wider than the box.
struct PdfWord {
    QString text;
    double left, right, middle;
};

QList<PdfWord> wordsOfFirstPage(const ReportDocument& doc, const QString& pdf)
{
    ReportDocument first = doc;
    first.pages = {doc.pages.first()};
    ReportPainter::writePdf(first, pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    constexpr double kMmPerPt = 25.4 / 72;
    QList<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(5);
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'").replace("&amp;", "&");
        words.append({text, m.captured(1).toDouble() * kMmPerPt, m.captured(3).toDouble() * kMmPerPt,
                      (m.captured(2).toDouble() + m.captured(4).toDouble()) / 2 * kMmPerPt});
    }
    return words;
}

// The word lies inside the box of a text of its line that holds it.
bool insideItsBox(const PdfWord& word, const ReportPage& page)
{
    constexpr double kTolerance = 0.3;   // mm: poppler's rounding and a glyph's side bearing
    for (const DrawOp& op : page.ops)
        if (op.kind == DrawOp::Kind::Text && op.rect.top() <= word.middle && word.middle <= op.rect.bottom()
            && op.text.contains(word.text) && word.left >= op.rect.left() - kTolerance
            && word.right <= op.rect.right() + kTolerance)
            return true;
    return false;
}

struct Printed {
    QString templateName;
    ReportDocument doc;
    QStringList labels;   // the names of its label items: texts it holds itself
    ReportTemplate layout;

    bool isLabel(const DrawOp& op) const { return labels.contains(op.component, Qt::CaseInsensitive); }
};

QStringList labelsOf(const ReportTemplate& t)
{
    QStringList names;
    for (const ReportBand* band : t.bands())
        for (const ReportItem& item : band->items)
            if (item.kind == ItemKind::Label)
                names.append(item.name);
    return names;
}

Printed print(const QString& name, const ReportTemplate& t, const FieldsByName& fields, const QVariantHash& given)
{
    return {name, printWidest(t, fields, given), labelsOf(t), t};
}

// Every template of the catalog and its "Cons" twin, each printed with `given` and the widest
// values of its other fields.
std::vector<Printed> everyTemplatePrinted(const QVariantHash& given = {})
{
    RegisterFamilies();
    TemplateCatalog catalog;
    registerShellTemplates(catalog);
    RegisterFamilyTemplates(catalog);
    const QHash<QString, FieldsByName> fields = fieldsByTemplate();
    std::vector<Printed> printed;
    for (const TemplateCatalog::Entry& e : catalog.entries()) {
        printed.push_back(print(e.fileName, e.build(false), fields.value(e.fileName.toLower()), given));
        if (e.withConsolidated) {
            const QString cons = QStringLiteral("Cons") + e.fileName;
            printed.push_back(print(cons, e.build(true), fields.value(cons.toLower()), given));
        }
    }
    return printed;
}

const std::vector<Printed>& printedTemplates()
{
    static const std::vector<Printed> printed = everyTemplatePrinted();
    return printed;
}

}  // namespace

TEST(TemplateColumns, EveryFamilysTemplatesAndTheirTablesAreWalked)
{
    const std::vector<Printed>& printed = printedTemplates();
    const QHash<QString, FieldsByName> fields = fieldsByTemplate();
    int withFields = 0;
    for (const Printed& p : printed)
        withFields += fields.contains(p.templateName.toLower());
    // Every family ships templates, and nearly all of them print a table the families declare.
    EXPECT_GT(printed.size(), 60u);
    EXPECT_GT(withFields, int(printed.size()) * 9 / 10);
}

TEST(TemplateColumns, EveryTitleAndCaptionFitsItsBox)
{
    for (const Printed& p : printedTemplates())
        for (const ReportPage& page : p.doc.pages)
            for (const DrawOp& op : page.ops) {
                if (op.kind != DrawOp::Kind::Text || !p.isLabel(op) || (op.flags & Qt::TextWordWrap))
                    continue;
                const double width = ReportPainter::textWidth(p.doc.fonts[op.font], op.text);
                EXPECT_LE(width, op.rect.width())
                    << p.templateName.toStdString() << ": " << op.component.toStdString() << " \""
                    << op.text.toStdString() << "\" is " << width << " mm in a box of " << op.rect.width() << " mm";
            }
}

TEST(TemplateColumns, TheWidestValueOfEveryFieldPrintsWholeInsideItsColumn)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty()) << "poppler-utils is not installed";
    QTemporaryDir dir;
    for (const Printed& p : printedTemplates()) {
        ASSERT_FALSE(p.doc.pages.isEmpty()) << p.templateName.toStdString();
        const QList<PdfWord> words = wordsOfFirstPage(p.doc, dir.filePath(QStringLiteral("widest.pdf")));
        EXPECT_FALSE(words.isEmpty()) << p.templateName.toStdString();
        for (const PdfWord& w : words)
            EXPECT_TRUE(insideItsBox(w, p.doc.pages.first()))
                << p.templateName.toStdString() << ": \"" << w.text.toStdString() << "\" prints from " << w.left
                << " to " << w.right << " mm, out of its column";
    }
}

// A report whose lines carry an item code's form ("Type", a Sharp 600's or 700's) shows the
// register's own words and figures: each form and a code of all 14 digits fit their columns
// as they are, never drawn narrower.
TEST(TemplateColumns, ItemFormsAndFourteenDigitCodesFitTheirColumnsAsTheyAre)
{
    const QHash<QString, FieldsByName> fields = fieldsByTemplate();
    const auto carriesForms = [&fields](const QString& templateName) {
        const FieldDef type = fields.value(templateName.toLower()).value(QStringLiteral("type"));
        return type.type == FieldType::String && type.size >= 6;
    };
    const char* forms[] = {"PLU", "EAN_13", "EAN_8", "UPC_A", "UPC_E"};
    const QString code = QStringLiteral("30000000000001");
    int checked = 0;
    for (const char* form : forms) {
        const QVariantHash given{{"type", QString::fromLatin1(form)}, {"plucode", code.toDouble()}};
        for (const Printed& p : everyTemplatePrinted(given)) {
            if (!carriesForms(p.templateName))
                continue;
            for (const DrawOp& op : p.doc.pages.first().ops) {
                if (op.kind != DrawOp::Kind::Text || (op.text != QLatin1String(form) && op.text != code))
                    continue;
                ++checked;
                const double width = ReportPainter::textWidth(p.doc.fonts[op.font], op.text);
                EXPECT_LE(width, op.rect.width())
                    << p.templateName.toStdString() << ": " << op.component.toStdString() << " \""
                    << op.text.toStdString() << "\" is " << width << " mm in a box of " << op.rect.width() << " mm";
            }
        }
    }
    EXPECT_GE(checked, 5 * 2 * 4);   // both columns of the PLU reports' four templates
}

// A PLU code as long as a Float column keeps exactly prints whole on every family's print of
// such a column without a picture, on the page and in the PDF's text: never rounded to 15
// digits or in exponent form ("1.23456789012346E15").
TEST(TemplateColumns, ALongCodePrintsWholeWhereItsFloatColumnHasNoPicture)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty()) << "poppler-utils is not installed";
    const QHash<QString, FieldsByName> fields = fieldsByTemplate();
    QTemporaryDir dir;
    for (const QString code : {QStringLiteral("1234567890123456"), QStringLiteral("12345678901234560000")}) {
        QStringList checked;
        for (const Printed& p : everyTemplatePrinted({{"plucode", code.toDouble()}})) {
            if (fields.value(p.templateName.toLower()).value(QStringLiteral("plucode")).type != FieldType::Float)
                continue;
            QStringList plain;   // the items printing the main row's code as it stands
            for (const ReportBand* band : p.layout.bands())
                for (const ReportItem& item : band->items)
                    if (item.kind == ItemKind::DBText && item.format.isEmpty()
                        && item.field.compare(QLatin1String("PLUCode"), Qt::CaseInsensitive) == 0
                        && (item.pipeline.isEmpty() || item.pipeline.compare(p.layout.pipeline, Qt::CaseInsensitive) == 0))
                        plain << item.name;
            if (plain.isEmpty())
                continue;
            checked << p.templateName;
            for (const DrawOp& op : p.doc.pages.first().ops)
                if (plain.contains(op.component, Qt::CaseInsensitive))
                    EXPECT_EQ(op.text, code) << p.templateName.toStdString() << ": " << op.component.toStdString();
            const QList<PdfWord> words = wordsOfFirstPage(p.doc, dir.filePath(QStringLiteral("code.pdf")));
            EXPECT_TRUE(std::any_of(words.cbegin(), words.cend(), [&](const PdfWord& w) { return w.text == code; }))
                << p.templateName.toStdString() << " prints no word " << code.toStdString();
        }
        // the PLU reports of the Sharp 410, Sharp 600, TEC, Casio 8500 and Sam4s, each with its
        // consolidated twin
        EXPECT_GE(checked.size(), 10) << checked.join(QLatin1Char(' ')).toStdString();
    }
}
