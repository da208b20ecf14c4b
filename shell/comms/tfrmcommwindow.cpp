/*
 * Puts a tCommWindow on screen and keeps the widgets in step with it. The constructor copies the
 * lines logged so far, builds a serial and a TCP/IP panel, shows the one that fits the line, and
 * then connects the engine's signals to the widgets. Since signals report changes, the current
 * button, connection and modem states are also read once while connecting. The Cancel buttons
 * carry control the other way, into the engine, and a registered factory makes the form when a
 * view is asked for.
 */
#include "shell/comms/tfrmcommwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// Unknown breaks out to the last return, which also catches a value outside the enum. With no
// default label, a compiler can warn when an enumerator is added and not handled here.
StatusLight::State lightOf(platform::SignalState state)
{
    switch (state) {
    case platform::SignalState::On: return StatusLight::State::On;
    case platform::SignalState::Off: return StatusLight::State::Off;
    case platform::SignalState::Unknown: break;
    }
    return StatusLight::State::Unknown;
}

} // namespace

TfrmCommWindow::TfrmCommWindow(tCommWindow& window, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_window(window)
{
    setObjectName(QStringLiteral("frmCommWindow"));
    setWindowTitle(QString::fromLatin1(kCaption));

    mmoProgress = new QPlainTextEdit(this);
    mmoProgress->setObjectName(QStringLiteral("mmoProgress"));
    mmoProgress->setReadOnly(true);
    // Lines logged before the form existed are copied here; later ones arrive through lineAdded,
    // connected in follow().
    for (const QString& line : window.Log().lines())
        mmoProgress->appendPlainText(line);

    auto* panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto* bottom = new QHBoxLayout(panel1);
    // Both panels are built whatever the line is, so showConnected and showSignals can write to
    // their widgets without a null check even when the panel is hidden.
    pnlSerialPort = buildSerialPanel();
    pnlTcpIp = buildTcpIpPanel();
    bottom->addWidget(pnlSerialPort);
    bottom->addWidget(pnlTcpIp);
    bottom->addStretch();
    btnCancel = new QPushButton(QStringLiteral("Cancel"), panel1);
    btnCancelAll = new QPushButton(QStringLiteral("Cancel All"), panel1);
    btnPrint = new QPushButton(QStringLiteral("Print"), panel1);   // has never had an action
    for (QPushButton* button : {btnCancel, btnCancelAll, btnPrint})
        bottom->addWidget(button);
    pnlSerialPort->setVisible(!window.IsTcpIp());
    pnlTcpIp->setVisible(window.IsTcpIp());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mmoProgress, 1);
    layout->addWidget(panel1);
    // Wide enough for the lights and the buttons beside them, whatever the font.
    resize(sizeHint().expandedTo(QSize(480, 340)));

    follow();
}

QWidget* TfrmCommWindow::buildSerialPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlSerialPort"));
    auto* row = new QHBoxLayout(panel);
    const QColor green(Qt::green), red(Qt::red);
    slTXD = new StatusLight(QStringLiteral("TXD"), green, panel);
    slRXD = new StatusLight(QStringLiteral("RXD"), green, panel);
    slCTS = new StatusLight(QStringLiteral("CTS"), green, panel);
    slDSR = new StatusLight(QStringLiteral("DSR"), green, panel);
    slDCD = new StatusLight(QStringLiteral("DCD"), green, panel);
    slERROR = new StatusLight(QStringLiteral("ERROR"), red, panel);
    for (StatusLight* light : {slTXD, slRXD, slCTS, slDSR, slDCD, slERROR})
        row->addWidget(light);
    return panel;
}

QWidget* TfrmCommWindow::buildTcpIpPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlTcpIp"));
    auto* row = new QHBoxLayout(panel);
    slTCPIP_TXD = new StatusLight(QStringLiteral("TXD"), QColor(Qt::green), panel);
    slTcpIp_RXD = new StatusLight(QStringLiteral("RXD"), QColor(Qt::green), panel);
    pnlConnected = new QLabel(panel);
    pnlConnected->setObjectName(QStringLiteral("pnlConnected"));
    pnlConnected->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint its Window colour, and the green or red set by
    // showConnected would not show.
    pnlConnected->setAutoFillBackground(true);
    pnlConnected->setMinimumWidth(90);
    row->addWidget(slTCPIP_TXD);
    row->addWidget(slTcpIp_RXD);
    row->addWidget(pnlConnected);
    return panel;
}

void TfrmCommWindow::follow()
{
    tCommWindow& w = m_window;
    connect(&w.Log(), &tCommLog::lineAdded, mmoProgress, &QPlainTextEdit::appendPlainText);
    connect(&w.Log(), &tCommLog::lastLineChanged, this, &TfrmCommWindow::showLastLine);
    const auto setButtons = [this](bool enabled) {
        btnCancel->setEnabled(enabled);
        btnCancelAll->setEnabled(enabled);
    };
    // cancelEnabledChanged tells of later changes, so the state at this moment has to be read
    // directly.
    setButtons(w.CancelEnabled());
    connect(&w, &tCommWindow::cancelEnabledChanged, this, setButtons);
    connect(btnCancel, &QPushButton::clicked, &w, &tCommWindow::Cancel);
    connect(btnCancelAll, &QPushButton::clicked, &w, &tCommWindow::CancelAll);
    connect(&w, &tCommWindow::connectedChanged, this, &TfrmCommWindow::showConnected);
    showConnected(w.Connected());
    // The panel is chosen at each signal: a TCP/IP window flashes slTCPIP_TXD and a serial one
    // slTXD, so the flash lands on the panel in view.
    connect(&w, &tCommWindow::transmitted, this, [this] { (m_window.IsTcpIp() ? slTCPIP_TXD : slTXD)->flash(); });
    connect(&w, &tCommWindow::received, this, [this] { (m_window.IsTcpIp() ? slTcpIp_RXD : slRXD)->flash(); });
    connect(&w, &tCommWindow::lineErrorRaised, slERROR, &StatusLight::flash);
    connect(&w, &tCommWindow::modemSignalsChanged, this, &TfrmCommWindow::showSignals);
    showSignals(w.Signals());
}

void TfrmCommWindow::showLastLine(const QString& line)
{
    // The cursor starts at the beginning of the last block and moves to its end with the anchor
    // kept, which selects the whole line. insertText then replaces the selection, so "Reading"
    // becomes "Reading ok" in place and no row is added. An empty last line selects nothing and
    // just receives the text.
    QTextCursor cursor(mmoProgress->document()->lastBlock());
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(line);
}

void TfrmCommWindow::showSignals(platform::ModemSignals state)
{
    slCTS->setState(lightOf(state.cts));
    slDSR->setState(lightOf(state.dsr));
    slDCD->setState(lightOf(state.dcd));
}

void TfrmCommWindow::showConnected(bool connected)
{
    pnlConnected->setText(connected ? QStringLiteral("Connected") : QStringLiteral("Disconnected"));
    QPalette palette = pnlConnected->palette();
    palette.setColor(QPalette::Window, connected ? QColor(Qt::green) : QColor(Qt::red));
    pnlConnected->setPalette(palette);
}

void TfrmCommWindow::install()
{
    // The form is made without a parent, so the returned unique_ptr is its owner. It holds the
    // window by reference and does not keep it alive.
    setCommWindowViewFactory([](tCommWindow& window) -> std::unique_ptr<QObject> {
        auto form = std::make_unique<TfrmCommWindow>(window);
        form->show();
        return form;
    });
}
