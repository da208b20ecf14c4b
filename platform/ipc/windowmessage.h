#pragma once
// A window message as the programs of the suite post them to each other: a message number
// (the legacy WM_USER-based numbers) and two integer parameters. Between programs each
// message travels as one frame of 24 bytes, little-endian: the mark "NVWM", the number
// (32 bits), wParam and lParam (64 bits each).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace platform {

// The first private message number; the programs' own numbers are counted from it.
constexpr quint32 kWmUser = 0x400;

struct WindowMessage {
    quint32 message = 0;
    qint64 wParam = 0;
    qint64 lParam = 0;
    bool operator==(const WindowMessage&) const = default;
};

// Which window a message is for: its class name and caption, as the legacy programs
// looked windows up ("TfrmMainMenu", "Vantrel Norva").
struct WindowId {
    QString className;
    QString caption;
    bool operator==(const WindowId&) const = default;
};

namespace wireframe {

constexpr int kFrameSize = 24;

QByteArray encode(const WindowMessage& message);

// Takes every whole frame off the front of `buffer` into `out`; a partial frame stays for the
// next read. False when a frame does not start with the mark: the stream cannot be trusted
// any more and the connection should be dropped (`buffer` is then left as it was at that frame).
bool takeFrames(QByteArray& buffer, QList<WindowMessage>& out);

} // namespace wireframe

} // namespace platform
