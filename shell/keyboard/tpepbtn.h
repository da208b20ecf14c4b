#pragma once
// One key on screen: a raised panel in the key's colour with its picture stretched over it
// and its caption centred and word-wrapped in front. The mouse goes to the key, never to the
// caption; the section panel that holds the key handles it.

#include <QFrame>
#include <QImage>

class QMouseEvent;
struct PepKey;

class TPepBtn : public QFrame {
    Q_OBJECT
public:
    TPepBtn(int keyId, QWidget* parent);

    int keyId() const { return m_keyId; }
    // Takes the key's caption (also the hint), colour, font and picture; the holder places it.
    void showKey(const PepKey& key);
    QString caption() const { return m_caption; }

signals:
    void pressed(TPepBtn* key, QMouseEvent* event);
    void moved(TPepBtn* key, QMouseEvent* event);
    void released(TPepBtn* key, QMouseEvent* event);
    void doubleClicked(TPepBtn* key);
    void contextMenu(TPepBtn* key, QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int m_keyId;
    QString m_caption;
    QColor m_textColour;
    QImage m_image;
};
