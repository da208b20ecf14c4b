#include "shell/maint/tfrmbasemaint.h"

#include "shell/maint/programtable.h"
#include "shell/maint/tabletransfer.h"

#include "engine/ecr.h"
#include "engine/ecrprg.h"
#include "engine/machine.h"
#include "engine/recordlayout.h"
#include "engine/tableschema.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/helpservice.h"
#include "platform/legacy/bgrcolor.h"
#include "platform/table/bulk.h"
#include "platform/table/table.h"
#include "platform/text/messagetext.h"
#include "shell/kit/fieldcaption.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbnavigator.h"
#include "shell/report/tfrmreportform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>
#include <optional>

using kit::DataTable;
using State = DataTable::State;

namespace {

constexpr quint32 kCream = 0xF0FBFF;
// A key another record holds, in words naming the boxes of the key as `screen` shows them and
// quoting what they hold: the kit's own words when it told it as a box was left (they name the
// box and the text typed), else the key's fields as the post met them.
QString keyTakenWords(const QWidget* screen, const DataTable& table, const platform::TableError& error)
{
    if (!error.field().isEmpty())
        return error.message();
    const platform::IndexDef* primary = table.isOpen() ? table.schema().index(QString()) : nullptr;
    if (!primary || primary->fields.isEmpty())
        return error.message();
    QStringList boxes, values;
    for (const QString& field : primary->fields) {
        boxes << QLatin1Char('"') + kit::fieldCaption(screen, table, field) + QLatin1Char('"');
        values << QLatin1Char('"') + platform::startOf(ShownValue(table.value(field))) + QLatin1Char('"');
    }
    const QString and_ = QStringLiteral(" and ");
    return QStringLiteral("%1: another record holds %2 already, and each takes one of its own")
        .arg(boxes.join(and_), values.join(and_));
}

// Maker and model of the selected machine: "Maker  Model", from a register object made for
// its maker, model and ROM version.
QString machineTitle()
{
    if (!CurrentMachine || !CurrentMachine->EnsureTables() || !CurrentMachine->FindMachine())
        return QString();
    platform::Table& machine = *CurrentMachine->MachineTable();
    const int rom = machine.value(QStringLiteral("ROM Version")).toInt();
    const int model = machine.value(QStringLiteral("Model")).toInt();
    const int mfg = machine.value(QStringLiteral("Mfg")).toInt();
    const std::unique_ptr<tEcr> shown = tMachine::CreateRegisterObject(mfg, model, false, rom);
    return tEcr::MfgName(mfg) + QStringLiteral("  ") + (shown ? shown->ModelName(model) : QString());
}

// A layout without margins or spacing, as the panels stack.
template <class Layout> Layout* flat(QWidget* owner)
{
    auto* layout = new Layout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// Every key pressed in the program passes here before its control sees it, for the screen
// to take its own shortcuts. Keys only: a screen watches other events of its controls by
// installing itself on them, and so sees each of them once (a check on leaving a box run
// twice would refuse twice).
class KeyPreview : public QObject {
public:
    using Preview = std::function<bool(QObject* watched, QKeyEvent* key)>;
    KeyPreview(Preview preview, QObject* parent) : QObject(parent), m_preview(std::move(preview)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return event->type() == QEvent::KeyPress && m_preview(watched, static_cast<QKeyEvent*>(event));
    }

private:
    Preview m_preview;
};

}  // namespace

TfrmBaseMaint::TfrmBaseMaint(QWidget* Owner, QWidget* HostPanel)
    : Screen(HostPanel), Owner(Owner), HostPanel(HostPanel), dsToUse(&tblToUse)
{
    setFont(QFont(QStringLiteral("Verdana"), 8));
    auto* layout = flat<QVBoxLayout>(this);

    pnlDetail = new QFrame(this);
    pnlDetail->setMinimumHeight(27);
    auto* detailLayout = flat<QVBoxLayout>(pnlDetail);
    Panel1 = new QFrame(pnlDetail);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setAutoFillBackground(true);
    QPalette cream = Panel1->palette();
    cream.setColor(QPalette::Window, platform::legacy::fromBgr(kCream));
    Panel1->setPalette(cream);
    Panel1->setFixedHeight(27);
    auto* headerLayout = new QHBoxLayout(Panel1);
    headerLayout->setContentsMargins(6, 0, 6, 0);
    lblCurrentProgram = boldLabel(QStringLiteral("Current Register and Program"), Panel1);
    // Empty until a grid screen counts its rows: a screen of one row never shows a count.
    lblRecordCount = boldLabel(QString(), Panel1);
    headerLayout->addWidget(lblCurrentProgram);
    headerLayout->addStretch();
    headerLayout->addWidget(lblRecordCount);
    detailLayout->addWidget(Panel1);
    layout->addWidget(pnlDetail);

    pnlBase = new QFrame(this);
    auto* baseLayout = flat<QVBoxLayout>(pnlBase);
    pnlNavigator = new QFrame(pnlBase);
    pnlNavigator->setFixedHeight(30);
    auto* navLayout = new QHBoxLayout(pnlNavigator);
    navLayout->setContentsMargins(2, 0, 2, 0);
    navLayout->addStretch();
    baseLayout->addWidget(pnlNavigator);
    layout->addWidget(pnlBase, 1);

    btnPrint = addNavigatorButton(QStringLiteral("Print"), QStringLiteral("Print current record"));
    btnExport = addNavigatorButton(QStringLiteral("Export"), QStringLiteral("Export text file"));
    btnImport = addNavigatorButton(QStringLiteral("Import"), QStringLiteral("Import From text file"));
    connect(btnPrint, &QToolButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnExport, &QToolButton::clicked, this, [this] { btnExportClick(); });
    connect(btnImport, &QToolButton::clicked, this, [this] { btnImportClick(); });

    mnuPrg = new QMenuBar(this);
    mnuPrg->hide();

    tblToUse.onNewRecord = [this](DataTable& t) { tblToUseNewRecord(t); };
    tblToUse.beforePost = [this](DataTable& t) { tblToUseBeforePost(t); };
    tblToUse.onPostError = [this](DataTable& t, const platform::TableError& e) { tblToUsePostError(t, e); };
    // The stamp a post sets is no change of its own: a row left as it was keeps its stamp.
    tblToUse.setStampFields({QStringLiteral("dtModified")});

    // Docked: the screen fills its host panel (the screen host lays it out).
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    raise();
    // Key preview: the screen sees keys before the focused control does.
    m_keyPreview = new KeyPreview([this](QObject* watched, QKeyEvent* key) { return previewKey(watched, key); }, this);
    qApp->installEventFilter(m_keyPreview);
}

TfrmBaseMaint::~TfrmBaseMaint()
{
    qApp->removeEventFilter(m_keyPreview);
}

QToolButton* TfrmBaseMaint::addNavigatorButton(const QString& text, const QString& hint, QToolButton* before)
{
    auto* button = new QToolButton(pnlNavigator);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    auto* layout = static_cast<QHBoxLayout*>(pnlNavigator->layout());
    const int at = before ? layout->indexOf(before) : layout->count();
    layout->insertWidget(at, button);
    // The row is never squeezed below its buttons ("S" cut at the window's edge): the
    // window grows to hold it instead.
    pnlNavigator->setMinimumWidth(layout->sizeHint().width());
    return button;
}

QList<QMenu*> TfrmBaseMaint::screenMenus() const
{
    QList<QMenu*> menus;
    for (QAction* action : mnuPrg->actions())
        if (action->menu())
            menus << action->menu();
    return menus;
}

QStringList TfrmBaseMaint::choicesFor(const QString& field) const
{
    for (kit::DbComboBox* box : findChildren<kit::DbComboBox*>())
        if (box->dataField().compare(field, Qt::CaseInsensitive) == 0 && box->link().dataSource() == &dsToUse)
            return box->items();
    return {};
}

void TfrmBaseMaint::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        kit::runGuarded([this] { FormShow(); });
        // the boxes the screen has by now: what the register cannot hold is refused as its
        // box is left, as the post refuses it
        RefuseAsLeftWhatTheRegisterCannotHold(this, tblToUse);
    }
    // after the first FormShow, so the screen's own delete hooks are in place to be kept
    if (!m_deletesCounted) {
        m_deletesCounted = true;
        countDeletedRows();
    }
}

