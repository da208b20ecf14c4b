/*
 * Translates mouse events and menu choices into calls on one KeyboardLayout and redraws from it
 * afterwards. Events on a cell or key first record the current section, cell or key, and the popup
 * commands then act on those members. Editing ends in refresh(), which syncs the section panels,
 * the menu states and the recently-used window. Key properties pass through one shared TButtonType
 * dialog, run by runKeyDialog with a callback that applies the result. The caller's key list is
 * loaded in the constructor and written back once in done().
 */
#include "shell/keyboard/tkeyboard.h"

#include "platform/desktop/dialogservice.h"
#include "shell/keyboard/keyboardprint.h"
#include "shell/keyboard/keysectionpanel.h"
#include "shell/keyboard/tbuttontype.h"
#include "shell/keyboard/tclipboardfrm.h"
#include "shell/keyboard/tkeyfillform.h"
#include "shell/keyboard/tmultisel.h"
#include "shell/keyboard/tpepbtn.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>
#include <QScrollArea>
#include <QVBoxLayout>

// The list is copied but its entries are the caller's, so they must stay alive until done() has
// written to them.
TKeyboard::TKeyboard(const KeyboardMeasures& measures, const KeyboardGeometry& geometry,
                     const QList<TFunctionKey*>& functionKeys, const QList<TButtonProps*>& buttons, QWidget* parent)
    : QDialog(parent),
      m_layout(measures, geometry),
      m_buttons(buttons),
      m_scroll(new QScrollArea(this)),
      m_sheet(new QWidget),
      m_buttonType(new TButtonType(functionKeys, this)),
      m_clipboardfrm(nullptr)
{
    setWindowTitle(QStringLiteral("Keyboard"));
    buildMenus();
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    box->setMenuBar(MainMenu1);
    box->addWidget(m_scroll);
    // The scroll area takes ownership of the sheet, which is why it was created without a parent.
    m_scroll->setWidget(m_sheet);
    m_scroll->setFrameShape(QFrame::NoFrame);
    for (int s = 0; s < m_layout.sectionCount(); ++s) {
        auto* panel = new KeySectionPanel(s, m_sheet);
        // With a single section the second slot stays null, which keyWidget() has to allow for.
        m_panels[size_t(s)] = panel;
        connect(panel, &KeySectionPanel::cellPressed, this,
                [this](KeySectionPanel* p, QPoint cell, Qt::MouseButton button) {
                    StringGridMouseDown(p->index(), cell, button);
                });
        connect(panel, &KeySectionPanel::cellContextMenu, this, [this](KeySectionPanel*, QPoint, QPoint global) {
            PopupMenu2->popup(global);
        });
        connect(panel, &KeySectionPanel::keyPressed, this, &TKeyboard::BtnMouseDown);
        connect(panel, &KeySectionPanel::keyMoved, this, &TKeyboard::BtnMouseMove);
        connect(panel, &KeySectionPanel::keyReleased, this, &TKeyboard::BtnMouseUp);
        connect(panel, &KeySectionPanel::keyDoubleClicked, this, &TKeyboard::BtnDblClick);
        // The key is recorded before the popup opens, since its commands take no argument and look
        // only at m_currentKey.
        connect(panel, &KeySectionPanel::keyContextMenu, this, [this](TPepBtn* key, QPoint global) {
            m_currentKey = key->keyId();
            PopupMenu1->popup(global);
        });
    }
    // The layout is filled before the recently-used window is built, because that window's
    // constructor already reads the layout.
    m_layout.load(m_buttons);
    m_clipboardfrm = new TClipboardfrm(m_layout, this);
    // A copy made in the other window does not pass through refresh() here, so the paste items are
    // enabled by this signal.
    connect(m_clipboardfrm, &TClipboardfrm::copied, this, [this] {
        Paste1->setEnabled(true);
        Paste2->setEnabled(true);
        SpecialPaste2->setEnabled(true);
    });
    refresh();
    resize(KeyboardGeometry::formSize(measures, geometry.cellWidth, geometry.cellHeight) + QSize(0, 20));
}

TKeyboard::~TKeyboard() = default;

