#include "platform/table/filter.h"

#include "platform/table/tableerror.h"
#include "platform/table/tablestorage.h"

namespace platform {

struct Filter::Node {
    Op op;
    QString field;
    QVariant value;
    Case sensitivity = Case::Sensitive;
    std::shared_ptr<const Node> left;
    std::shared_ptr<const Node> right;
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

QString sqlOf(const Filter::Node& n, const TableSchema& schema, QVariantList& binds)
{
    using Op = Filter::Op;
    switch (n.op) {
    case Op::And:
    case Op::Or: {
        // Left before right: the bound values must follow the order of the placeholders.
        const QString left = sqlOf(*n.left, schema, binds);
        const QString right = sqlOf(*n.right, schema, binds);
        return QStringLiteral("(%1 %2 %3)").arg(left, n.op == Op::And ? QStringLiteral("AND") : QStringLiteral("OR"), right);
    }
    case Op::Not:
        return QStringLiteral("(NOT %1)").arg(sqlOf(*n.left, schema, binds));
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
        // substr() instead of LIKE: no wildcard in the value can widen the match.
        const QString prefix = n.value.toString();
        binds << prefix.size() << prefix;
        return QStringLiteral("substr(%1, 1, ?)%2 = ?")
            .arg(storage::quoteIdent(f.name),
                 n.sensitivity == Filter::Case::Insensitive ? QStringLiteral(" COLLATE NOCASE") : QString());
    }
    default:
        break;
    }
    static const char* const ops[] = {"=", "<>", "<", "<=", ">", ">="};
    binds << storage::toStorage(f, n.value);
    return QStringLiteral("%1 %2 ?").arg(column, QLatin1String(ops[int(n.op)]));
}

void collectFields(const std::shared_ptr<const Filter::Node>& node, QStringList& out)
{
    if (!node)
        return;
    if (!node->field.isEmpty())
        out << node->field;
    collectFields(node->left, out);
    collectFields(node->right, out);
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

Filter Filter::combine(Op op, const Filter& a, const Filter& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    auto node = std::make_shared<Node>();
    node->op = op;
    node->left = a.m_node;
    node->right = b.m_node;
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

Filter operator&&(const Filter& a, const Filter& b) { return Filter::combine(Filter::Op::And, a, b); }
Filter operator||(const Filter& a, const Filter& b) { return Filter::combine(Filter::Op::Or, a, b); }

Filter operator!(const Filter& a)
{
    if (a.isEmpty())
        return a;
    auto node = std::make_shared<Filter::Node>();
    node->op = Filter::Op::Not;
    node->left = a.m_node;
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