// Whether `t` is the table of a file sent to a register (CurrentEcrPrg's, of a machine).
// Finding out never stands in the way of the delete.
bool TfrmBaseMaint::isSentFileTable(DataTable& t)
{
    tEcrPrg* prg = CurrentEcrPrg.get();
    if (!prg || !(prg->GetCapabilities() & kCapSend))
        return false;
    try {   // a screen with no machine selected has no file of a register
        return t.tableName() == prg->GetTableName();
    } catch (const std::exception&) {
        return false;
    }
}

// A delete's rows that the register may hold are counted in the delete's own write, so the
// count goes if and only if the rows go; the table and the rows' adding stamps are read once a
// delete, however many rows it takes.
void TfrmBaseMaint::countDeletedRows()
{
    tblToUse.beforeDeleteRows = [this, own = tblToUse.beforeDeleteRows](DataTable& t, const QList<qint64>& rows) {
        if (isSentFileTable(t)) {
            const QString added = QStringLiteral("DtAdded");
            QList<QDateTime> stamps;   // a row without the stamp may be on the register
            if (!t.hasField(added))
                stamps.resize(rows.size());
            else
                for (const QVariantList& row : platform::rowsById(t.table(), rows, {added}))
                    if (!row.isEmpty())   // a row gone already is no row of this delete
                        stamps << row.value(0).toDateTime();
            if (!stamps.isEmpty())
                NoteRowsDeletedHere(*CurrentEcrPrg, stamps, t.table().sharedSession());
        }
        if (own)
            own(t, rows);
    };
}