void TKeyboard::buildMenus()
{
    MainMenu1 = new QMenuBar(this);
    QMenu* edit = MainMenu1->addMenu(QStringLiteral("&Edit"));
    MultiSelect = edit->addAction(QStringLiteral("&Multi Select"), this, &TKeyboard::MultiSelectClick);
    MultiSelect->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    Clear = edit->addAction(QStringLiteral("&Clear All"), this, &TKeyboard::ClearClick);
    Clear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    edit->addSeparator();
    ViewUseedKeys1 = edit->addAction(QStringLiteral("&View Used Keys"), this, &TKeyboard::ViewUseedKeys1Click);
    ViewUseedKeys1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    QMenu* zoom = MainMenu1->addMenu(QStringLiteral("&Zoom"));
    Zoomin = zoom->addAction(QStringLiteral("Zoom &In"), this, &TKeyboard::ZoominClick);
    Zoomin->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    ZoomOut = zoom->addAction(QStringLiteral("Zoom &Out"), this, &TKeyboard::ZoomOutClick);
    ZoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QMenu* print = MainMenu1->addMenu(QStringLiteral("&Print"));
    Grids1 = print->addAction(QStringLiteral("&Grids"), this, &TKeyboard::Grids1Click);
    Grids1->setCheckable(true);
    Grids1->setChecked(true);
    Print2 = print->addAction(QStringLiteral("&Print"), this, &TKeyboard::Print2Click);
    Print2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // The shortcuts work wherever the focus is in the form.
    for (QAction* a : {MultiSelect, Clear, ViewUseedKeys1, Zoomin, ZoomOut, Print2})
        addAction(a);

    PopupMenu1 = new QMenu(this);
    Copy1 = PopupMenu1->addAction(QStringLiteral("&Copy"), this, &TKeyboard::Copy1Click);
    Paste1 = PopupMenu1->addAction(QStringLiteral("&Paste"), this, &TKeyboard::Paste1Click);
    Delete1 = PopupMenu1->addAction(QStringLiteral("&Delete"), this, &TKeyboard::Delete1Click);
    Show1 = PopupMenu1->addAction(QStringLiteral("Show/&Modify"), this, &TKeyboard::Show1Click);
    FillwithKey1 = PopupMenu1->addAction(QStringLiteral("&Fill with this Key"), this, &TKeyboard::FillwithKey1Click);
    PopupMenu1->addSeparator();
    specialfill1 = PopupMenu1->addAction(QStringLiteral("&Special Fill"), this, &TKeyboard::specialfill1Click);
    SpecialPaste1 = PopupMenu1->addAction(QStringLiteral("Sp&ecial Paste"), this, &TKeyboard::SpecialPaste1Click);
    Paste1->setEnabled(false);

    PopupMenu2 = new QMenu(this);
    Paste2 = PopupMenu2->addAction(QStringLiteral("&Paste"), this, &TKeyboard::Paste2Click);
    SpecialPaste2 = PopupMenu2->addAction(QStringLiteral("&Special Paste"), this, &TKeyboard::SpecialPaste2Click);
    Paste2->setEnabled(false);
    SpecialPaste2->setEnabled(false);
}

// Key ids are looked up across both sections; the first panel that knows the id answers, and an
// unknown id gives null.
TPepBtn* TKeyboard::keyWidget(int keyId) const
{
    for (KeySectionPanel* panel : m_panels)
        if (panel)
            if (TPepBtn* key = panel->keyWidget(keyId))
                return key;
    return nullptr;
}

void TKeyboard::refresh()
{
    QSize sheet;
    for (int s = 0; s < m_layout.sectionCount(); ++s) {
        m_panels[size_t(s)]->sync(m_layout.section(s));
        // QRect::right() is left + width - 1, so 1 is added to get an extent: a panel at x 0 with
        // width 100 has right() 99 and needs a sheet 100 wide. Taking the maximum over the
        // sections makes the sheet cover all of them.
        sheet = sheet.expandedTo(QSize(m_layout.section(s).panel.right() + 1, m_layout.section(s).panel.bottom() + 1));
    }
    m_sheet->resize(sheet);
    Paste1->setEnabled(m_layout.pasteEnabled());
    Zoomin->setEnabled(m_layout.canZoomIn());
    ZoomOut->setEnabled(m_layout.canZoomOut());
    if (m_clipboardfrm)
        m_clipboardfrm->refresh();
}

void TKeyboard::runKeyDialog(const TButtonProps& start, const std::function<void(const TButtonProps&, bool)>& onOk)
{
    // The same dialog object serves every run, so it is refilled here before it opens.
    m_buttonType->start(start);
    const int result = platform::dialogService().execDialog(*m_buttonType);
    // Both tests must pass before the callback may touch the layout; the refresh below runs in
    // either case.
    if (result == QDialog::Accepted && !m_buttonType->cancelled())
        onOk(m_buttonType->chosen(), m_buttonType->changed());
    refresh();
}

