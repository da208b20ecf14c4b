#include "platform/ini/inifile.h"

#include "platform/drive/filemodes.h"

#include "platform/legacy/delphifloat.h"
#include "platform/legacy/delphiinteger.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <SimpleIni.h>
#include <functional>

namespace platform {

struct IniFile::Data {
    CSimpleIniA ini{true /*UTF-8*/, false /*one value a key*/, false /*no multi-line values*/};
    bool signature = false;
    bool crlf = true;               // new files as Windows writes them
    bool blankBeforeSections = false; // likewise: no blank line between sections
};

namespace {

constexpr char kUtf8Signature[] = "\xEF\xBB\xBF";

QString decode(const char* text)
{
    const QByteArrayView bytes(text);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : decoded;
}

// The parser drops blanks around names, so names are compared and stored without them.
QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && (text[first] == u' ' || text[first] == u'\t'))
        ++first;
    while (last > first && (text[last - 1] == u' ' || text[last - 1] == u'\t'))
        --last;
    return text.mid(first, last - first);
}

// A name as the file holds it: in UTF-8 or, written by older programs, in Latin-1 (which
// decode() reads it as); new names are written in UTF-8.
QByteArray nameIn(const QString& name, const std::function<bool(const QByteArray&)>& held)
{
    const QString trimmed = trimBlanks(name);
    const QByteArray utf8 = trimmed.toUtf8();
    const QByteArray latin1 = trimmed.toLatin1();
    if (utf8.isEmpty() || held(utf8) || latin1 == utf8 || QString::fromLatin1(latin1) != trimmed)
        return utf8;
    return held(latin1) ? latin1 : utf8;
}

QByteArray sectionName(const CSimpleIniA& ini, const QString& section)
{
    return nameIn(section, [&](const QByteArray& s) { return ini.GetSection(s.constData()) != nullptr; });
}

QByteArray keyName(const CSimpleIniA& ini, const QByteArray& section, const QString& key)
{
    return nameIn(key, [&](const QByteArray& k) { return ini.GetValue(section.constData(), k.constData()) != nullptr; });
}

// Lines the parser would misread or drop (no "=", a lone CR, a stray UTF-8 signature, a
// section header it cannot end) are handed to it as marked comments and written back as
// they stood, so a rewrite never moves keys into another section for other readers.
constexpr char kKeptLine[] = ";\x01";

bool understood(const QByteArray& line)
{
    if (line.contains('\r') || line.contains('\0'))
        return false;
    const QByteArray text = line.trimmed();
    if (text.isEmpty() || text.startsWith(';') || text.startsWith('#'))
        return true;
    if (text.startsWith('['))
        return text.endsWith(']') && text.indexOf(']') == text.size() - 1;
    const qsizetype equals = text.indexOf('=');
    return equals > 0 && !text.left(equals).trimmed().isEmpty();
}

QByteArray markUnderstoodLines(const QByteArray& bytes)
{
    const bool signature = bytes.startsWith(kUtf8Signature);
    QList<QByteArray> lines = bytes.mid(signature ? 3 : 0).split('\n');
    for (QByteArray& line : lines) {
        const bool cr = line.endsWith('\r');
        const QByteArray body = cr ? line.chopped(1) : line;
        if (!understood(body))
            line = kKeptLine + body.toHex() + (cr ? "\r" : "");
    }
    return (signature ? QByteArray(kUtf8Signature) : QByteArray()) + lines.join('\n');
}

QByteArray restoreKeptLines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines)
        if (line.startsWith(kKeptLine)) {
            const bool cr = line.endsWith('\r');
            line = QByteArray::fromHex(line.mid(qsizetype(sizeof kKeptLine) - 1, line.size() - 2 - cr)) + (cr ? "\r" : "");
        }
    return lines.join('\n');
}

bool hasLineBreakOrNul(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

QString visible(QString text)
{
    return text.replace(u'\r', QLatin1String("\\r"))
        .replace(u'\n', QLatin1String("\\n"))
        .replace(QChar(0), QLatin1String("\\0"));
}

[[noreturn]] void refuse(const QString& path, const char* what, const QString& text, const char* reason)
{
    throw IniError(QStringLiteral("%1: %2 \"%3\" refused: %4")
                       .arg(path, QLatin1String(what), visible(text), QLatin1String(reason)));
}

// The checks names share; gives the name as it will be stored.
QString checkedName(const QString& path, const char* what, const QString& text)
{
    if (hasLineBreakOrNul(text))
        refuse(path, what, text, "it holds a line break or NUL");
    const QString name = trimBlanks(text);
    if (name.isEmpty())
        refuse(path, what, text, "it is empty");
    return name;
}

void checkSection(const QString& path, const QString& section)
{
    if (checkedName(path, "section name", section).contains(u']'))
        refuse(path, "section name", section, "it holds \"]\"");
}

void checkKey(const QString& path, const QString& key)
{
    const QString name = checkedName(path, "key", key);
    if (name.contains(u'='))
        refuse(path, "key", key, "it holds \"=\"");
    if (name.startsWith(u'[') || name.startsWith(u';') || name.startsWith(u'#'))
        refuse(path, "key", key, "it starts with \"[\", \";\" or \"#\"");
}

void checkValue(const QString& path, const QString& value)
{
    if (hasLineBreakOrNul(value))
        refuse(path, "value", value, "it holds a line break or NUL");
}

CSimpleIniA::TNamesDepend inLoadOrder(CSimpleIniA::TNamesDepend names)
{
    names.sort(CSimpleIniA::Entry::LoadOrder());
    return names;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)), m_data(std::make_unique<Data>())
{
    m_data->ini.SetSpaces(false); // "key=value", as Delphi writes
    load();
}

