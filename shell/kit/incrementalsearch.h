#pragma once
// A search box that moves the table to the first record whose search field begins with
// what has been typed so far (text fields, any case) or equals it (other fields).

#include "shell/kit/datasource.h"

#include <QPointer>

#include <QLineEdit>

namespace kit {

class IncrementalSearch : public QLineEdit {
    Q_OBJECT
public:
    explicit IncrementalSearch(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_source = source; }
    DataSource* dataSource() const { return m_source; }
    void setSearchField(const QString& field) { m_field = field; }
    QString searchField() const { return m_field; }

    // Looks for `text` as typing it would; true when a record was found.
    bool search(const QString& text);

private:
    QPointer<DataSource> m_source;
    QString m_field;
};

}  // namespace kit
