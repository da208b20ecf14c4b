/*
 * Turns the JSON text of a report template into a ReportTemplate and back. load checks the file,
 * hands its bytes to parse and puts the path in front of a parse error; save sends the text of
 * toJson through a WholeFile. parse walks the document with Reader objects, each of which knows
 * its place in it, so a refused value ends in a ReportError naming that place. Lengths given in
 * inches become millimetres, and toJson writes millimetres. The writer leaves out many values that
 * equal the reader's fallbacks, so the defaults of both sides have to agree.
 */
#include "shell/report/templatefile.h"

#include "platform/drive/wholefile.h"
#include "shell/report/reporterror.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>
#include <vector>

namespace TemplateFile {

namespace {

// Ends the reading at the first fault, so parse hands out no half-filled template. Being noreturn,
// it lets fromName end in this call without a return value. Both texts go in by one arg call,
// which does not look for place markers inside the inserted text.
[[noreturn]] void invalid(const QString& where, const QString& what)
{
    throw ReportError(ReportError::Kind::TemplateInvalid, QStringLiteral("%1: %2").arg(where, what));
}

// Maps between enum values and their names in the file.
template <typename E>
struct NameTable {
    std::vector<std::pair<E, const char*>> entries;

    // Names are compared exactly, so "Label" is refused where "label" is read. There is no
    // fallback here: a misspelt name is an error and does not turn into some default.
    E fromName(const QString& name, const QString& where) const
    {
        for (const auto& [value, text] : entries)
            if (name == QLatin1String(text))
                return value;
        invalid(where, QStringLiteral("unknown value \"%1\"").arg(name));
    }
    // A value with no entry gives an empty name, which fromName would refuse on the next read, so
    // a new enum value needs its entry in the table too.
    QString toName(E value) const
    {
        for (const auto& [v, text] : entries)
            if (v == value)
                return QString::fromLatin1(text);
        return {};
    }
};

// These texts are part of the file format: renaming one makes templates already saved with it
// unreadable.
const NameTable<ItemKind> kItemKinds{{{ItemKind::Label, "label"}, {ItemKind::DBText, "dbtext"},
    {ItemKind::Calc, "calc"}, {ItemKind::System, "system"}, {ItemKind::Line, "line"},
    {ItemKind::Shape, "shape"}, {ItemKind::Image, "image"}, {ItemKind::Memo, "memo"},
    {ItemKind::CheckBox, "checkbox"}}};
const NameTable<CalcFunction> kFunctions{{{CalcFunction::Sum, "sum"}, {CalcFunction::Count, "count"},
    {CalcFunction::None, "none"}}};
const NameTable<CalcReset> kResets{{{CalcReset::Report, "report"}, {CalcReset::Group, "group"},
    {CalcReset::Page, "page"}}};
const NameTable<SystemField> kSystemFields{{{SystemField::Date, "date"}, {SystemField::Time, "time"},
    {SystemField::DateTime, "dateTime"}, {SystemField::PageNo, "pageNo"}, {SystemField::PageNoDesc, "pageNoDesc"},
    {SystemField::PageCount, "pageCount"}, {SystemField::PageSetDesc, "pageSetDesc"}}};
const NameTable<ShapeKind> kShapes{{{ShapeKind::Rectangle, "rectangle"}, {ShapeKind::RoundRect, "roundRect"},
    {ShapeKind::Ellipse, "ellipse"}}};
const NameTable<TextAlign> kAligns{{{TextAlign::Left, "left"}, {TextAlign::Center, "center"},
    {TextAlign::Right, "right"}}};

// Reads values of one JSON object, naming the object in every error.
class Reader {
public:
    Reader(const QJsonObject& object, QString where) : m_object(object), m_where(std::move(where)) {}

    const QString& where() const { return m_where; }
    // True for a key holding null as well, which the typed readers below refuse as a wrong type. A
    // default is taken just for a missing key.
    bool has(const char* key) const { return m_object.contains(QLatin1String(key)); }