IniFile::~IniFile()
{
    if (!m_dirty)
        return;
    try {
        save();
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    }
}

void IniFile::load()
{
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw IniError(QStringLiteral("Cannot read %1: %2").arg(m_path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw IniError(QStringLiteral("Cannot read %1: %2").arg(m_path, file.errorString()));

    m_data->signature = bytes.startsWith(kUtf8Signature);
    m_data->crlf = bytes.contains("\r\n") || !bytes.contains('\n');
    m_data->blankBeforeSections = QByteArray(bytes).replace("\r\n", "\n").contains("\n\n[");
    const QByteArray marked = markUnderstoodLines(bytes);
    if (m_data->ini.LoadData(marked.constData(), static_cast<size_t>(marked.size())) < 0)
        throw IniError(QStringLiteral("Cannot read %1: out of memory").arg(m_path));
}

void IniFile::save()
{
    std::string text;
    if (m_data->ini.Save(text, m_data->signature) < 0)
        throw IniError(QStringLiteral("Cannot write %1: out of memory").arg(m_path));
    QByteArray bytes = QByteArray::fromStdString(text);
    bytes.replace("\r\n", "\n"); // comments loaded from a CRLF file keep their CR
    // SimpleIni puts two blank lines in front of every section after the first.
    bytes.replace("\n\n\n", m_data->blankBeforeSections ? "\n\n" : "\n");
    if (m_data->crlf)
        bytes.replace("\n", "\r\n");
    bytes = restoreKeptLines(bytes);

    // Unbuffered: a buffered QSaveFile commits a truncated file when the disk takes only
    // part of the data (full disk, size limit); written unbuffered the short count shows.
    const bool created = !QFile::exists(m_path);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw IniError(QStringLiteral("Cannot write %1: %2").arg(m_path, file.errorString()));
    if (created)   // an existing file keeps the rights it has
        file.setPermissions(kOwnerAndGroup);
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        file.cancelWriting();
        throw IniError(QStringLiteral("Cannot write %1: only %2 of %3 bytes written (disk full?)")
                           .arg(m_path).arg(qMax<qint64>(written, 0)).arg(bytes.size()));
    }
    if (!file.commit())
        throw IniError(QStringLiteral("Cannot write %1: %2").arg(m_path, file.errorString()));
    m_dirty = false;
}

const char* IniFile::rawValue(const QString& section, const QString& key) const
{
    const QByteArray s = sectionName(m_data->ini, section);
    const QByteArray k = keyName(m_data->ini, s, key);
    if (s.isEmpty() || k.isEmpty())
        return nullptr;
    return m_data->ini.GetValue(s.constData(), k.constData(), nullptr);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    const char* value = rawValue(section, key);
    return value ? decode(value) : fallback;
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const
{
    return legacy::parseDelphiInteger(readString(section, key)).value_or(fallback);
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const
{
    const QString text = readString(section, key).trimmed();
    if (const auto number = legacy::parseDelphiInteger(text))
        return *number != 0;
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

double IniFile::readFloat(const QString& section, const QString& key, double fallback) const
{
    return legacy::parseDelphiFloat(readString(section, key)).value_or(fallback);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    checkSection(m_path, section);
    checkKey(m_path, key);
    checkValue(m_path, value);

    const char* old = rawValue(section, key);
    if (old && decode(old) == value)
        return; // unchanged: spare the file a rewrite
    const QByteArray s = sectionName(m_data->ini, section);
    if (m_data->ini.SetValue(s.constData(), keyName(m_data->ini, s, key).constData(), value.toUtf8().constData()) < 0)
        throw IniError(QStringLiteral("Cannot update %1: out of memory").arg(m_path));
    m_dirty = true;
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeFloat(const QString& section, const QString& key, double value)
{
    writeString(section, key, legacy::delphiFloatText(value));
}

bool IniFile::sectionExists(const QString& section) const
{
    const QByteArray s = sectionName(m_data->ini, section);
    return !s.isEmpty() && m_data->ini.GetSection(s.constData()) != nullptr;
}

bool IniFile::keyExists(const QString& section, const QString& key) const
{
    return rawValue(section, key) != nullptr;
}

QStringList IniFile::sections() const
{
    CSimpleIniA::TNamesDepend names;
    m_data->ini.GetAllSections(names);
    QStringList out;
    for (const auto& entry : inLoadOrder(names)) {
        if (*entry.pItem) // keys in front of the first section belong to none
            out << decode(entry.pItem);
    }
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    for (const auto& pair : readSectionValues(section))
        out << pair.first;
    return out;
}

QList<QPair<QString, QString>> IniFile::readSectionValues(const QString& section) const
{
    const QByteArray s = sectionName(m_data->ini, section);
    CSimpleIniA::TNamesDepend names;
    if (s.isEmpty() || !m_data->ini.GetAllKeys(s.constData(), names))
        return {};
    QList<QPair<QString, QString>> out;
    for (const auto& entry : inLoadOrder(names))
        out.append({decode(entry.pItem), decode(m_data->ini.GetValue(s.constData(), entry.pItem, ""))});
    return out;
}

void IniFile::eraseSection(const QString& section)
{
    const QByteArray s = sectionName(m_data->ini, section);
    if (!s.isEmpty() && m_data->ini.Delete(s.constData(), nullptr))
        m_dirty = true;
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    const QByteArray s = sectionName(m_data->ini, section);
    const QByteArray k = keyName(m_data->ini, s, key);
    if (!s.isEmpty() && !k.isEmpty() && m_data->ini.Delete(s.constData(), k.constData(), false))
        m_dirty = true;
}

} // namespace platform