void TfrmBaseMaint::closeEvent(QCloseEvent* event)
{
    TCloseAction action = TCloseAction::caFree;
    const bool ran = kit::runGuarded([&] { FormClose(action); });
    if (ran && action != TCloseAction::caNone)
        event->accept();
    else
        event->ignore();
}

bool TfrmBaseMaint::previewKey(QObject* watched, QKeyEvent* key)
{
    if (!watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w != this && !isAncestorOf(w))
        return false;
    // the same press passed up from a child that left it: handled there already
    if (key == m_previewed.event && key->key() == m_previewed.key && key->modifiers() == m_previewed.modifiers &&
        m_previewed.at && w != m_previewed.at && w->isAncestorOf(m_previewed.at))
        return false;
    m_previewed = {key, key->key(), key->modifiers(), w};
    bool shortcut = false;
    kit::runGuarded([&] { shortcut = FormKeyDown(key); }, this, &tblToUse);
    return shortcut;   // the screen's own keys only
}

// ------------------------------------------------------------------------------ handlers

void TfrmBaseMaint::FormShow()
{
    tEcrPrg* prg = CurrentEcrPrg.get();
    if (CurrentEcr && prg && !m_headerShown) {
        // The class list keeps the header and buttons it was designed with.
        if (prg->GetPrgName() == QLatin1String("Class"))
            return;
        lblCurrentProgram->setText(machineTitle() + QStringLiteral("  ") + prg->GetPrgName());
        m_headerShown = true;
    }
    if (prg) {
        btnImport->setEnabled(prg->GetCapabilities() & kCapImport);
        btnExport->setEnabled(prg->GetCapabilities() & kCapExport);
    }
    platform::helpService().setKeyword(QStringLiteral("Maintain"));
}

void TfrmBaseMaint::FormClose(TCloseAction& Action)
{
    if (tblToUse.state() == State::Edit || tblToUse.state() == State::Insert) {
        // A refused post keeps the record open, and so the screen.
        try {
            tblToUse.postOnLeaving();
        } catch (const kit::PostAborted&) {
            Action = TCloseAction::caNone;
        } catch (const platform::TableError& e) {
            Action = TCloseAction::caNone;
            kit::showRefusal(this, tblToUse, e.message());
        }
    }
}

// Control with numeric keypad 9, the keypad's decimal point, F1 and F4: insert, next,
// prior, post (the keys themselves, not the letters I, N, P and S). They work as the
// navigator's buttons over the screen's table do: a button the screen hides or does not
// allow does nothing, and keys typed after an insert go into the new record. A screen
// without such a navigator offers no insert. The key itself reaches no field: Control with
// keypad 9 would type "9" into the new record.
bool TfrmBaseMaint::FormKeyDown(QKeyEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier) || !tblToUse.isOpen())
        return false;
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const int key = event->key();
    using Nav = kit::DbNavigator;
    std::optional<Nav::Button> button;
    if (keypad && key == Qt::Key_9)
        button = Nav::Insert;
    else if (keypad && (key == Qt::Key_Period || key == Qt::Key_Comma || key == Qt::Key_Delete))
        button = Nav::Next;
    else if (key == Qt::Key_F1)
        button = Nav::Prior;
    else if (key == Qt::Key_F4)
        button = Nav::Post;
    if (!button)
        return false;
    if (Nav* navigator = Nav::over(&dsToUse, this)) {
        navigator->click(*button);
        return true;
    }
    kit::runGuarded(
        [&] {
            if (*button == Nav::Next)
                tblToUse.next();
            else if (*button == Nav::Prior)
                tblToUse.prior();
            else if (*button == Nav::Post)
                tblToUse.post();
        },
        this, &tblToUse);
    return true;
}

