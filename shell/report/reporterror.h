#pragma once
// Why a report could not be produced. The report windows tell template problems (missing,
// unreadable, not a template, naming data the report does not have) apart from the rest,
// because only the former get the "error loading the report template" message.

#include <QString>
#include <stdexcept>

class ReportError : public std::runtime_error {
public:
    enum class Kind {
        TemplateMissing,     // no file of that name
        TemplateUnreadable,  // the file cannot be read
        TemplateInvalid,     // not our format, a newer version, a bad value, unknown data
        Data,                // the report's tables could not be opened or read
        Output,              // the printer or PDF file could not be written
    };

    ReportError(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message) {}

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    bool isTemplateProblem() const { return m_kind <= Kind::TemplateInvalid; }

private:
    Kind m_kind;
    QString m_message;
};
