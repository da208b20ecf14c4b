#include "shell/kit/fieldcaption.h"

#include "platform/desktop/dialogservice.h"
#include "shell/kit/datatable.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/kit/fieldlink.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QLabel>
#include <QRegularExpression>
#include <algorithm>

namespace kit {

namespace {

// A label as read: no mnemonic marker, no closing colon.
QString plainCaption(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    text = text.simplified();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// A caption names the field only when it has a word in it: a bare "1" over a row of edits
// says less than the column name.
bool saysWhatItIs(const QString& caption)
{
    return std::any_of(caption.begin(), caption.end(), [](QChar c) { return c.isLetter(); });
}

QString labelOf(const QWidget* screen, QWidget* control)
{
    // a control in a table of edits has no label of its own: its screen names it
    if (!control->accessibleName().isEmpty())
        return plainCaption(control->accessibleName());
    if (auto* button = qobject_cast<QAbstractButton*>(control); button && !button->text().isEmpty())
        return plainCaption(button->text());
    if (QWidget* parent = control->parentWidget())
        if (auto* form = qobject_cast<QFormLayout*>(parent->layout()))
            if (auto* label = qobject_cast<QLabel*>(form->labelForField(control)))
                return plainCaption(label->text());
    for (const QLabel* label : screen->findChildren<QLabel*>())
        if (label->buddy() == control)
            return plainCaption(label->text());
    return {};
}

QString controlCaption(const QWidget* screen, const DataTable& table, const QString& field)
{
    for (const FieldLink* link : screen->findChildren<FieldLink*>()) {
        if (link->table() != &table || link->dataField().compare(field, Qt::CaseInsensitive) != 0)
            continue;
        if (auto* control = qobject_cast<QWidget*>(link->parent()))
            if (const QString caption = labelOf(screen, control); saysWhatItIs(caption))
                return caption;
    }
    return {};
}

QString gridTitle(const QWidget* screen, const DataTable& table, const QString& field)
{
    for (const DbGrid* grid : screen->findChildren<DbGrid*>()) {
        if (!grid->dataSource() || grid->dataSource()->dataSet() != &table || !grid->tableModel())
            continue;
        for (const GridColumn& column : grid->tableModel()->columns()) {
            if (column.field.compare(field, Qt::CaseInsensitive) != 0)
                continue;
            // a title on two lines reads as one
            const QString title = plainCaption(column.title);
            if (title.size() > field.size() && saysWhatItIs(title))
                return title;
        }
    }
    return {};
}

}  // namespace

QString fieldCaption(const QWidget* screen, const DataTable& table, const QString& field)
{
    if (!screen)
        return field;
    if (QString caption = controlCaption(screen, table, field); !caption.isEmpty())
        return caption;
    if (QString title = gridTitle(screen, table, field); !title.isEmpty())
        return title;
    return field;
}

QString namedAsShown(const QWidget* screen, const DataTable& table, const QString& message)
{
    // One pass over the message, so a caption holding another column's name stays as it is.
    QString text;
    qsizetype from = 0;
    const QStringList fields = table.fieldNames();
    static const QRegularExpression word(QStringLiteral("\\b\\w+\\b"));
    for (auto it = word.globalMatch(message); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured();
        if (!fields.contains(name, Qt::CaseSensitive))
            continue;
        const QString caption = fieldCaption(screen, table, name);
        if (caption == name)
            continue;
        const qsizetype at = match.capturedStart();
        const qsizetype end = match.capturedEnd();
        // a bare column name (a row check's "Tare 100 does not fit") is quoted once it has
        // spaces, unless it opens or closes a quoted text already
        const auto isQuote = [](QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); };
        const bool quoted = (at > 0 && isQuote(message[at - 1])) || (end < message.size() && isQuote(message[end]));
        text += message.mid(from, at - from);
        text += quoted || !caption.contains(QLatin1Char(' ')) ? caption : QLatin1Char('"') + caption + QLatin1Char('"');
        from = end;
    }
    return text + message.mid(from);
}

void showRefusal(const QWidget* screen, const DataTable& table, const QString& message)
{
    platform::messageDlg(namedAsShown(screen, table, message), platform::MessageKind::Error, platform::MessageButton::Ok);
}

}  // namespace kit
