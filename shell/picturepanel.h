#pragma once
// The client panel (pnlChildWindow): shows its picture stretched over the whole panel behind
// the screen it hosts.

#include <QPixmap>
#include <QWidget>

class PicturePanel final : public QWidget {
    Q_OBJECT
public:
    explicit PicturePanel(QWidget* parent = nullptr) : QWidget(parent) {}

    const QPixmap& picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};
