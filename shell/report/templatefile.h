#pragma once
// Reads and writes report templates ("Templates/<name>.rtm"). The files keep the names the
// program has always looked for, but hold our own JSON layout, described field by field in
// template-format.md beside this header. Reading is strict about what it understands (a
// wrong type or value is an error naming the place) and ignores keys it does not know, so
// a template written by a later version with extra keys still loads.

#include "shell/report/reporttemplate.h"

#include <QByteArray>
#include <QString>

namespace TemplateFile {

inline constexpr const char* kFormatName = "norva-report";

// Throws ReportError: TemplateMissing, TemplateUnreadable or TemplateInvalid.
ReportTemplate load(const QString& path);
ReportTemplate parse(const QByteArray& json);   // TemplateInvalid on any fault

QByteArray toJson(const ReportTemplate& tpl);
// Written through a temporary file, so a failed write leaves the old template. Throws
// ReportError(Output).
void save(const QString& path, const ReportTemplate& tpl);

}  // namespace TemplateFile