    // A number in quotes is refused, not converted, so "x": "1" is an error. Negative numbers pass
    // here and are stopped in length.
    double number(const char* key, double fallback, double scale = 1) const
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isDouble() || !std::isfinite(v.toDouble()))
            invalid(at(key), QStringLiteral("a number is expected"));
        return v.toDouble() * scale;
    }
    double length(const char* key, double fallback, double scale) const
    {
        const double v = number(key, fallback / scale, scale);
        if (v < 0)
            invalid(at(key), QStringLiteral("a length cannot be negative"));
        return v;
    }
    QString text(const char* key, const QString& fallback = {}) const
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isString())
            invalid(at(key), QStringLiteral("a text is expected"));
        return v.toString();
    }
    bool flag(const char* key, bool fallback) const
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            invalid(at(key), QStringLiteral("true or false is expected"));
        return v.toBool();
    }
    // An empty text or "none" gives an invalid QColor, the sign for no colour. A missing key gives
    // the fallback instead, so leaving a pen colour out is not the same as writing "none".
    QColor color(const char* key, const QColor& fallback) const
    {
        if (!has(key))
            return fallback;
        const QString name = text(key);
        if (name.isEmpty() || name == QLatin1String("none"))
            return {};
        const QColor c = QColor::fromString(name);
        if (!c.isValid())
            invalid(at(key), QStringLiteral("\"%1\" is not a colour").arg(name));
        return c;
    }
    // A missing object becomes an empty one, so callers can read from it without a check. The new
    // Reader carries the longer path, such as template.page.margins.
    Reader object(const char* key) const
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (!v.isUndefined() && !v.isObject())
            invalid(at(key), QStringLiteral("an object is expected"));
        return Reader(v.toObject(), at(key));
    }
    QJsonArray array(const char* key) const
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (!v.isUndefined() && !v.isArray())
            invalid(at(key), QStringLiteral("a list is expected"));
        return v.toArray();
    }
    template <typename E>
    E choice(const char* key, const NameTable<E>& table, E fallback) const
    {
        return has(key) ? table.fromName(text(key), at(key)) : fallback;
    }
    QString at(const char* key) const { return m_where + QLatin1Char('.') + QLatin1String(key); }

private:
    QJsonObject m_object;
    QString m_where;
};

// The size takes no scale, so it means the same in a template in inches as in one in millimetres.
ReportFont readFont(const Reader& r)
{
    ReportFont f;
    f.family = r.text("family", f.family);
    f.size = r.number("size", f.size);
    if (f.size <= 0)
        invalid(r.at("size"), QStringLiteral("a font size must be above 0"));
    f.bold = r.flag("bold", false);
    f.italic = r.flag("italic", false);
    f.underline = r.flag("underline", false);
    f.color = r.color("color", f.color);
    return f;
}

