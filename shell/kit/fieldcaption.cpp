#include "shell/kit/fieldcaption.h"

#include "platform/desktop/dialogservice.h"
#include "platform/text/messagetext.h"
#include "shell/kit/datatable.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/kit/fieldlink.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <utility>

namespace kit {

namespace {

// A label as read: no mnemonic marker, no closing colon.
QString plainCaption(QString text)
{
    static const QRegularExpression mnemonic(QStringLiteral("&(?!&)"));   // (made once: every refusal reads every label)
    text.remove(mnemonic);
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    text = text.simplified();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// A caption names the field when it has a word or a sign in it ("%+" beside the rate of the
// %+ key): a bare "1" over a row of edits says less than the column name.
bool saysWhatItIs(const QString& caption)
{
    static const QString kNumberMarks = QStringLiteral(".,:-+()");
    return std::any_of(caption.begin(), caption.end(), [](QChar c) {
        return c.isLetter() || (!c.isDigit() && !c.isSpace() && !kNumberMarks.contains(c));
    });
}

// A caption read inside a sentence is quoted unless it is one plain word ("Price", "Key05"):
// "KP Output 1" and "%+" are.
QString quotedInText(const QString& caption)
{
    const bool plainWord = std::all_of(caption.begin(), caption.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
    return plainWord ? caption : QLatin1Char('"') + caption + QLatin1Char('"');
}

// A widget the screen hid itself (a box of an add-on the register lacks, with its label), not
// one on a page turned away: what it says is not what the user sees.
bool hiddenItself(const QWidget* widget)
{
    return widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

// A control placed by hand (no layout pairs it with a label): the label it stands beside,
// when that is the nearest thing left of it on its line.
QLabel* labelBeside(const QWidget* control)
{
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return nullptr;
    const QRect at = control->geometry();
    QWidget* nearest = nullptr;
    for (QWidget* sibling : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect place = sibling->geometry();
        const int middle = place.center().y();
        if (sibling == control || sibling->isHidden() || place.right() >= at.left() || middle < at.top() ||
            middle > at.bottom())
            continue;
        if (!nearest || place.right() > nearest->geometry().right())
            nearest = sibling;
    }
    return qobject_cast<QLabel*>(nearest);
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
            if (auto* label = qobject_cast<QLabel*>(form->labelForField(control)); label && !hiddenItself(label))
                return plainCaption(label->text());
    for (const QLabel* label : screen->findChildren<QLabel*>())
        if (label->buddy() == control && !hiddenItself(label))
            return plainCaption(label->text());
    if (const QLabel* label = labelBeside(control))
        return plainCaption(label->text());
    return {};
}

// The controls on `screen` bound to `field` of `table`.
QList<QWidget*> controlsOf(const QWidget* screen, const DataTable& table, const QString& field)
{
    QList<QWidget*> controls;
    for (const FieldLink* link : screen->findChildren<FieldLink*>())
        if (link->table() == &table && link->dataField().compare(field, Qt::CaseInsensitive) == 0)
            if (auto* control = qobject_cast<QWidget*>(link->parent()))
                controls << control;
    return controls;
}

// The line edit a control types into (an edit, or a spin or drop-down box's own).
const QLineEdit* lineOf(const QWidget* control)
{
    if (auto* line = qobject_cast<const QLineEdit*>(control))
        return line;
    return control->findChild<QLineEdit*>();
}

// The caption of a control bound to `field`: of one the user sees (`shown`), or of one the
// screen hid.
QString controlCaption(const QWidget* screen, const DataTable& table, const QString& field, bool shown)
{
    for (QWidget* control : controlsOf(screen, table, field))
        if (hiddenItself(control) != shown)
            if (const QString caption = labelOf(screen, control); saysWhatItIs(caption))
                return caption;
    return {};
}

QString gridTitle(const QWidget* screen, const DataTable& table, const QString& field)
{
    for (const DbGrid* grid : screen->findChildren<DbGrid*>()) {
        if (!grid->dataSource() || grid->dataSource()->dataSet() != &table || !grid->tableModel())
            continue;
        const QList<GridColumn>& columns = grid->tableModel()->columns();
        for (int c = 0; c < columns.size(); ++c) {
            const GridColumn& column = columns[c];
            if (column.field.compare(field, Qt::CaseInsensitive) != 0 || grid->isColumnHidden(c))
                continue;
            // a title on two lines reads as one; a short one ("Key05") is still what the
            // user reads over the column
            const QString title = plainCaption(column.title);
            if (saysWhatItIs(title))
                return title;
        }
    }
    return {};
}

// Whether `screen` shows `field` of `table` at all: a box bound to it the screen has not hidden,
// or a column of a grid over the table that is not hidden.
bool shownOnScreen(const QWidget* screen, const DataTable& table, const QString& field)
{
    for (QWidget* control : controlsOf(screen, table, field))
        if (!hiddenItself(control))
            return true;
    QList<const DbGrid*> grids;
    for (const DbGrid* grid : screen->findChildren<DbGrid*>())
        grids << grid;
    if (const auto* itself = qobject_cast<const DbGrid*>(screen))
        grids << itself;   // a grid that is a window of its own
    for (const DbGrid* grid : grids) {
        if (!grid->dataSource() || grid->dataSource()->dataSet() != &table || !grid->tableModel())
            continue;
        const QList<GridColumn>& columns = grid->tableModel()->columns();
        for (int c = 0; c < columns.size(); ++c)
            if (columns[c].field.compare(field, Qt::CaseInsensitive) == 0 && !grid->isColumnHidden(c))
                return true;
    }
    return false;
}

// Whether `field` of `table` is a secret on `screen`: a box bound to it masks what it holds
// (an SSN, a sign-on code) or its grid column shows stars.
bool isSecret(const QWidget* screen, const DataTable& table, const QString& field)
{
    for (const QWidget* control : controlsOf(screen, table, field))
        if (const QLineEdit* line = lineOf(control); line && line->echoMode() != QLineEdit::Normal)
            return true;
    for (const DbGrid* grid : screen->findChildren<DbGrid*>()) {
        if (!grid->dataSource() || grid->dataSource()->dataSet() != &table || !grid->tableModel())
            continue;
        for (const GridColumn& column : grid->tableModel()->columns())
            if (column.secret && column.field.compare(field, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

// What a secret field holds, as a refusal may quote it: the text its boxes hold (what was
// typed, and what a post wrote), else the record's value (a grid's cell).
QStringList secretTexts(const QWidget* screen, const DataTable& table, const QString& field)
{
    QStringList texts;
    for (const QWidget* control : controlsOf(screen, table, field))
        if (const QLineEdit* line = lineOf(control))
            texts << line->text();
    if (texts.isEmpty() && table.isOpen() && table.hasField(field))
        texts << table.value(field).toString();
    texts.removeAll(QString());
    texts.removeDuplicates();
    return texts;
}

// `message` with each of `secrets` it quotes, or names as a whole word outside a quoted
// text (a picture "*9[#]" holds a 9 that is no value), said as "the value entered".
QString withoutSecrets(const QString& message, const QStringList& secrets)
{
    if (secrets.isEmpty())
        return message;
    static const QString kSaid = QStringLiteral("the value entered");
    static const QRegularExpression quotedText(QStringLiteral("\"[^\"]*\"|'[^']*'"));
    QString text;
    qsizetype from = 0;
    const auto plainPart = [&secrets](QString part) {
        for (const QString& secret : secrets)
            part.replace(QRegularExpression(QStringLiteral("(?<!\\w)%1(?!\\w)").arg(QRegularExpression::escape(secret))),
                         kSaid);
        return part;
    };
    for (auto it = quotedText.globalMatch(message); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        text += plainPart(message.mid(from, match.capturedStart() - from));
        const QString quoted = match.captured();
        text += secrets.contains(quoted.mid(1, quoted.size() - 2)) ? kSaid : quoted;
        from = match.capturedEnd();
    }
    text += plainPart(message.mid(from));
    if (text.startsWith(kSaid))
        text[0] = text[0].toUpper();
    return text;
}

// The number written after `field` at `end` of `message` (" 0"), when a drop-down of `screen`
// bound to the field shows that value by a text of its own: its length and that text, quoted
// when it has a space. Nothing otherwise.
std::pair<qsizetype, QString> listedValueAfter(const QWidget* screen, const DataTable& table, const QString& field,
                                               const QString& message, qsizetype end)
{
    static const QRegularExpression number(QStringLiteral("^ (-?\\d+)(?![\\w.])"));
    const QRegularExpressionMatch m = number.match(QStringView(message).mid(end));
    if (!m.hasMatch())
        return {0, {}};
    for (QWidget* control : controlsOf(screen, table, field))
        if (const auto* list = qobject_cast<const DbComboBox*>(control))
            if (const QString shown = list->textOf(m.captured(1).toLongLong()).trimmed();
                !shown.isEmpty() && shown != m.captured(1))
                return {m.capturedLength(), shown.contains(QLatin1Char(' ')) ? QLatin1Char('"') + shown + QLatin1Char('"') : shown};
    return {0, {}};
}

// `message` without the name of the table file it quotes: the table layer names the file
// for a log or an import ("Table "1.tEcrPrgJobCode.dat", row JobCode 1: ..."), a screen
// shows the table itself.
QString withoutTableName(QString message)
{
    static const QRegularExpression lead(QStringLiteral("(^|: )Table (\"[^\"]*\"|'[^']*'), (\\w)"));
    static const QRegularExpression named(QStringLiteral("\\b([Tt])able (\"[^\"]*\"|'[^']*')"));
    for (QRegularExpressionMatch m = lead.match(message); m.hasMatch(); m = lead.match(message))
        message.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + m.captured(3).toUpper());
    return message.replace(named, QStringLiteral("\\1he table"));
}

// `message` without its lead naming the row by a field the message refuses ("Row PLUCode 7:
// ... field "PLUCode" ..."): the user is typing over that value, and a lead naming the record
// by it reads as though the code were still 7. A lead naming the row by other fields stays.
QString withoutLeadNamedByRefusedField(const QString& message)
{
    static const QRegularExpression lead(QStringLiteral("^(?:New row|Row) ((?:\\w+ [^,:]+)(?:, \\w+ [^,:]+)*): "));
    const QRegularExpressionMatch m = lead.match(message);
    if (!m.hasMatch())
        return message;
    const QString rest = message.mid(m.capturedEnd());
    for (const QString& part : m.captured(1).split(QStringLiteral(", "))) {
        const QString field = part.section(QLatin1Char(' '), 0, 0);
        if (rest.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(field)))))
            return rest.isEmpty() ? rest : rest.front().toUpper() + rest.mid(1);
    }
    return message;
}

// `message` without its lead naming the row by a field `screen` does not show ("Row Index 1:
// ..." where no box or column shows "Index"): a number the user never saw names nothing to
// him; he is in the row he typed into.
QString withoutLeadNamedByHiddenField(const QWidget* screen, const DataTable& table, const QString& message)
{
    static const QRegularExpression lead(QStringLiteral("^(?:New row|Row) ((?:\\w+ [^,:]+)(?:, \\w+ [^,:]+)*): "));
    const QRegularExpressionMatch m = lead.match(message);
    if (!m.hasMatch() || !screen)
        return message;
    for (const QString& part : m.captured(1).split(QStringLiteral(", "))) {
        const QString field = part.section(QLatin1Char(' '), 0, 0);
        if (table.hasField(field) && !shownOnScreen(screen, table, field)) {
            const QString rest = message.mid(m.capturedEnd());
            return rest.isEmpty() ? rest : rest.front().toUpper() + rest.mid(1);
        }
    }
    return message;
}

// The names of more than one word `screen` shows: its labels, its buttons' texts and its grids'
// column titles.
QStringList namesShown(const QWidget* screen)
{
    QStringList names;
    if (!screen)
        return names;
    const auto add = [&names](const QString& shown) {
        const QString name = plainCaption(shown);
        if (name.contains(QLatin1Char(' ')) && !names.contains(name))
            names << name;
    };
    for (const QLabel* label : screen->findChildren<QLabel*>())
        add(label->text());
    for (const QAbstractButton* button : screen->findChildren<QAbstractButton*>())
        add(button->text());
    for (const DbGrid* grid : screen->findChildren<DbGrid*>())
        if (const DbTableModel* model = grid->tableModel())
            for (int column = 0; column < model->columnCount(); ++column)
                add(model->headerData(column, Qt::Horizontal).toString());
    return names;
}

// Whether the word at `at`..`end` of `message` is part of one of `names` the message says there.
bool withinNameShown(const QString& message, qsizetype at, qsizetype end, const QStringList& names)
{
    for (const QString& name : names) {
        const qsizetype first = std::max<qsizetype>(0, end - name.size());
        for (qsizetype start = message.indexOf(name, first); start >= 0 && start <= at; start = message.indexOf(name, start + 1))
            if (start + name.size() >= end)
                return true;
    }
    return false;
}

}  // namespace

QString fieldCaption(const QWidget* screen, const DataTable& table, const QString& field)
{
    if (!screen)
        return field;
    if (QString caption = controlCaption(screen, table, field, true); !caption.isEmpty())
        return caption;
    if (QString title = gridTitle(screen, table, field); !title.isEmpty())
        return title;
    // a caption the screen hid says more than the column's name, which no screen shows
    if (QString caption = controlCaption(screen, table, field, false); !caption.isEmpty())
        return caption;
    return field;
}

QString controlCaption(const QWidget* screen, const QWidget* control)
{
    if (!screen || !control)
        return {};
    const QString caption = labelOf(screen, const_cast<QWidget*>(control));
    return saysWhatItIs(caption) ? caption : QString();
}

QString namedByColumnTitle(const QString& refusal, const QString& field, const QString& title)
{
    const QString caption = plainCaption(title);
    if (field.isEmpty() || !saysWhatItIs(caption) || caption == field || refusal.contains(QLatin1Char('"') + caption + QLatin1Char('"')))
        return refusal;   // (one that names it as shown already stays as it is)
    // quoted unless a plain word, or the refusal quotes the name already
    const QString spaced = quotedInText(caption);
    const QRegularExpression named(QStringLiteral("(['\"]?)\\b%1\\b(['\"]?)").arg(QRegularExpression::escape(field)));
    QString text;
    qsizetype from = 0;
    for (auto it = named.globalMatch(refusal); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const bool quoted = !m.captured(1).isEmpty() || !m.captured(2).isEmpty();
        text += refusal.mid(from, m.capturedStart() - from) + m.captured(1) + (quoted ? caption : spaced) + m.captured(2);
        from = m.capturedEnd();
    }
    return text + refusal.mid(from);
}

QString namedAsShown(const QWidget* screen, const DataTable& table, const QString& refusal)
{
    const QString message =
        withoutLeadNamedByHiddenField(screen, table, withoutLeadNamedByRefusedField(withoutTableName(refusal)));
    // One pass over the message, so a caption holding another column's name stays as it is.
    QString text;
    qsizetype from = 0;
    QStringList secrets;
    const QStringList fields = table.fieldNames();
    std::optional<QStringList> shownNames;   // read once a column's name is met
    static const QRegularExpression word(QStringLiteral("\\b\\w+\\b"));
    for (auto it = word.globalMatch(message); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured();
        if (!fields.contains(name, Qt::CaseSensitive))
            continue;
        // a word of a name the screen shows, where the message says that name, is that name
        // already ("Min Stock" over a column, though "Stock" is another column's name): a
        // refusal named as shown once is not named again
        if (!shownNames)
            shownNames = namesShown(screen);
        if (withinNameShown(message, match.capturedStart(), match.capturedEnd(), *shownNames))
            continue;
        // what a masked box holds is not shown in clear beside it
        if (isSecret(screen, table, name))
            secrets << secretTexts(screen, table, name);
        const QString caption = fieldCaption(screen, table, name);
        const qsizetype at = match.capturedStart();
        const qsizetype end = match.capturedEnd();
        // a row named by a key a drop-down shows ("row Type 0") names it as the box reads
        const auto [valueLength, shown] = listedValueAfter(screen, table, name, message, end);
        if (caption == name && valueLength == 0)
            continue;
        // a bare column name (a row check's "Tare 100 does not fit") is quoted unless a plain
        // word, or it opens or closes a quoted text already
        const auto isQuote = [](QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); };
        const bool quoted = (at > 0 && isQuote(message[at - 1])) || (end < message.size() && isQuote(message[end]));
        text += message.mid(from, at - from);
        text += quoted ? caption : quotedInText(caption);
        from = end;
        if (valueLength > 0) {
            text += QLatin1Char(' ') + shown;
            from = end + valueLength;
        }
    }
    return withoutSecrets(text + message.mid(from), secrets);
}

QString withoutTypedSecret(const QWidget* screen, const DataTable& table, const QString& field, const QString& typed,
                           const QString& refusal)
{
    if (!screen || typed.trimmed().isEmpty() || !isSecret(screen, table, field))
        return refusal;
    return withoutSecrets(refusal, {typed.trimmed(), platform::startOf(typed.trimmed())});
}

QString namingField(const QString& caption, const QString& message)
{
    const QRegularExpression named(QStringLiteral("(?<!\\w)%1(?!\\w)").arg(QRegularExpression::escape(caption)),
                                   QRegularExpression::CaseInsensitiveOption);
    if (caption.isEmpty() || message.contains(named))
        return message;
    return QLatin1Char('"') + caption + QStringLiteral("\": ") + message;
}

QString withoutTableRow(const QString& message)
{
    static const QRegularExpression tableRow(QStringLiteral("^Table (\"[^\"]*\"|'[^']*'), [^:]*: "));
    return QString(message).remove(tableRow);
}

QString inRow(const QString& row, const QString& message)
{
    return row.isEmpty() ? message : row + QStringLiteral(": ") + withoutTableRow(message);
}

void showRefusal(const QWidget* screen, const DataTable& table, const QString& message)
{
    platform::messageDlg(namedAsShown(screen, table, message), platform::MessageKind::Error, platform::MessageButton::Ok);
}

}  // namespace kit
