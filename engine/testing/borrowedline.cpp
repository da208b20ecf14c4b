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
