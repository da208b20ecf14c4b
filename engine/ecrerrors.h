#pragma once
// The errors of the register framework. Each reaches the protocol module running the job,
// which logs the text and ends the job as failed; nothing already stored is lost.
#include <QString>
#include <stdexcept>

// A block whose data is not a whole number of records, or more records than a block holds.
class ERecMismatch : public std::runtime_error {
public:
    explicit ERecMismatch(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// A register value that is no valid time, date or number (a time field of 2460).
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// A block work file that cannot be read or written, or whose layout is broken (a block
// length outside 0..4096, a block cut short).
class EWorkFileError : public std::runtime_error {
public:
    explicit EWorkFileError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// A field reader or writer that the family base of `className` does not have.
[[noreturn]] void NoFamilyCodec(const QString& className, const char* operation);
