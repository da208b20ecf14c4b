#pragma once
// What every QuickBooks map screen shares. A map ties what one register reports to names in
// QuickBooks; the screen shows the chosen machine's maps of one type (left), the items of the
// current map (middle) and, where the type has one, a grid of the register's own rows to add
// from. tblToUse is the register table (the programming file of CurrentEcrPrg, read only).
//
// The maps, items, settings and AutoTransfer tables share one connection, so a map is deleted
// together with its items, its settings and its automatic transfer row, or not at all.
// A map is registered for the automatic transfer as soon as it is posted (each map, not only
// the one current when the screen closes), with Include off: the user switches it on in the
// setup screen.
// An existing map cannot be renamed: starting to edit it drops back to browsing at once.

#include "quickbooks/qbmaptables.h"
#include "quickbooks/tdmqb.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/tfrmbasemaint.h"

class QFormLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

class QbMapScreen : public TfrmBaseMaint {
    Q_OBJECT
public:
    QbMapScreen(QWidget* Owner, QWidget* HostPanel, qb::TdmQB& dm, const qb::MapKind& kind, bool registerGrid);
    ~QbMapScreen() override;

    void FormShow() override;
    void FormClose(TCloseAction& Action) override;   // FormCloseQuery

    void btnAddClick();
    void btnAddAllClick();
    void btnClearClick();

    // False when the opening stopped (no machine, no register table, ...).
    bool opened() const { return m_opened; }

    kit::DataTable tblMainMap;
    kit::DataTable tblSelected;
    kit::DataTable tblSettings;   // tblPLUDepTax, tblClass or tblAcct
    kit::DataSource dsMainItem;
    kit::DataSource dsSelected;
    kit::DataSource dsSettings;

    kit::DbGrid* wwDBGrid1 = nullptr;         // the maps
    kit::DbNavigator* wwDBNavigator2 = nullptr;
    kit::DbGrid* grdSelected = nullptr;       // the items (grdSelPLUs, grdGroups)
    kit::DbNavigator* wwDBNavigator1 = nullptr;
    kit::DbGrid* grdAvailPLUs = nullptr;      // the register's rows; null where the type has none
    QLabel* lblMapName = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnAddAll = nullptr;
    QPushButton* btnClear = nullptr;

protected:
    // The first step of the opening: a machine whose model has the file this type maps; says
    // what is missing and gives false otherwise.
    virtual bool machineReady();
    // Step 7 of the opening: the type's lists from the QuickBooks list tables. False stops the
    // opening there (the settings table is then not opened).
    virtual bool fillLists() = 0;
    // The type's checks when a map is posted, after the name's: throw platform::TableError.
    virtual void checkMapPost() {}
    // Copies the register row's key and description into a new item.
    virtual void copyRegisterRow(kit::DataTable& item) = 0;
    // The register row's key as the items store it.
    virtual QVariant registerKey() const = 0;
    // Add and add all are running (the financial map switches its account rules off).
    virtual void addingItems(bool on) { Q_UNUSED(on); }

    // Layout slots for the type: its settings controls above the items, its buttons beside them.
    QVBoxLayout* settingsArea = nullptr;
    QVBoxLayout* buttonArea = nullptr;
    // A button beside the items, enabled only while there are maps; a click runs `onClick`.
    QPushButton* addButton(const QString& caption, const QString& hint, std::function<void()> onClick);
    // "<", "<<" and "Clear" (PLU and financial maps).
    void addItemButtons();
    // A drop-down above the items bound to `field` of the map's settings row.
    kit::DbComboBox* addSettingBox(const char* objectName, const QString& caption, const FieldSpec& field);
    // The register table `table` cannot be opened: the type's message, or a warning naming it.
    virtual void showRegisterTableMissing(const QString& table);

    // Names of a QuickBooks list table's column, in table order (rows whose `filterField`
    // is one of `types` when given). Throws platform::TableError when the table cannot be opened.
    static QStringList listNames(const char* table, const QString& nameField, const QString& filterField = {},
                                 const QStringList& types = {});
    // "text<TAB>text" items of a plain list for a grid column.
    static QStringList mappedItems(const QStringList& names);
    // An items column chosen from `names`.
    static kit::GridColumn listColumn(const FieldSpec& field, int width, const QStringList& names);

    // A field of the current map's settings row; nothing while the settings table is not open.
    QString setting(const FieldSpec& field) const;
    bool hasItem(const QVariant& key);
    void appendItem();
    void afterItemsChanged();
    // `work` on the map's items as one write (rows added or removed at once cost one sync of
    // the disk); when it fails none of it is kept and a box says why. Gives false then.
    bool changeItems(const std::function<void()>& work);

    qb::TdmQB& m_dm;
    const qb::MapKind& m_kind;

private:
    bool numbersItself() const;
    bool open();
    bool openMapTables();
    void mapPosting();
    void mapPosted();
    void dropNewSettings();
    void mapDeleting();
    void updateItemControls();
    void registerMap(const QString& name);
    bool locateTransferRow(platform::Table& rows, const QString& name) const;
    bool nameTaken(const QString& name) const;
    bool deleteIncompleteItems();   // false: none deleted, the box said why
    void dropUnnamedTransferRows();
    bool isIncomplete() const;
    void onMapStateChange();

    std::shared_ptr<platform::TableSession> m_session;
    QList<QPushButton*> m_itemButtons;
    QFormLayout* m_settingsForm = nullptr;
    int m_nextMapNum = 0;
    bool m_opened = false;
    bool m_shown = false;
};
