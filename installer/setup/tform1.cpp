/*
 * Paints the backdrop behind the setup dialogs and cycles its pictures: a repeating timer advances
 * m_page through showPage, which loads the matching image. Closing is passed to a connected
 * listener rather than carried out here.
 */
#include "installer/setup/tform1.h"

#include "installer/setup/setupdialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMetaMethod>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kPages = 4;
constexpr int kTurnMs = 2500;
}

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Vantrel SYSTEMS Norva Install"));
    resize(696, 480);

    auto* title = new QLabel(QStringLiteral("Norva Polling"), this);
    QFont font(QStringLiteral("Arial"), 32);
    font.setBold(true);
    title->setFont(font);
    title->setStyleSheet(QStringLiteral("color: navy"));
    title->setAlignment(Qt::AlignHCenter);

    m_advertise = new QLabel(this);
    m_advertise->setObjectName(QStringLiteral("AdvertisePanel"));
    m_advertise->setFixedSize(348, 240);
    m_advertise->setScaledContents(true);
    m_advertise->setFrameShape(QFrame::Panel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addStretch(1);
    layout->addWidget(m_advertise, 0, Qt::AlignCenter);
    layout->addStretch(1);

    m_turn = new QTimer(this);
    m_turn->setInterval(kTurnMs);
    // The modulo wraps the zero-based page: after page 3 comes (3 + 1) % 4 = 0.
    connect(m_turn, &QTimer::timeout, this, [this] { showPage((m_page + 1) % kPages); });
    m_turn->start();
    // Without this call the panel would stay empty until the first timeout, 2500 ms later.
    showPage(0);
}

void TForm1::showPage(int page)
{
    m_page = page;
    // Resource names count from 1: page 0 loads advertise1.png.
    m_advertise->setPixmap(QPixmap(QStringLiteral(":/setup/advertise%1.png").arg(page + 1)));
}

void TForm1::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient backdrop(0, 0, 0, height());
    backdrop.setColorAt(0, Qt::white);
    backdrop.setColorAt(1, setupBlue());
    painter.fillRect(rect(), backdrop);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A close event arrives accepted, so returning here lets the window close. With a listener it
    // is ignored first, keeping the window visible until the listener acts.
    if (!isSignalConnected(QMetaMethod::fromSignal(&TForm1::closeRequested)))
        return;
    event->ignore();
    emit closeRequested();
}
