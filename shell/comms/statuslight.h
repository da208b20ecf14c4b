#pragma once
// One status light of the communications window: a round lamp with its caption below.
// A light is on, off, or unknown (a line that cannot show that signal); activity lights
// flash briefly.
#include <QTimer>
#include <QWidget>

class StatusLight : public QWidget {
    Q_OBJECT

public:
    enum class State { Off, On, Unknown };

    StatusLight(const QString& caption, const QColor& litColour, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    State state() const { return m_state; }
    void setState(State state);
    // On for a moment, then off again.
    void flash();

    QSize sizeHint() const override;
    // A light is never squeezed: a lamp cut in half tells nothing.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    QColor m_litColour;
    State m_state = State::Off;
    QTimer m_flash;
};
