#pragma once
// A strip of twelve buttons that move through a DataSource's table and edit it: first,
// prior page, prior, next, next page, last, insert, delete, post, cancel, save bookmark,
// restore bookmark. The moving buttons repeat while held (after 500 ms, every 100 ms).

#include "shell/kit/datasource.h"

#include <QPointer>

#include <QWidget>
#include <functional>

class QToolButton;

namespace kit {

class DbNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button {
        First, PriorPage, Prior, Next, NextPage, Last, Insert, Delete, Post, Cancel, SaveBookmark, RestoreBookmark,
        ButtonCount
    };

    explicit DbNavigator(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }
    QToolButton* button(Button which) const { return m_buttons[which]; }

    // Rows a page button moves.
    void setPageSize(int rows) { m_pageSize = std::max(1, rows); }
    int pageSize() const { return m_pageSize; }
    // A button a screen does not allow stays disabled and does nothing, whatever the state.
    void setAllowed(Button which, bool allowed);
    bool allowed(Button which) const { return m_allowed[which]; }
    // Whether the screen offers the button: allowed and not hidden. A button a screen hides
    // does nothing either, when a key asks for it.
    bool offers(Button which) const;
    // A fixed set of rows (a register's own list): Insert and Delete hidden and not allowed.
    void keepRows();
    // Ask "Delete record?" before the delete button deletes.
    void setConfirmDelete(bool on) { m_confirmDelete = on; }

    // Runs before a button's action; returning false leaves the action out.
    std::function<bool(Button)> beforeAction;

    // The navigator over `source` inside `scope`, whose buttons the keys of a screen or a
    // grid press; nullptr: none (nothing is offered).
    static DbNavigator* over(const DataSource* source, const QWidget* scope);

    // Does what a click on the button does (errors are shown, a refused post is silent);
    // nothing for a button the screen does not offer.
    void click(Button which);

signals:
    void clicked(Button which);

private:
    void run(Button which);
    void updateButtons();

    QPointer<DataSource> m_source;
    QToolButton* m_buttons[ButtonCount];
    bool m_allowed[ButtonCount];
    int m_pageSize = 10;
    bool m_confirmDelete = true;
    Bookmark m_bookmark;
};

}  // namespace kit
