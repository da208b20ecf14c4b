/*
 * Shows the layout's recent-keys board in a non-modal window and passes copy and paste on to the
 * layout. Press and popup events record the cell or key first, and the menu actions then work on
 * that record. Both directions share the layout's one clipboard, so the paste item's state is read
 * from the layout.
 */
#include "shell/keyboard/tclipboardfrm.h"

#include "shell/keyboard/keyboardlayout.h"
#include "shell/keyboard/keysectionpanel.h"
#include "shell/keyboard/tpepbtn.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

TClipboardfrm::TClipboardfrm(KeyboardLayout& layout, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint),
      StringGrid1(new KeySectionPanel(0, this)),
      btnClose(new QPushButton(QStringLiteral("&Close"), this)),
      keyPopup(new QMenu(this)),
      gridPopup(new QMenu(this)),
      m_layout(layout)
{
    setWindowTitle(QStringLiteral("Clipboard For Recently Used Keys"));
    setModal(false);
    actCopy = keyPopup->addAction(QStringLiteral("Copy"));
    actPaste = gridPopup->addAction(QStringLiteral("Paste"));
    actPaste->setEnabled(m_layout.pasteEnabled());
    // m_popupKey is read when the action fires, so it is the key whose popup was opened last.
    connect(actCopy, &QAction::triggered, this, [this] { copyKey(m_popupKey); });
    connect(actPaste, &QAction::triggered, this, &TClipboardfrm::pasteAtLastCell);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);

    connect(StringGrid1, &KeySectionPanel::cellPressed, this,
            [this](KeySectionPanel*, QPoint cell, Qt::MouseButton) { m_lastCell = cell; });
    connect(StringGrid1, &KeySectionPanel::cellContextMenu, this, [this](KeySectionPanel*, QPoint cell, QPoint global) {
        m_lastCell = cell;
        // The state is read again at each opening, because the designer stays usable beside this
        // window and may have filled the clipboard since.
        actPaste->setEnabled(m_layout.pasteEnabled());
        gridPopup->popup(global);
    });
    connect(StringGrid1, &KeySectionPanel::keyContextMenu, this, [this](TPepBtn* key, QPoint global) {
        m_popupKey = key->keyId();
        keyPopup->popup(global);
    });

    auto* area = new QWidget(this);
    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->addWidget(area);
    layoutBox->addWidget(btnClose, 0, Qt::AlignRight);
    StringGrid1->setParent(area);
    refresh();
    // The area takes its fixed size from the panel only after refresh() has synced it with the
    // board.
    area->setFixedSize(StringGrid1->size());
    layoutBox->setSizeConstraint(QLayout::SetFixedSize);
}

void TClipboardfrm::refresh()
{
    StringGrid1->sync(m_layout.recentBoard().section());
    actPaste->setEnabled(m_layout.pasteEnabled());
}

void TClipboardfrm::copyKey(int keyId)
{
    // An id that is no longer on the board is ignored, and copied() is not sent.
    if (const PepKey* key = m_layout.recentBoard().section().key(keyId)) {
        m_layout.setClipboard(key->props());
        actPaste->setEnabled(true);
        emit copied();
    }
}

void TClipboardfrm::pasteAtLastCell()
{
    m_layout.pasteIntoRecentBoard(m_lastCell);
    refresh();
}
