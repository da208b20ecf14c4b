#include "platform/table/filter.h"

#include "platform/table/tableerror.h"
#include "platform/table/tablestorage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <vector>

namespace platform {

struct Filter::Node {
    Op op;
    QString field;
    QVariant value;
    QVariantList values;   // In
    Case sensitivity = Case::Sensitive;
    std::vector<std::shared_ptr<const Node>> children;   // And, Or: two or more; Not: one
};

namespace {

void collectFields(const std::shared_ptr<const Filter::Node>& node, QStringList& out);

const FieldDef& fieldOf(const TableSchema& schema, const QString& name)
{
    const FieldDef* f = schema.field(name);
    if (!f)
        throw TableError(TableError::NotFound, QStringLiteral("Field '%1' not found").arg(name), name);
    return *f;
}

// SQLite parses a flat run of ORs without nesting, but builds it into a tree one level per
// term and refuses one deeper than 1000; longer runs go into groups of this many.
constexpr int kGroup = 64;

QString joined(const QStringList& terms, const QString& op)
{
    if (terms.size() <= kGroup)
        return QLatin1Char('(') + terms.join(op) + QLatin1Char(')');
    QStringList groups;
    for (int i = 0; i < terms.size(); i += kGroup)
        groups << joined(terms.mid(i, kGroup), op);
    return joined(groups, op);
}

// Lower case for ASCII letters only, as SQLite's lower() and NOCASE fold.
QString asciiLower(QString text)
{
    for (QChar& c : text)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return text;
}

// A stored text with a NUL in it: SQLite's NOCASE and json_each stop at the NUL.
bool holdsNul(const QVariant& stored)
{
    return stored.typeId() == QMetaType::QString && stored.toString().contains(QChar(0));
}

// `field = value` for a text holding NUL: NOCASE stops comparing at the NUL, lower() does not.
QString nulSafeEquals(const FieldDef& f, const QVariant& stored, Filter::Case sensitivity, QVariantList& binds)
{
    const QString field = storage::quoteIdent(f.name);
    if (sensitivity == Filter::Case::Sensitive) {
        binds << stored;
        return field + QStringLiteral(" = ?");
    }
    binds << asciiLower(stored.toString());
    return QStringLiteral("lower(%1) = ?").arg(field);
}

// The values of a set test as one JSON array, which the statement unpacks with json_each:
// one bound value whatever the number of values.
QString setOf(const FieldDef& f, const QVariantList& values)
{
    QJsonArray array;
    for (const QVariant& v : values) {
        const QVariant stored = storage::toComparable(f, v);
        if (stored.typeId() == QMetaType::QByteArray)
            array.append(QString::fromLatin1(stored.toByteArray().toHex().toUpper()));
        else
            array.append(QJsonValue::fromVariant(stored));
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QString sqlOf(const Filter::Node& n, const TableSchema& schema, QVariantList& binds)
{
    using Op = Filter::Op;
    switch (n.op) {
    case Op::And:
    case Op::Or: {
        // In order: the bound values must follow the order of the placeholders.
        QStringList terms;
        for (const auto& child : n.children)
            terms << sqlOf(*child, schema, binds);
        return joined(terms, n.op == Op::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
    }
    case Op::Not:
        return QStringLiteral("(NOT %1)").arg(sqlOf(*n.children.front(), schema, binds));
    default:
        break;
    }
    const FieldDef& f = fieldOf(schema, n.field);
    const QString column = storage::compareTerm(f, n.sensitivity == Filter::Case::Insensitive);
    switch (n.op) {
    case Op::IsNull:
        return storage::quoteIdent(f.name) + QStringLiteral(" IS NULL");
    case Op::NotNull:
        return storage::quoteIdent(f.name) + QStringLiteral(" IS NOT NULL");
    case Op::StartsWith: {
        // substr() instead of LIKE: no wildcard in the value can widen the match. Over the
        // bytes, since substr() of a text stops at a NUL; lower() folds ASCII as NOCASE does.
        const bool fold = n.sensitivity == Filter::Case::Insensitive;
        const QByteArray prefix = (fold ? asciiLower(n.value.toString()) : n.value.toString()).toUtf8();
        binds << prefix.size() << prefix;
        const QString field = storage::quoteIdent(f.name);
        return QStringLiteral("substr(CAST(%1 AS BLOB), 1, ?) = ?")
            .arg(fold ? QStringLiteral("lower(%1)").arg(field) : field);
    }
    case Op::Contains: {
        // instr() over the bytes, as for StartsWith: no wildcard, no stop at a NUL.
        const QByteArray part = n.value.toString().toUtf8();
        binds << part;
        return QStringLiteral("instr(CAST(%1 AS BLOB), ?) > 0").arg(storage::quoteIdent(f.name));
    }
    case Op::In: {
        // json_each cuts a text at a NUL: such values are compared one by one.
        const bool binary = f.type == FieldType::Bytes || f.type == FieldType::Blob;
        QVariantList listed, holdingNul;
        for (const QVariant& v : n.values) {
            const QVariant stored = storage::toComparable(f, v);
            if (holdsNul(stored))
                holdingNul << stored;
            else
                listed << v;
        }
        binds << setOf(f, listed);
        QStringList terms{QStringLiteral("%1 IN (SELECT value FROM json_each(?))")
                              .arg(binary ? QStringLiteral("hex(%1)").arg(storage::quoteIdent(f.name)) : column)};
        for (const QVariant& stored : holdingNul)
            terms << nulSafeEquals(f, stored, n.sensitivity, binds);
        return terms.size() == 1 ? terms.front() : joined(terms, QStringLiteral(" OR "));
    }
    default:
        break;
    }
    static const char* const ops[] = {"=", "<>", "<", "<=", ">", ">="};
    const QVariant stored = storage::toComparable(f, n.value);
    if (holdsNul(stored) && n.sensitivity == Filter::Case::Insensitive && (n.op == Op::Eq || n.op == Op::Ne)) {
        const QString equals = nulSafeEquals(f, stored, n.sensitivity, binds);
        return n.op == Op::Eq ? equals : QStringLiteral("(NOT %1)").arg(equals);
    }
    binds << stored;
    return QStringLiteral("%1 %2 ?").arg(column, QLatin1String(ops[int(n.op)]));
}

void collectFields(const std::shared_ptr<const Filter::Node>& node, QStringList& out)
{
    if (!node)
        return;
    if (!node->field.isEmpty())
        out << node->field;
    for (const auto& child : node->children)
        collectFields(child, out);
}

}  // namespace

Filter Filter::compare(Op op, const QString& field, const QVariant& value, Case c)
{
    auto node = std::make_shared<Node>();
    node->op = op;
    node->field = field;
    node->value = value;
    node->sensitivity = c;
    return Filter(std::move(node));
}

// Children of the same operator are taken in, so a run of ORs (or ANDs) stays one list.
Filter Filter::combine(Op op, const QList<Filter>& filters)
{
    auto node = std::make_shared<Node>();
    node->op = op;
    for (const Filter& f : filters) {
        if (f.isEmpty())
            continue;
        if (f.m_node->op == op)
            node->children.insert(node->children.end(), f.m_node->children.begin(), f.m_node->children.end());
        else
            node->children.push_back(f.m_node);
    }
    if (node->children.empty())
        return Filter();
    if (node->children.size() == 1)
        return Filter(node->children.front());
    return Filter(std::move(node));
}

Filter Filter::eq(const QString& f, const QVariant& v, Case c) { return compare(Op::Eq, f, v, c); }
Filter Filter::ne(const QString& f, const QVariant& v, Case c) { return compare(Op::Ne, f, v, c); }
Filter Filter::lt(const QString& f, const QVariant& v) { return compare(Op::Lt, f, v, Case::Sensitive); }
Filter Filter::le(const QString& f, const QVariant& v) { return compare(Op::Le, f, v, Case::Sensitive); }
Filter Filter::gt(const QString& f, const QVariant& v) { return compare(Op::Gt, f, v, Case::Sensitive); }
Filter Filter::ge(const QString& f, const QVariant& v) { return compare(Op::Ge, f, v, Case::Sensitive); }
Filter Filter::between(const QString& f, const QVariant& low, const QVariant& high) { return ge(f, low) && le(f, high); }
Filter Filter::isNull(const QString& f) { return compare(Op::IsNull, f, {}, Case::Sensitive); }
Filter Filter::notNull(const QString& f) { return compare(Op::NotNull, f, {}, Case::Sensitive); }
Filter Filter::startsWith(const QString& f, const QString& prefix, Case c) { return compare(Op::StartsWith, f, prefix, c); }

Filter Filter::contains(const QString& f, const QString& part) { return compare(Op::Contains, f, part, Case::Sensitive); }

Filter Filter::in(const QString& field, const QVariantList& values, Case c)
{
    auto node = std::make_shared<Node>();
    node->op = Op::In;
    node->field = field;
    node->values = values;
    node->sensitivity = c;
    return Filter(std::move(node));
}

Filter Filter::anyOf(const QList<Filter>& filters) { return combine(Op::Or, filters); }
Filter Filter::allOf(const QList<Filter>& filters) { return combine(Op::And, filters); }

Filter operator&&(const Filter& a, const Filter& b) { return Filter::combine(Filter::Op::And, {a, b}); }
Filter operator||(const Filter& a, const Filter& b) { return Filter::combine(Filter::Op::Or, {a, b}); }

Filter operator!(const Filter& a)
{
    if (a.isEmpty())
        return a;
    auto node = std::make_shared<Filter::Node>();
    node->op = Filter::Op::Not;
    node->children.push_back(a.m_node);
    return Filter(std::move(node));
}

QStringList Filter::fields() const
{
    QStringList out;
    collectFields(m_node, out);
    return out;
}

QString Filter::toSql(const TableSchema& schema, QVariantList& binds) const
{
    if (!m_node)
        return QStringLiteral("1");
    return sqlOf(*m_node, schema, binds);
}

}  // namespace platform