// Reads the keys of all kinds whatever the item's own kind is, so a wrong type or value in a key
// this kind does not use still refuses the template.
ReportItem readItem(const Reader& r, double scale)
{
    ReportItem item;
    // Checked first because choice would quietly take a missing type for a label.
    if (!r.has("type"))
        invalid(r.where(), QStringLiteral("the item has no type"));
    item.kind = r.choice("type", kItemKinds, ItemKind::Label);
    item.name = r.text("name");
    // The position may be negative and is read as a plain number; the size may not and is read as
    // a length.
    item.rect = QRectF(r.number("x", 0, scale), r.number("y", 0, scale), r.length("w", 0, scale),
                       r.length("h", 0, scale));
    item.visible = r.flag("visible", true);
    item.font = readFont(r.object("font"));
    item.align = r.choice("align", kAligns, TextAlign::Left);
    item.text = r.text("text");
    item.pipeline = r.text("pipeline");
    item.field = r.text("field");
    item.format = r.text("format");
    item.function = r.choice("function", kFunctions, CalcFunction::Sum);
    item.reset = r.choice("reset", kResets, CalcReset::Report);
    item.resetGroup = r.text("group");
    item.system = r.choice("value", kSystemFields, SystemField::Date);
    // The default depends on the kind, so kind has to be read before this: a memo wraps unless
    // told not to, the other kinds only when told to.
    item.wordWrap = r.flag("wordWrap", item.kind == ItemKind::Memo);
    item.stretch = r.flag("stretch", false);
    const Reader pen = r.object("pen");
    item.penWidth = pen.length("width", item.penWidth, scale);
    item.penColor = pen.color("color", item.penColor);
    item.fillColor = r.color("fill", {});
    item.shape = r.choice("shape", kShapes, ShapeKind::Rectangle);
    if (r.has("image")) {
        const auto decoded = QByteArray::fromBase64Encoding(r.text("image").toLatin1());
        if (!decoded)
            invalid(r.at("image"), QStringLiteral("the picture is not base64 text"));
        item.imageData = *decoded;
    }
    // A calc item that counts can do without a field, one that sums cannot. As function falls back
    // to Sum, a calc item with neither function nor field is refused.
    const bool needsField = item.kind == ItemKind::DBText || item.kind == ItemKind::CheckBox
        || (item.kind == ItemKind::Calc && item.function == CalcFunction::Sum);
    if (needsField && item.field.isEmpty())
        invalid(r.where(), QStringLiteral("the item names no field"));
    return item;
}

// The kind comes from the caller because the file holds none: it follows from the key the band
// stands under. toJson later goes by present to decide whether to write the band.
ReportBand readBand(const Reader& r, BandKind kind, double scale)
{
    ReportBand band;
    band.kind = kind;
    band.present = true;
    band.name = r.text("name");
    band.visible = r.flag("visible", true);
    band.height = r.length("height", 0, scale);
    const QJsonArray items = r.array("items");
    // The index goes into the path, so a bad x in the first item of the detail band is reported at
    // template.bands.detail.items[0].x.
    for (int i = 0; i < items.size(); ++i) {
        if (!items.at(i).isObject())
            invalid(r.at("items"), QStringLiteral("entry %1 is not an object").arg(i));
        band.items.append(readItem(Reader(items.at(i).toObject(),
                                          QStringLiteral("%1.items[%2]").arg(r.where()).arg(i)),
                                   scale));
    }
    return band;
}

// A band the file leaves out still gets its kind, but present is not set, which tells it from an
// empty band: "detail": {} gives a present band of height 0 without items.
ReportBand optionalBand(const Reader& bands, const char* key, BandKind kind, double scale)
{
    if (!bands.has(key)) {
        ReportBand absent;
        absent.kind = kind;
        return absent;
    }
    return readBand(bands.object(key), kind, scale);
}

// Case does not count, so lblA and LBLA clash, and bands and items share one set, so a band and an
// item cannot have the same name either. Empty names are skipped and may repeat. The names of
// groups and sub-reports themselves are not claimed.
void checkNames(const ReportTemplate& tpl)
{
    QSet<QString> seen;
    auto claim = [&](const QString& name, const QString& what) {
        if (name.isEmpty())
            return;
        if (seen.contains(name.toLower()))
            invalid(what, QStringLiteral("the name \"%1\" is used twice").arg(name));
        seen.insert(name.toLower());
    };
    for (const ReportBand* band : tpl.bands()) {
        claim(band->name, QStringLiteral("band"));
        for (const ReportItem& item : band->items)
            claim(item.name, QStringLiteral("item"));
    }
}

// The margins must leave more than zero in both directions: 60 left and 50 right make 110 and are
// refused on a width of 100, and margins of exactly 100 would be too.
void checkPage(const ReportPageSetup& p)
{
    if (p.width <= 0 || p.height <= 0)
        invalid(QStringLiteral("page"), QStringLiteral("the paper has no size"));
    if (p.marginLeft + p.marginRight >= p.width || p.marginTop + p.marginBottom >= p.height)
        invalid(QStringLiteral("page.margins"), QStringLiteral("the margins leave no room to print"));
}

}  // namespace