void TKeyboard::StringGridMouseDown(int section, QPoint cell, Qt::MouseButton button)
{
    m_currentSection = section;
    m_currentCell = cell;
    // The right button only records the cell and readies the paste items; the popup itself opens
    // from the panel's cellContextMenu signal.
    if (button == Qt::RightButton) {
        if (m_layout.pasteEnabled()) {
            Paste2->setEnabled(true);
            SpecialPaste2->setEnabled(true);
        }
        return;
    }
    if (button != Qt::LeftButton)
        return;
    TButtonProps fresh;
    fresh.BtnType = int(KeySize::Single);
    // Section and cell are captured by value, so the key goes where the press was even if the
    // current cell changes while the dialog runs. The dialog works with the font at base size, and
    // atZoom() adapts the result to the present zoom.
    runKeyDialog(fresh, [this, section, cell](const TButtonProps& chosen, bool) {
        m_layout.placeKey(section, cell, m_layout.atZoom(chosen));
    });
}

void TKeyboard::BtnMouseDown(TPepBtn* key, QMouseEvent* event)
{
    m_currentKey = key->keyId();
    // A key found in no section gives a negative index, which is raised to 0 so that the section
    // lookups below stay in range.
    m_currentSection = std::max(0, m_layout.sectionOf(m_currentKey));
    if (const PepKey* k = m_layout.section(m_currentSection).key(m_currentKey))
        m_currentCell = m_layout.section(m_currentSection).keyCell(*k);
    key->setFocus();
    // 0 means that no key is being dragged. Only a left press arms a drag, and the first press
    // after a double click does not, because BtnDblClick set m_suppressDrag; the flag is used up
    // at the end of this method.
    m_dragKey = 0;
    if (event->button() == Qt::LeftButton && !m_suppressDrag) {
        m_dragKey = key->keyId();
        m_dragStart = event->globalPosition().toPoint();
    }
    m_suppressDrag = false;
}

