#pragma once
// A row condition built from field names and values, never from SQL text: the table turns
// it into a statement with bound values, so a value holding quotes or SQL words only ever
// matches itself. Compose with &&, || and !, or anyOf()/allOf() for long lists; a run of the
// same operator stays one flat list, so hundreds of terms do not nest. A test against many
// values (a duplicate search over a PLU table) is best written as in().

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace platform {

struct TableSchema;

class Filter {
public:
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge, IsNull, NotNull, StartsWith, Contains, In, And, Or, Not };
    enum class Case { Sensitive, Insensitive };

    Filter() = default;   // the empty filter: every row

    static Filter eq(const QString& field, const QVariant& value, Case c = Case::Sensitive);
    static Filter ne(const QString& field, const QVariant& value, Case c = Case::Sensitive);
    static Filter lt(const QString& field, const QVariant& value);
    static Filter le(const QString& field, const QVariant& value);
    static Filter gt(const QString& field, const QVariant& value);
    static Filter ge(const QString& field, const QVariant& value);
    static Filter between(const QString& field, const QVariant& low, const QVariant& high);
    static Filter isNull(const QString& field);
    static Filter notNull(const QString& field);
    static Filter startsWith(const QString& field, const QString& prefix, Case c = Case::Sensitive);
    // The field's text holds `part` anywhere, as typed (case counts).
    static Filter contains(const QString& field, const QString& part);
    // The field equals one of `values` (bound as one value, so any number of them).
    static Filter in(const QString& field, const QVariantList& values, Case c = Case::Sensitive);
    static Filter anyOf(const QList<Filter>& filters);   // OR of them all; empty: every row
    static Filter allOf(const QList<Filter>& filters);   // AND of them all

    friend Filter operator&&(const Filter& a, const Filter& b);
    friend Filter operator||(const Filter& a, const Filter& b);
    friend Filter operator!(const Filter& a);

    bool isEmpty() const { return !m_node; }
    // Field names the filter reads.
    QStringList fields() const;
    // SQL condition over the table's columns; appends the stored forms of the values to
    // `binds`. Throws TableError for an unknown field or a value that does not fit it.
    QString toSql(const TableSchema& schema, QVariantList& binds) const;

    struct Node;   // opaque outside filter.cpp

private:
    explicit Filter(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}
    static Filter compare(Op op, const QString& field, const QVariant& value, Case c);
    static Filter combine(Op op, const QList<Filter>& filters);

    std::shared_ptr<const Node> m_node;
};

}  // namespace platform
