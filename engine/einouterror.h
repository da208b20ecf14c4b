#pragma once
#include <QString>
#include <stdexcept>

// A log or trace file could not be written: the caller decides whether polling goes on,
// as with the legacy run-time's EInOutError.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(const QString& message) : std::runtime_error(message.toStdString()) {}
};
