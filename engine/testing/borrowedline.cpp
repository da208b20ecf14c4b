/*
 * Repeats the signals of a wrapped line as its own and, in the derived class, replaces that line's
 * CTS with one played from a script shared with the test. Log entries can switch CTS off, and
 * closing the port raises it again.
 */
#include "engine/testing/borrowedline.h"

BorrowedLine::BorrowedLine(platform::Line& inner) : m_inner(inner)
{
    using platform::Line;
    connect(&inner, &Line::opened, this, &Line::opened);
    connect(&inner, &Line::openFailed, this, &Line::openFailed);
    connect(&inner, &Line::hungUp, this, &Line::hungUp);
    connect(&inner, &Line::received, this, &Line::received);
    connect(&inner, &Line::transmitted, this, &Line::transmitted);
    connect(&inner, &Line::lineError, this, &Line::lineError);
    connect(&inner, &Line::modemSignalsChanged, this, &Line::modemSignalsChanged);
    connect(&inner, &Line::status, this, &Line::status);
    connect(&inner, &Line::logEntry, this, &Line::logEntry);
}

BorrowedLine::~BorrowedLine() = default;

// The base is initialised first, so it takes its reference from *inner before the move empties
// that pointer.
CtsScriptedLine::CtsScriptedLine(std::unique_ptr<platform::Line> inner, std::shared_ptr<CtsScript> cts)
    : BorrowedLine(*inner), m_owned(std::move(inner)), m_cts(std::move(cts))
{
    // Connected during construction, so CTS is already off when a directly connected slot added
    // later sees the entry. An empty dropAt disables this, even for an empty entry.
    connect(this, &Line::logEntry, this, [this](const QString& text) {
        if (!m_cts->dropAt.isEmpty() && text == m_cts->dropAt)
            m_cts->off = true;
    });
}

CtsScriptedLine::~CtsScriptedLine() = default;

void CtsScriptedLine::close()
{
    BorrowedLine::close();
    ++m_cts->closes;
    m_cts->off = false;
}

platform::ModemSignals CtsScriptedLine::modemSignals() const
{
    platform::ModemSignals s = BorrowedLine::modemSignals();
    s.cts = m_cts->off ? platform::SignalState::Off : platform::SignalState::On;
    return s;
}

CommLineFactory CtsScriptedLines(std::shared_ptr<CtsScript> cts)
{
    return [cts](const CommLineRequest& request, platform::TickClock& clock) -> std::unique_ptr<platform::Line> {
        return std::make_unique<CtsScriptedLine>(MakeCommLine(request, clock), cts);
    };
}
