#pragma once
// The default template of every report form, under the file name the program looks for.
// The template tool (tools/templates) fills one catalog by calling each part's
// registration function and writes every entry into "Templates/", so every template the
// program opens exists; a register family adds its report forms' defaults in its own
// registration function and one call in the tool.

#include "shell/report/reporttemplate.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TemplateCatalog {
public:
    // Builds the template; `consolidated` asks for the "Cons" twin's layout.
    using Builder = std::function<ReportTemplate(bool consolidated)>;

    struct Entry {
        QString fileName;        // "Sharp410Dept.rtm"
        bool withConsolidated;   // also "Cons" + fileName, for reports of polls
        Builder build;
    };

    // A later entry of the same file name (any case) replaces the earlier one.
    void add(const QString& fileName, Builder build, bool withConsolidated = false);
    const QList<Entry>& entries() const { return m_entries; }
    // Every file name the catalog writes, the "Cons" twins included.
    QStringList fileNames() const;
    // Writes every template into `folder` (created when missing); returns the paths
    // written. Throws ReportError(Output).
    QStringList writeAll(const QString& folder) const;

private:
    QList<Entry> m_entries;
};

// The shell's own templates: the listing of the classification table ("tClassifications.rtm").
void registerShellTemplates(TemplateCatalog& catalog);
