#pragma once
#include "platform/ini/inierror.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

// An INI file kept the way the legacy Delphi programs wrote it, which QSettings cannot do
// (it sorts keys and reads "\" and "/" as escapes and groups):
// - sections and keys stay in file order; new ones are appended at the end;
// - section and key names match without regard to (ASCII) case and surrounding blanks, as
//   the Windows profile functions did; a key keeps its original spelling when updated;
// - names such as "DATE: 12/13/2026 - SCHEDULEID: 3" and values such as "C:\POLL\DATA" are
//   kept verbatim;
// - a load and a save leave every line no write changed byte for byte: comments, blank
//   lines, lines the parser cannot place (no "=", an unfinished "[section", a lone CR), a
//   section named twice (read as one, the first key of a name winning), line ends and the
//   UTF-8 signature. A changed key is rewritten as "key=value"; a new key goes after the
//   last key of its section, a new section at the end (after a blank line when the file
//   has them in front of its sections); new files get what Windows wrote: CRLF, no blank
//   lines;
// - text is UTF-8; bytes that are not valid UTF-8 read as Latin-1.
//
// Writes change memory only and mark the file dirty. save() writes it; the destructor saves
// a dirty file too, logging instead of throwing on failure, so call save() where a failure
// must be seen. A save writes a temporary file beside the target and renames it over, so a
// crash never leaves a half-written file. The temporary has one name for each file
// (".<name>.norva-new"), under the file's lock (inifilelock.h): what a stopped save left there
// is removed by the next save, and by removeStoppedIniSave.
//
// Text that would corrupt the file or read back differently is refused with IniError and
// leaves the file untouched: an empty section name or one holding "]"; an empty key or one
// holding "=" or starting with "[", ";" or "#"; a name holding a control character other
// than a tab (other readers take a vertical tab or form feed for a blank); a line break or
// NUL anywhere. (Blanks
// around a value are kept in memory but, as with Windows, dropped when the file is reread.)
class IniFile {
public:
    // Loads `path` when it exists; a missing file is an empty one. Throws IniError when the
    // file exists but cannot be read (saving over it would lose its contents).
    explicit IniFile(QString path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    QString path() const { return m_path; }
    bool isDirty() const { return m_dirty; }

    // Reads give `fallback` when the section or key is missing.
    QString readString(const QString& section, const QString& key, const QString& fallback = {}) const;
    // Also when the text is no Delphi integer ("$1F" and "0x1F" hex accepted).
    int readInteger(const QString& section, const QString& key, int fallback) const;
    // Delphi reads an integer, non-zero being true; "true"/"false" in any case are accepted too.
    // Anything else gives `fallback`.
    bool readBool(const QString& section, const QString& key, bool fallback) const;
    // Delphi float text in either form (see platform/legacy/delphifloat.h).
    double readFloat(const QString& section, const QString& key, double fallback) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value); // "1" / "0"
    void writeFloat(const QString& section, const QString& key, double value); // FloatToStr

    bool sectionExists(const QString& section) const;
    bool keyExists(const QString& section, const QString& key) const;
    QStringList sections() const;                  // file order
    QStringList keys(const QString& section) const; // file order
    QList<QPair<QString, QString>> readSectionValues(const QString& section) const;

    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key); // the section stays

    // Throws IniError with the reason when the file cannot be written.
    void save();

private:
    struct Data;

    void load();
    const QByteArray* rawValue(const QString& section, const QString& key) const;

    QString m_path;
    std::unique_ptr<Data> m_data;
    bool m_dirty = false;
};

// Removes what a save of the INI file `path` stopped before its rename left beside it (a kill,
// a log-out, a power cut): its temporary, and the lock its saver held. Nothing while a live
// program holds the file's lock (its save is under way), nor when nothing was left.
void removeStoppedIniSave(const QString& path);

} // namespace platform
