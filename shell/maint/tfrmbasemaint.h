#pragma once
// The root of every maintenance and programming screen. A screen is a widget docked into
// the main window's client panel, which it fills; it edits one table, tblToUse, through the
// data source dsToUse that its controls bind to, and shows on every screen the same header
// (the register and programming file edited, the record counter), the same three buttons
// (print a listing, export to text, import from text), the same keys, the same time stamps
// and the same handling of failed posts.
//
// Deriving: a screen sets tblToUse's table name (and, outside the grid bases, its folder),
// puts its controls into pnlDetail or pnlBase, and extends a handler by overriding it and
// calling the base handler first (unless its own description says otherwise). Handlers
// keep the names the screens have always had. Detaching a table hook (for instance the
// new-record handler) is clearing it: `tblToUse.onNewRecord = nullptr`.
//
// Showing: FormShow runs each time the screen is shown. The screen host lays the screen
// into its panel and merges mnuPrg's menus into the main menu while it is shown.
// Closing: the screen host closes the screen before it frees it; FormClose posts a pending
// edit and may refuse (Action = caNone): the close event is then ignored and the screen
// stays.
// Program-wide state read here: CurrentEcr, CurrentEcrPrg and CurrentMachine (engine),
// PollingDataPath (shell). Messages go through the platform's dialog service, the listing
// through the report form, export and import through tableTransfer().

#include "shell/kit/datasource.h"
#include "shell/kit/datatable.h"
#include "shell/screen.h"

#include <QDateTime>
#include <QPointer>
#include <optional>

class QFrame;
class QLabel;
class QMenuBar;
class QToolButton;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class TfrmBaseMaint : public Screen {
    Q_OBJECT
public:
    // Owner: the main form; HostPanel: the panel the screen fills. Either may be null (a
    // screen shown on its own, tests).
    TfrmBaseMaint(QWidget* Owner, QWidget* HostPanel);
    ~TfrmBaseMaint() override;

    // The menus of mnuPrg.
    QList<QMenu*> screenMenus() const override;
    // The items of the first drop-down of the screen bound to `field` through dsToUse.
    QStringList choicesFor(const QString& field) const override;

    // --- components -------------------------------------------------------------------------
    QWidget* Owner;
    QWidget* HostPanel;
    QFrame* pnlDetail;          // header on top (27 px); grows to hold the record's controls
    QFrame* Panel1;             // cream strip in pnlDetail with the two labels
    QLabel* lblCurrentProgram;  // "Current Register and Program", then maker, model and file
    QLabel* lblRecordCount;     // "Record  n  of  m", kept by the grid bases; empty on the others
    QFrame* pnlBase;            // the body; holds pnlNavigator and the grid or controls
    QFrame* pnlNavigator;       // tool strip (30 px) with the buttons at its right edge
    QToolButton* btnPrint;      // "Print current record"
    QToolButton* btnExport;     // "Export text file"
    QToolButton* btnImport;     // "Import From text file"
    QMenuBar* mnuPrg;           // never shown: holds the screen's menus (mnuPrg->addMenu(...))
    kit::DataTable tblToUse;
    kit::DataSource dsToUse;

    // --- handlers ---------------------------------------------------------------------------
    // Header (first show, with a register and programming object), import/export buttons
    // by the programming file's capabilities, help keyword "Maintain".
    virtual void FormShow();
    virtual void FormClose(TCloseAction& Action);
    // The screen's shortcut keys; true when `event` was one (it then goes no further).
    virtual bool FormKeyDown(QKeyEvent* event);
    // Each posts a record being edited or a new one first (or stops, refused), then prints the
    // listing (or the screen's picture), or closes the table for the export or import
    // dialog and opens it again.
    virtual void btnPrintClick();
    // What the screen's print is named after: its file's name, else its header.
    virtual QString printName() const;
    virtual void btnExportClick();
    virtual void btnImportClick();
    // The same two tools over `items`, rows that go with the record (a sale's items, a WLU's
    // lines; tblToUse their master): what was typed in either table is posted first, or the
    // tool stops, refused; the import closes both tables meanwhile and comes back to the
    // record and the item the screen stood on.
    void ExportItems(kit::DataTable& items);
    void ImportItems(kit::DataTable& items);
    // "dtAdded" and "dtModified" of a new row := now (when the table has them).
    virtual void tblToUseNewRecord(kit::DataTable& DataSet);
    // "dtModified" of an edited row := now (when the table has it).
    virtual void tblToUseBeforePost(kit::DataTable& DataSet);
    // One message per failed post (its own words for a key violation); the row stays open.
    virtual void tblToUsePostError(kit::DataTable& DataSet, const platform::TableError& E);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Adds a tool button at the strip's right edge, before `before` (at the end: nullptr).
    QToolButton* addNavigatorButton(const QString& text, const QString& hint, QToolButton* before = nullptr);

private:
    bool previewKey(QObject* watched, QKeyEvent* key);
    // Counts the rows of a programming file deleted here that the register may hold (a
    // changes-only send leaves them there), before whatever delete hooks the screen has.
    void countDeletedRows();
    static bool isSentFileTable(kit::DataTable& t);

    bool m_headerShown = false;
    bool m_deletesCounted = false;
    QObject* m_keyPreview;
    // The key press last seen and the widget it came to first: a key its widget leaves is
    // passed on to each parent in turn, and is handled once.
    struct PreviewedKey {
        const QKeyEvent* event = nullptr;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        QPointer<QWidget> at;
    } m_previewed;
};
