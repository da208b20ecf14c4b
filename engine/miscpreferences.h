#pragma once
// The switches of the Preferences screen's "Miscellaneous" page, kept in the program INI
// file: how polled reports are exported (section "ReportExport") and whether the PLU and
// PLU template screens check their data when they close (section "DataCheck").

struct MiscPreferences {
    bool Headers = true;             // "ReportExport", "Headers": column titles in exports
    bool TollimarFormat = false;     // "ReportExport", "bExportFormat": PLU reports as code and quantity lines
    int ExportFormat = 0;            // "ReportExport", "ExportFormat": 0 poll id, 1 location, 2 report type, 3 area
    bool PLUTable = true;            // "DataCheck", "PLUTable"
    bool PLUTemplateTable = true;    // "DataCheck", "PLUTemplateTable"

    // The stored values, the defaults above for keys not stored. Throws platform::IniError
    // when the file cannot be read.
    static MiscPreferences Read();
    // Writes all five keys. Throws platform::IniError when the file cannot be written.
    void Write() const;

    bool operator==(const MiscPreferences&) const = default;
};
