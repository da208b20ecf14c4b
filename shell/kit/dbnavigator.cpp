/*
 * Turns button presses into calls on the table behind a DataSource. Each press goes through
 * click(), which checks that the button is offered, asks beforeAction, runs the action guarded
 * against table errors, emits clicked and, after a successful insert, moves the focus into the new
 * record. The source's dataChange signal leads back to updateButtons(), which works out afresh
 * from the table's state which buttons are enabled.
 */
#include "shell/kit/dbnavigator.h"

#include "platform/desktop/dialogservice.h"
#include "shell/kit/recordfocus.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace kit {

using State = DataTable::State;

namespace {

struct ButtonInfo {
    const char* glyph;
    const char* hint;
    bool repeats;
};

// Indexed by DbNavigator::Button, so the rows must stay in the enum's order; a row out of place
// would give a button another one's glyph, hint and repeat.
const ButtonInfo kButtons[DbNavigator::ButtonCount] = {
    {"|\u25C0", "Move to first record", false},
    {"\u25C0\u25C0", "Move backward 1 page", true},
    {"\u25C0", "Move to prior record", true},
    {"\u25B6", "Move to next record", true},
    {"\u25B6\u25B6", "Move forward 1 Page", true},
    {"\u25B6|", "Move to last record", false},
    {"+", "Insert new record", false},
    {"\u2212", "Delete current record", false},
    {"\u2713", "Post changes of current record", false},
    {"\u2715", "Cancel changes made to current record", false},
    {"\u2691", "Bookmark current record", false},
    {"\u21B6", "Go back to saved bookmark", false},
};

}  // namespace

DbNavigator::DbNavigator(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < ButtonCount; ++i) {
        m_allowed[i] = true;
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf8(kButtons[i].glyph));
        b->setToolTip(QString::fromUtf8(kButtons[i].hint));
        b->setAutoRaise(true);
        // A button that takes no focus leaves it in the user's field, which click() then reads as
        // the place the user came from.
        b->setFocusPolicy(Qt::NoFocus);
        if (kButtons[i].repeats) {
            b->setAutoRepeat(true);
            b->setAutoRepeatDelay(500);
            b->setAutoRepeatInterval(100);
        }
        connect(b, &QToolButton::clicked, this, [this, i] { click(Button(i)); });
        layout->addWidget(b);
        m_buttons[i] = b;
    }
    updateButtons();
}

void DbNavigator::setDataSource(DataSource* source)
{
    // m_source is a QPointer and null once the old source is destroyed; only a living source has
    // connections to cut.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source)
        connect(source, &DataSource::dataChange, this, &DbNavigator::updateButtons);
    updateButtons();
}

void DbNavigator::setAllowed(Button which, bool allowed)
{
    m_allowed[which] = allowed;
    updateButtons();
}

void DbNavigator::keepRows()
{
    for (Button b : {Insert, Delete}) {
        m_buttons[b]->hide();
        setAllowed(b, false);
    }
}

bool DbNavigator::offers(Button which) const
{
    // isHidden() tells only of a button hidden itself. isVisible() would also be false while the
    // window is not shown yet, and the button would then count as not offered.
    return m_allowed[which] && !m_buttons[which]->isHidden();
}

DbNavigator* DbNavigator::over(const DataSource* source, const QWidget* scope)
{
    if (!source || !scope)
        return nullptr;
    // With several strips over the same source, the first one findChildren() returns wins.
    for (DbNavigator* navigator : scope->findChildren<DbNavigator*>())
        if (navigator->dataSource() == source)
            return navigator;
    return nullptr;
}

void DbNavigator::click(Button which)
{
    if (!m_source || !m_source->dataSet() || !offers(which))
        return;
    if (beforeAction && !beforeAction(which))
        return;
    DataTable* table = m_source->dataSet();
    // The count before the append. If the new record is stored at once, the state is no longer
    // Insert, and only a higher count, say 8 after 7, shows that a row was added.
    const int rows = which == Insert && table->isOpen() ? table->recordCount() : 0;
    // A QPointer, since the action may destroy the widget that had the focus; it then reads as
    // null.
    const QPointer<QWidget> focusBefore = window()->focusWidget();
    const bool ran = runGuarded([&] { run(which); }, this, table);
    // Emitted when the action failed as well: `ran` matters only for the focus below.
    emit clicked(which);
    // Keys typed straight after + belong to the new record (one a screen stores at once
    // among them), not to this strip. A + the screen turned down leaves the focus alone:
    // typed keys must not land in the record that stays current.
    if (which == Insert && ran && m_source && m_source->dataSet() == table && table->isOpen()
        && (table->state() == State::Insert || table->recordCount() > rows))
        focusNewRecord(m_source, window(), focusBefore);
}

void DbNavigator::run(Button which)
{
    DataTable& t = *m_source->dataSet();
    switch (which) {
    case First: t.first(); break;
    case PriorPage: t.moveBy(-m_pageSize); break;
    case Prior: t.prior(); break;
    case Next: t.next(); break;
    case NextPage: t.moveBy(m_pageSize); break;
    case Last: t.last(); break;
    case Insert: t.append(); break;
    // A posted record goes only after a Yes, or at once when setConfirmDelete(false) was called.
    // With no current record (rowId() below 0) nothing happens.
    case Delete:
        // Deleting a record not yet posted is throwing it away.
        if (t.state() == State::Insert) {
            t.cancel();
        } else if (t.rowId() >= 0
                   && (!m_confirmDelete
                       || platform::messageDlg(tr("Delete record?"), platform::MessageKind::Confirmation,
                                          platform::MessageButton::Yes | platform::MessageButton::No)
                              == platform::MessageButton::Yes)) {
            t.remove();
        }
        break;
    case Post: t.post(); break;
    case Cancel: t.cancel(); break;
    case SaveBookmark: m_bookmark = t.bookmark(); break;
    case RestoreBookmark: t.gotoBookmark(m_bookmark); break;
    case ButtonCount: break;
    }
}

void DbNavigator::updateButtons()
{
    DataTable* t = m_source ? m_source->dataSet() : nullptr;
    const bool open = t && t->isOpen();
    const bool editing = open && (t->state() == State::Edit || t->state() == State::Insert);
    const bool hasRecord = open && t->rowId() >= 0;
    // During an edit or insert, bof() does not count as the start, so the backward buttons stay
    // enabled; at bof() in browse they are off. atEnd does the same with eof().
    const bool atStart = !open || (t->bof() && !editing);
    const bool atEnd = !open || (t->eof() && !editing);
    m_buttons[First]->setEnabled(open && !atStart);
    m_buttons[PriorPage]->setEnabled(open && !atStart);
    m_buttons[Prior]->setEnabled(open && !atStart);
    m_buttons[Next]->setEnabled(open && !atEnd);
    m_buttons[NextPage]->setEnabled(open && !atEnd);
    m_buttons[Last]->setEnabled(open && !atEnd);
    m_buttons[Insert]->setEnabled(open);
    m_buttons[Delete]->setEnabled(hasRecord || editing);
    m_buttons[Post]->setEnabled(editing);
    m_buttons[Cancel]->setEnabled(editing);
    m_buttons[SaveBookmark]->setEnabled(hasRecord);
    m_buttons[RestoreBookmark]->setEnabled(open && m_bookmark.isValid());
    // Comes last, so that a button not allowed ends up disabled whatever the table's state enabled
    // above.
    for (int b = 0; b < ButtonCount; ++b)
        if (!m_allowed[b])
            m_buttons[b]->setEnabled(false);
}

}  // namespace kit
