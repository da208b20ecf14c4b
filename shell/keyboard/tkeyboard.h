#pragma once
// The keyboard layout designer "Keyboard": the sections of a register's keyboard on which
// keys are placed, moved, copied, filled and given functions. It edits the key list passed
// in and writes it back when it closes. All editing lives in KeyboardLayout; this form turns
// mouse and menus into its operations and shows the result.

#include "shell/keyboard/keyboardlayout.h"

#include <QDialog>
#include <QList>
#include <array>
#include <functional>

class KeySectionPanel;
class QAction;
class QMenu;
class QMenuBar;
class QMouseEvent;
class QScrollArea;
class TButtonType;
class TClipboardfrm;
class TPepBtn;

class TKeyboard : public QDialog {
    Q_OBJECT
public:
    TKeyboard(const KeyboardMeasures& measures, const KeyboardGeometry& geometry,
              const QList<TFunctionKey*>& functionKeys, const QList<TButtonProps*>& buttons,
              QWidget* parent = nullptr);
    ~TKeyboard() override;

    KeyboardLayout& layout() { return m_layout; }
    KeySectionPanel* sectionPanel(int s) const { return m_panels[size_t(s)]; }
    TPepBtn* keyWidget(int keyId) const;
    TClipboardfrm* clipboardForm() const { return m_clipboardfrm; }
    TButtonType* buttonType() const { return m_buttonType; }
    // Shows the layout after a change: keys, sizes, menu states, the recently-used window.
    void refresh();

    // Mouse on a cell of a section: left opens the key dialog for a new key there.
    void StringGridMouseDown(int section, QPoint cell, Qt::MouseButton button);
    // Mouse on a key: it becomes the current key (the one the key popup acts on).
    void BtnMouseDown(TPepBtn* key, QMouseEvent* event);
    // While a key is dragged the pointer shows whether it may be dropped where it is.
    void BtnMouseMove(TPepBtn* key, QMouseEvent* event);
    void BtnMouseUp(TPepBtn* key, QMouseEvent* event);
    void BtnDblClick(TPepBtn* key);
    // Drops key `keyId` with its top-left corner at the cell under `globalPos`.
    bool dropKey(int keyId, QPoint globalPos);
    // Where a key dropped at `globalPos` would go: its section and cell, or section -1.
    std::pair<int, QPoint> dropTarget(QPoint globalPos) const;
    int currentKey() const { return m_currentKey; }
    void setCurrentKey(int keyId) { m_currentKey = keyId; }

    // Key popup.
    void Copy1Click();
    void Paste1Click();
    void Delete1Click();
    void Show1Click();
    void FillwithKey1Click();
    void specialfill1Click();
    void SpecialPaste1Click();
    // Edit, Zoom and Print menus.
    void MultiSelectClick();
    void ClearClick();
    void ViewUseedKeys1Click();
    void ZoominClick();
    void ZoomOutClick();
    void Grids1Click();
    void Print2Click();
    // Grid popup.
    void Paste2Click();
    void SpecialPaste2Click();

    QMenuBar* MainMenu1;
    QMenu* PopupMenu1;   // on every key
    QMenu* PopupMenu2;   // on each section grid
    QAction* Copy1;
    QAction* Paste1;
    QAction* Delete1;
    QAction* Show1;
    QAction* FillwithKey1;
    QAction* specialfill1;
    QAction* SpecialPaste1;
    QAction* MultiSelect;
    QAction* Clear;
    QAction* ViewUseedKeys1;
    QAction* Zoomin;
    QAction* ZoomOut;
    QAction* Grids1;
    QAction* Print2;
    QAction* Paste2;
    QAction* SpecialPaste2;

    void done(int result) override;

private:
    void buildMenus();
    void fillWithKey(bool special);
    void runKeyDialog(const TButtonProps& start, const std::function<void(const TButtonProps&, bool)>& onOk);

    KeyboardLayout m_layout;
    QList<TButtonProps*> m_buttons;
    QScrollArea* m_scroll;
    QWidget* m_sheet;
    std::array<KeySectionPanel*, 2> m_panels{};
    TButtonType* m_buttonType;
    TClipboardfrm* m_clipboardfrm;
    int m_currentSection = 0;
    QPoint m_currentCell;
    int m_currentKey = 0;
    int m_dragKey = 0;
    QPoint m_dragStart;
    bool m_suppressDrag = false;
    bool m_written = false;
};