// Throws at the first fault, so one is reported even if there are several. Keys that nothing here
// asks for are not kept: loading a template and saving it again drops them.
ReportTemplate parse(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        invalid(QStringLiteral("offset %1").arg(error.offset), error.errorString());
    if (!doc.isObject())
        invalid(QStringLiteral("file"), QStringLiteral("not a report template"));
    const Reader root(doc.object(), QStringLiteral("template"));
    // Comes before the version check, so JSON of some other kind is called no report template and
    // is not blamed for its version.
    if (root.text("format") != QLatin1String(kFormatName))
        invalid(QStringLiteral("file"), QStringLiteral("not a report template"));
    // A missing version counts as 0 and fails the range check.
    const double version = root.number("version", 0);
    if (version < 1 || version > ReportTemplate::kVersion)
        invalid(root.at("version"), QStringLiteral("version %1 is not known to this program").arg(version));
    const QString units = root.text("units", QStringLiteral("mm"));
    if (units != QLatin1String("mm") && units != QLatin1String("in"))
        invalid(root.at("units"), QStringLiteral("\"mm\" or \"in\" is expected"));
    // One inch is 25.4 mm, so a page width of 8.5 in becomes 215.9. The factor is passed on to the
    // readers of bands and items.
    const double scale = units == QLatin1String("in") ? 25.4 : 1.0;

    ReportTemplate tpl;
    tpl.title = root.text("title");
    tpl.pipeline = root.text("pipeline", tpl.pipeline);
    const Reader page = root.object("page");
    tpl.page.paperName = page.text("paper", tpl.page.paperName);
    tpl.page.width = page.length("width", tpl.page.width, scale);
    tpl.page.height = page.length("height", tpl.page.height, scale);
    const Reader margins = page.object("margins");
    tpl.page.marginLeft = margins.length("left", tpl.page.marginLeft, scale);
    tpl.page.marginTop = margins.length("top", tpl.page.marginTop, scale);
    tpl.page.marginRight = margins.length("right", tpl.page.marginRight, scale);
    tpl.page.marginBottom = margins.length("bottom", tpl.page.marginBottom, scale);
    checkPage(tpl.page);

    const Reader bands = root.object("bands");
    tpl.titleBand = optionalBand(bands, "title", BandKind::Title, scale);
    tpl.pageHeader = optionalBand(bands, "pageHeader", BandKind::PageHeader, scale);
    tpl.detail = optionalBand(bands, "detail", BandKind::Detail, scale);
    tpl.summary = optionalBand(bands, "summary", BandKind::Summary, scale);
    tpl.pageFooter = optionalBand(bands, "pageFooter", BandKind::PageFooter, scale);

    const QJsonArray groups = root.array("groups");
    for (int i = 0; i < groups.size(); ++i) {
        const QString where = QStringLiteral("template.groups[%1]").arg(i);
        if (!groups.at(i).isObject())
            invalid(where, QStringLiteral("an object is expected"));
        const Reader g(groups.at(i).toObject(), where);
        ReportGroup group;
        group.name = g.text("name");
        group.field = g.text("field");
        if (group.field.isEmpty())
            invalid(g.where(), QStringLiteral("the group names no field"));
        group.newPage = g.flag("newPage", false);
        // Header and footer stand directly in the group's object, not under a "bands" key, so the
        // group's own Reader is passed.
        group.header = optionalBand(g, "header", BandKind::GroupHeader, scale);
        group.footer = optionalBand(g, "footer", BandKind::GroupFooter, scale);
        tpl.groups.append(group);
    }
    const QJsonArray subReports = root.array("subReports");
    for (int i = 0; i < subReports.size(); ++i) {
        const QString where = QStringLiteral("template.subReports[%1]").arg(i);
        if (!subReports.at(i).isObject())
            invalid(where, QStringLiteral("an object is expected"));
        const Reader r(subReports.at(i).toObject(), where);
        ReportSubReport sub;
        sub.name = r.text("name");
        sub.pipeline = r.text("pipeline");
        if (sub.pipeline.isEmpty())
            invalid(r.where(), QStringLiteral("the sub-report names no pipeline"));
        sub.header = optionalBand(r, "header", BandKind::GroupHeader, scale);
        sub.detail = optionalBand(r, "detail", BandKind::Detail, scale);
        tpl.subReports.append(sub);
    }
    // Comes last so that tpl.bands() sees the finished template, with its groups and sub-reports.
    checkNames(tpl);
    return tpl;
}

