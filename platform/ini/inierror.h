#pragma once
#include <QString>
#include <stdexcept>

namespace platform {

// An INI file could not be read or written, or a write was refused because its text would
// corrupt the file.
class IniError : public std::runtime_error {
public:
    explicit IniError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

} // namespace platform