void TKeyboard::BtnMouseMove(TPepBtn* key, QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    // Short movements count as a click: with a drag distance of 10, a move by (6, 3) adds up to 9
    // and is ignored, while (6, 4) reaches 10 and is a drag. BtnMouseUp applies the same limit, so
    // pointer feedback and drop agree.
    if (m_dragKey != key->keyId() || (global - m_dragStart).manhattanLength() < QApplication::startDragDistance())
        return;
    const auto [section, cell] = dropTarget(global);
    const bool accepted = m_layout.canMoveKey(m_layout.sectionOf(key->keyId()), key->keyId(), section, cell);
    key->setCursor(accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void TKeyboard::BtnMouseUp(TPepBtn* key, QMouseEvent* event)
{
    key->unsetCursor();
    const QPoint global = event->globalPosition().toPoint();
    const bool dragged = m_dragKey == key->keyId()
                      && (global - m_dragStart).manhattanLength() >= QApplication::startDragDistance();
    // The drag ends here whether or not the key is dropped, so later moves of the pointer are not
    // taken for it.
    m_dragKey = 0;
    if (dragged)
        dropKey(key->keyId(), global);
}

std::pair<int, QPoint> TKeyboard::dropTarget(QPoint globalPos) const
{
    for (int s = 0; s < m_layout.sectionCount(); ++s) {
        const KeySectionPanel* panel = m_panels[size_t(s)];
        // Each panel tests the point in its own coordinates, so scrolling of the sheet needs no
        // separate correction.
        const QPoint local = panel->mapFromGlobal(globalPos);
        if (panel->rect().contains(local))
            return {s, panel->cellAt(local)};
    }
    return {-1, {}};
}

bool TKeyboard::dropKey(int keyId, QPoint globalPos)
{
    const auto [section, cell] = dropTarget(globalPos);
    const int from = m_layout.sectionOf(keyId);
    // A drop outside the sections, or of a key the layout does not know, ends before the layout is
    // called.
    if (section < 0 || from < 0)
        return false;
    const bool moved = m_layout.moveKey(from, keyId, section, cell);
    refresh();
    return moved;
}

void TKeyboard::BtnDblClick(TPepBtn* key)
{
    m_currentKey = key->keyId();
    // The first click of the pair may have armed a drag; clearing it keeps a later release from
    // dropping the key after the dialog has closed.
    m_dragKey = 0;
    m_suppressDrag = true;
    Show1Click();
}

void TKeyboard::Show1Click()
{
    const int s = m_layout.sectionOf(m_currentKey);
    if (s < 0)
        return;
    // The id is copied so that the callback changes the key the dialog was opened for, whatever
    // m_currentKey has become by then.
    const int id = m_currentKey;
    runKeyDialog(m_layout.section(s).key(id)->props(), [this, s, id](const TButtonProps& chosen, bool changed) {
        m_layout.modifyKey(s, id, chosen, changed);
    });
}

void TKeyboard::Copy1Click()
{
    // The current key may be gone by now, since m_currentKey is not reset on deletion. A negative
    // section then skips the operation, here and in the other key popup commands.
    const int s = m_layout.sectionOf(m_currentKey);
    if (s >= 0)
        m_layout.copyKey(s, m_currentKey);
    refresh();
}

void TKeyboard::Paste1Click()
{
    const int s = m_layout.sectionOf(m_currentKey);
    if (s >= 0)
        m_layout.pasteOnKey(s, m_currentKey, false);
    refresh();
}

void TKeyboard::SpecialPaste1Click()
{
    const int s = m_layout.sectionOf(m_currentKey);
    // The last argument is the one difference from Paste1Click.
    if (s >= 0)
        m_layout.pasteOnKey(s, m_currentKey, true);
    refresh();
}

void TKeyboard::Delete1Click()
{
    const int s = m_layout.sectionOf(m_currentKey);
    if (s >= 0)
        m_layout.deleteKey(s, m_currentKey);
    refresh();
}

void TKeyboard::fillWithKey(bool special)
{
    const int s = m_layout.sectionOf(m_currentKey);
    if (s < 0)
        return;
    // The form is given the size of the key's own section for its range; cancelling it leaves the
    // layout unchanged.
    TKeyFillForm dialog(m_layout.section(s).cols(), m_layout.section(s).rows(), this);
    if (platform::dialogService().execDialog(dialog) != QDialog::Accepted)
        return;
    m_layout.fill(s, m_currentKey, dialog.range(), special);
    refresh();
}

void TKeyboard::FillwithKey1Click()
{
    fillWithKey(false);
}

void TKeyboard::specialfill1Click()
{
    fillWithKey(true);
}

void TKeyboard::MultiSelectClick()
{
    TMultiSel dialog(m_layout.section(0).cols(), m_layout.section(0).rows(), this);
    platform::dialogService().execDialog(dialog);
    // The chosen action decides, not the dialog's result, so closing it without an action ends in
    // None and changes nothing. The size given to the dialog is that of section 0, and the block
    // operations take a range without a section.
    switch (dialog.action()) {
    case TMultiSel::Action::Copy: m_layout.copyBlock(dialog.range()); break;
    case TMultiSel::Action::Delete: m_layout.deleteBlock(dialog.range()); break;
    case TMultiSel::Action::Cut: m_layout.cutBlock(dialog.range()); break;
    case TMultiSel::Action::None: return;
    }
    refresh();
}

void TKeyboard::ClearClick()
{
    if (m_layout.clearAll())
        refresh();
}

void TKeyboard::ViewUseedKeys1Click()
{
    // The board is laid out anew from the recent list here; TClipboardfrm::refresh() only displays
    // what is on the board, so it has to come second.
    m_layout.recentBoard().rebuild(m_layout.recentlyUsed());
    m_clipboardfrm->refresh();
    m_clipboardfrm->show();
    m_clipboardfrm->raise();
}

void TKeyboard::ZoominClick()
{
    // After a successful step, refresh() also reads canZoomIn() and canZoomOut() again, which sets
    // both menu items for the new zoom.
    if (m_layout.zoomIn())
        refresh();
}

void TKeyboard::ZoomOutClick()
{
    if (m_layout.zoomOut())
        refresh();
}

void TKeyboard::Grids1Click()
{
    // The check mark toggles itself; printing reads it.
}

void TKeyboard::Print2Click()
{
    // This is tested before a QPrinter is created, so without a printer the user gets a message
    // and no print dialog.
    if (platform::dialogService().printerNames().isEmpty()) {
        platform::showMessage(QStringLiteral("You have no printers installed."));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    if (!platform::dialogService().printDialog(printer, QStringLiteral("Print")))
        return;
    // An empty string means that printing succeeded; anything else is the reason shown to the
    // user.
    const QString error = printKeyboard(m_layout, printer, Grids1->isChecked());
    if (!error.isEmpty())
        platform::messageDlg(QStringLiteral("The keyboard was not printed: %1").arg(error),
                             platform::MessageKind::Error, platform::MessageButton::Ok);
}

void TKeyboard::Paste2Click()
{
    // The target is the cell recorded by the last press on a cell or key, so the press must be
    // handled before the menu command.
    m_layout.paste(m_currentSection, m_currentCell, false);
    refresh();
}

void TKeyboard::SpecialPaste2Click()
{
    m_layout.paste(m_currentSection, m_currentCell, true);
    refresh();
}

void TKeyboard::done(int result)
{
    // Accepting, rejecting and closing the window all come through here, so the edits are written
    // back in each case and Escape does not discard them. The flag keeps a second call, such as
    // the one in ShowKeyboardDesigner, from writing again.
    if (!m_written) {
        m_written = true;
        m_layout.writeBack(m_buttons);
        m_clipboardfrm->hide();
    }
    QDialog::done(result);
}
