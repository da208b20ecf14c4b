#pragma once
// A label that looks and acts like a link: hand cursor, underlined, clicked() on a click.

#include <QLabel>

class LinkLabel final : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
