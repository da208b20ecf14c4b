#pragma once
#include <QByteArray>
#include <QList>

namespace sim {

// The modem in front of a simulated register, as the PC's dialler meets it: "OK" to every
// AT command, and to each dial (ATD...) the next of its call answers ("CONNECT 9600",
// "BUSY", "NO CARRIER"; an empty one: no answer at all), the last repeating. Once a call is
// up the line carries the register's data until the PC's escape "+++", after which the
// modem takes commands again (the PC's "ATH0" gets its "OK").
class ModemFront {
public:
    explicit ModemFront(QList<QByteArray> callAnswers);

    // What the modem answers to `bytes` while no call is up; `connected` turns true when
    // the answer was CONNECT (bytes after the dial command are the register's).
    QByteArray command(const QByteArray& bytes, bool& connected);
    // Bytes from the PC during a call: true when they complete the escape.
    bool escapes(const QByteArray& bytes);
    // A new line: no half-read command, no call.
    void reset();

    int calls() const { return m_calls; }

private:
    QList<QByteArray> m_answers;
    int m_calls = 0;
    QByteArray m_pending;   // a command not ended by CR yet
    QByteArray m_tail;      // the last bytes of the call, for an escape cut in two
};

} // namespace sim