ReportTemplate load(const QString& path)
{
    QFile file(path);
    // isFile is false for a folder too, so a folder's path counts as missing. Asked before open,
    // whose failure alone would not tell a missing file from a locked one.
    if (!QFileInfo(path).isFile())
        throw ReportError(ReportError::Kind::TemplateMissing, QStringLiteral("No template \"%1\"").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(ReportError::Kind::TemplateUnreadable,
                          QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
    // parse does not know the path, so it is put in front here, as in "Sales.rtm: file: not a
    // report template". The kind is passed on unchanged.
    try {
        return parse(file.readAll());
    } catch (const ReportError& e) {
        throw ReportError(e.kind(), QStringLiteral("%1: %2").arg(path, e.message()));
    }
}

namespace {

QJsonObject fontJson(const ReportFont& f)
{
    QJsonObject o{{"family", f.family}, {"size", f.size}};
    if (f.bold)
        o.insert("bold", true);
    if (f.italic)
        o.insert("italic", true);
    if (f.underline)
        o.insert("underline", true);
    // Without the key, readFont keeps the colour of a fresh ReportFont, so leaving black out works
    // only while that default is black.
    if (f.color != QColor(Qt::black))
        o.insert("color", f.color.name());
    return o;
}

// Leaves out values that match the defaults of readItem, such as visible true or align left.
// Changing such a default there would change the meaning of templates already saved.
QJsonObject itemJson(const ReportItem& item)
{
    QJsonObject o{{"type", kItemKinds.toName(item.kind)}};
    if (!item.name.isEmpty())
        o.insert("name", item.name);
    o.insert("x", item.rect.x());
    o.insert("y", item.rect.y());
    o.insert("w", item.rect.width());
    o.insert("h", item.rect.height());
    if (!item.visible)
        o.insert("visible", false);
    // These kinds get a font, an alignment and a format. A check box is not among them, so the
    // switch below writes its alignment itself.
    const bool textual = item.kind == ItemKind::Label || item.kind == ItemKind::DBText
        || item.kind == ItemKind::Calc || item.kind == ItemKind::System || item.kind == ItemKind::Memo;
    if (textual) {
        o.insert("font", fontJson(item.font));
        if (item.align != TextAlign::Left)
            o.insert("align", kAligns.toName(item.align));
        if (!item.format.isEmpty())
            o.insert("format", item.format);
    }
    if (!item.text.isEmpty())
        o.insert("text", item.text);
    if (!item.pipeline.isEmpty())
        o.insert("pipeline", item.pipeline);
    if (!item.field.isEmpty())
        o.insert("field", item.field);
    switch (item.kind) {
    case ItemKind::Calc:
        o.insert("function", kFunctions.toName(item.function));
        o.insert("reset", kResets.toName(item.reset));
        if (!item.resetGroup.isEmpty())
            o.insert("group", item.resetGroup);
        break;
    case ItemKind::System:
        o.insert("value", kSystemFields.toName(item.system));
        break;
    case ItemKind::Memo:
        // Written even when false, because readItem takes a memo without the key as wrapped.
        o.insert("wordWrap", item.wordWrap);
        if (item.stretch)
            o.insert("stretch", true);
        break;
    case ItemKind::CheckBox:
        o.insert("pen", QJsonObject{{"width", item.penWidth}, {"color", item.penColor.name()}});
        if (item.align != TextAlign::Left)
            o.insert("align", kAligns.toName(item.align));
        break;
    case ItemKind::Shape:
        o.insert("shape", kShapes.toName(item.shape));
        // An invalid colour means no fill. Its name() would still give a colour, so "none" is
        // written, which Reader::color turns back into an invalid one.
        o.insert("fill", item.fillColor.isValid() ? item.fillColor.name() : QStringLiteral("none"));
        [[fallthrough]];
    case ItemKind::Line:
        o.insert("pen", QJsonObject{{"width", item.penWidth}, {"color", item.penColor.name()}});
        break;
    case ItemKind::Image:
        o.insert("image", QString::fromLatin1(item.imageData.toBase64()));
        break;
    default:
        break;
    }
    return o;
}

QJsonObject bandJson(const ReportBand& band)
{
    QJsonObject o;
    if (!band.name.isEmpty())
        o.insert("name", band.name);
    o.insert("height", band.height);
    if (!band.visible)
        o.insert("visible", false);
    QJsonArray items;
    for (const ReportItem& item : band.items)
        items.append(itemJson(item));
    o.insert("items", items);
    return o;
}

}  // namespace

// QJsonObject sorts its keys, so the order of the inserts does not show in the text, and equal
// templates give equal bytes.
QByteArray toJson(const ReportTemplate& tpl)
{
    QJsonObject root{{"format", QLatin1String(kFormatName)}, {"version", ReportTemplate::kVersion},
                     {"units", "mm"}};
    if (!tpl.title.isEmpty())
        root.insert("title", tpl.title);
    root.insert("pipeline", tpl.pipeline);
    root.insert("page", QJsonObject{{"paper", tpl.page.paperName}, {"width", tpl.page.width},
                                    {"height", tpl.page.height},
                                    {"margins", QJsonObject{{"left", tpl.page.marginLeft},
                                                            {"top", tpl.page.marginTop},
                                                            {"right", tpl.page.marginRight},
                                                            {"bottom", tpl.page.marginBottom}}}});
    QJsonObject bands;
    const std::pair<const char*, const ReportBand*> fixed[] = {{"title", &tpl.titleBand},
        {"pageHeader", &tpl.pageHeader}, {"detail", &tpl.detail}, {"summary", &tpl.summary},
        {"pageFooter", &tpl.pageFooter}};
    // An absent band gets no key at all, since optionalBand would read even an empty object as a
    // present band.
    for (const auto& [key, band] : fixed)
        if (band->present)
            bands.insert(QLatin1String(key), bandJson(*band));
    root.insert("bands", bands);
    QJsonArray groups;
    for (const ReportGroup& g : tpl.groups) {
        QJsonObject o{{"name", g.name}, {"field", g.field}};
        if (g.newPage)
            o.insert("newPage", true);
        if (g.header.present)
            o.insert("header", bandJson(g.header));
        if (g.footer.present)
            o.insert("footer", bandJson(g.footer));
        groups.append(o);
    }
    if (!groups.isEmpty())
        root.insert("groups", groups);
    QJsonArray subReports;
    for (const ReportSubReport& sub : tpl.subReports) {
        QJsonObject o{{"name", sub.name}, {"pipeline", sub.pipeline}};
        if (sub.header.present)
            o.insert("header", bandJson(sub.header));
        if (sub.detail.present)
            o.insert("detail", bandJson(sub.detail));
        subReports.append(o);
    }
    if (!subReports.isEmpty())
        root.insert("subReports", subReports);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void save(const QString& path, const ReportTemplate& tpl)
{
    platform::WholeFile file(path);
    // The chain stops at the first step that fails, so commit is not reached after a failed write.
    // toJson runs only once the file is open.
    if (!file.open() || !file.write(toJson(tpl)) || !file.commit())
        throw ReportError(ReportError::Kind::Output,
                          QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
}

}  // namespace TemplateFile