// A listing of the whole table through its report template; without one (or when the
// listing fails) a picture of the screen, silently. What was being typed is posted first,
// so the listing shows it.
void TfrmBaseMaint::btnPrintClick()
{
    if ((tblToUse.state() == State::Edit || tblToUse.state() == State::Insert)
        && !kit::runGuarded([this] { tblToUse.postOnLeaving(); }))
        return;
    const kit::Bookmark standing = tblToUse.bookmark();
    if (CurrentEcrPrg && tblToUse.isOpen())
        TfrmReportForm::printListing(this, tblToUse.table(), CurrentEcrPrg->GetReportTemplate(), printName());
    else
        TfrmReportForm::printScreen(this, printName());
    tblToUse.returnTo(standing);
}

QString TfrmBaseMaint::printName() const
{
    // the header names the machine before the file ("REG1  PLU/UPC"): the file alone
    const QString header = lblCurrentProgram->text();
    if (CurrentEcrPrg && header.endsWith(QStringLiteral("  ") + CurrentEcrPrg->GetPrgName()))
        return CurrentEcrPrg->GetPrgName();
    return header;
}

// What the user was typing, a new record too, is posted before the export (which writes the
// table as stored), or refused with the record kept open and nothing exported. The screen
// stands on the record it stood on after the export: the next edit goes to the record the
// user sees, not the one the reopened table started on.
void TfrmBaseMaint::btnExportClick()
{
    if ((tblToUse.state() == State::Edit || tblToUse.state() == State::Insert)
        && !kit::runGuarded([this] { tblToUse.postOnLeaving(); }))
        return;
    const kit::Bookmark standing = tblToUse.bookmark();
    tblToUse.close();
    kit::runGuarded([this] {
        tableTransfer().runExport(QStringLiteral("Table Export"), tblToUse.databaseName(), tblToUse.tableName());
    });
    kit::runGuarded([&] {
        tblToUse.open();
        tblToUse.returnTo(standing);
    });
}

// What the user was typing is posted before the import, not thrown away; the screen comes
// back to the record it stood on (the import may have replaced it: then to its place).
void TfrmBaseMaint::btnImportClick()
{
    if ((tblToUse.state() == State::Edit || tblToUse.state() == State::Insert)
        && !kit::runGuarded([this] { tblToUse.postOnLeaving(); }))
        return;
    const kit::Bookmark standing = tblToUse.bookmark();
    tblToUse.close();
    kit::runGuarded([this] {
        tableTransfer().runImport(QStringLiteral("Table Import"), tblToUse.databaseName(), tblToUse.tableName());
    });
    kit::runGuarded([&] {
        tblToUse.open();
        tblToUse.returnTo(standing);
    });
}

void TfrmBaseMaint::ExportItems(DataTable& items)
{
    if (items.isOpen() && items.state() != State::Browse)
        items.postOnLeaving();
    tableTransfer().runExport(QStringLiteral("Table Export"), items.databaseName(), items.tableName());
}

void TfrmBaseMaint::ImportItems(DataTable& items)
{
    for (DataTable* table : {&items, &tblToUse})
        if (table->isOpen() && table->state() != State::Browse)
            table->postOnLeaving();
    const kit::Bookmark record = tblToUse.bookmark();
    const kit::Bookmark item = items.bookmark();
    items.close();
    tblToUse.close();
    kit::runGuarded([&] { tableTransfer().runImport(QStringLiteral("Table Import"), items.databaseName(), items.tableName()); });
    tblToUse.open();
    items.open();
    tblToUse.returnTo(record);
    items.returnTo(item);
}

void TfrmBaseMaint::tblToUseNewRecord(DataTable& DataSet)
{
    const QDateTime now = QDateTime::currentDateTime();
    for (const char* stamp : {"dtAdded", "dtModified"})
        if (TableHasField(QLatin1String(stamp), DataSet.table()))
            DataSet.setValue(DataSet.fieldDef(QLatin1String(stamp)).name, now);
}

// A changed row gets its modification stamp.
void TfrmBaseMaint::tblToUseBeforePost(DataTable& DataSet)
{
    if (DataSet.state() == State::Edit && TableHasField(QStringLiteral("dtModified"), DataSet.table()))
        DataSet.setValue(DataSet.fieldDef(QStringLiteral("dtModified")).name, QDateTime::currentDateTime());
}

// The post is abandoned with the row left open; a key violation gets its own words, any
// other refusal names the field as this screen shows it.
void TfrmBaseMaint::tblToUsePostError(DataTable& DataSet, const platform::TableError& E)
{
    kit::showRefusal(this, DataSet,
                     E.kind() == platform::TableError::KeyViolation ? keyTakenWords(this, DataSet, E) : E.message());
}
