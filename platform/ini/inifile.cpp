#include "platform/ini/inifile.h"

#include "platform/drive/filemodes.h"
#include "platform/drive/filewrite.h"
#include "platform/drive/wholefile.h"
#include "platform/ini/inifilelock.h"

#include "platform/legacy/delphifloat.h"
#include "platform/legacy/delphiinteger.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace platform {

namespace {

// The file as its lines. Each line keeps its bytes and its own line end, so a save writes
// back every line no write touched exactly as it was read; a line the parser cannot place
// (no "=", an unfinished "[section", a lone CR) is simply a line that is neither a section
// header nor a key.
enum class IniLineKind { Other, Section, Key };
struct IniLine {
    QByteArray text;    // without its line end
    QByteArray end;     // "\r\n", "\n", or empty for a last line without one
    IniLineKind kind = IniLineKind::Other;
    QString name;       // section or key name, decoded and without surrounding blanks
    QByteArray rawName; // the name's bytes as the file spells them
    QByteArray value;   // a key's value, without surrounding blanks
};

} // namespace

struct IniFile::Data {
    QList<IniLine> lines;
    bool signature = false;
    QByteArray newLineEnd = "\r\n";   // new files as Windows writes them
    bool blankBeforeSections = false; // likewise: no blank line between sections
};

namespace {

constexpr char kUtf8Signature[] = "\xEF\xBB\xBF";

QString decode(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : decoded;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Without the blanks and tabs around it (a name, a value, a line).
template <typename Text>
Text trimBlanks(const Text& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

// Names match without regard to ASCII case, as the Windows profile functions did.
bool sameName(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (lower(x) != lower(y))
            return false;
    }
    return true;
}

// What a line is. A line holding a lone CR or NUL is left alone: other readers would split
// or cut it where this parser would not.
IniLine parseLine(QByteArray text, QByteArray end)
{
    IniLine line;
    line.text = std::move(text);
    line.end = std::move(end);
    if (line.text.contains('\r') || line.text.contains('\0'))
        return line;
    const QByteArray trimmed = trimBlanks(line.text);
    if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
        return line;
    if (trimmed.startsWith('[')) {
        // "[name]" and nothing after it; anything else is kept as it stands.
        if (trimmed.endsWith(']') && trimmed.indexOf(']') == trimmed.size() - 1) {
            line.kind = IniLineKind::Section;
            line.rawName = trimBlanks(trimmed.mid(1, trimmed.size() - 2));
            line.name = decode(line.rawName);
        }
        return line;
    }
    const qsizetype equals = trimmed.indexOf('=');
    const QByteArray name = equals > 0 ? trimBlanks(trimmed.left(equals)) : QByteArray();
    if (name.isEmpty())
        return line;
    line.kind = IniLineKind::Key;
    line.rawName = name;
    line.name = decode(name);
    line.value = trimBlanks(trimmed.mid(equals + 1));
    return line;
}

QString visible(QString text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\r')
            out += QLatin1String("\\r");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c.unicode() == 0)
            out += QLatin1String("\\0");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

[[noreturn]] void refuse(const QString& path, const char* what, const QString& text, const char* reason)
{
    throw IniError(QStringLiteral("%1: %2 \"%3\" refused: %4")
                       .arg(path, QLatin1String(what), visible(text), QLatin1String(reason)));
}

bool hasLineBreakOrNul(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

// Control characters other than a tab: other readers take some of them (vertical tab, form
// feed) for blanks and would read the name as another one, or the line as no key at all.
bool hasControl(const QString& text)
{
    for (const QChar c : text)
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F)
            return true;
    return false;
}

// The checks names share; gives the name as it will be stored.
QString checkedName(const QString& path, const char* what, const QString& text)
{
    if (hasLineBreakOrNul(text))
        refuse(path, what, text, "it holds a line break or NUL");
    if (hasControl(text))
        refuse(path, what, text, "it holds a control character");
    const QString name = trimBlanks(text);
    if (name.isEmpty())
        refuse(path, what, text, "it is empty");
    return name;
}

QString checkedSection(const QString& path, const QString& section)
{
    const QString name = checkedName(path, "section name", section);
    if (name.contains(u']'))
        refuse(path, "section name", section, "it holds \"]\"");
    return name;
}

QString checkedKey(const QString& path, const QString& key)
{
    const QString name = checkedName(path, "key", key);
    if (name.contains(u'='))
        refuse(path, "key", key, "it holds \"=\"");
    if (name.startsWith(u'[') || name.startsWith(u';') || name.startsWith(u'#'))
        refuse(path, "key", key, "it starts with \"[\", \";\" or \"#\"");
    return name;
}

void checkValue(const QString& path, const QString& value)
{
    if (hasLineBreakOrNul(value))
        refuse(path, "value", value, "it holds a line break or NUL");
}

// Calls `visit(index)` for each key line of every block of `section` (a name may head more
// than one block; they read as one section, the first key of a name winning). An empty
// `section` is the keys in front of the first header. Stops when `visit` returns true.
template <typename Visit>
void forEachKey(const QList<IniLine>& lines, const QString& section, Visit visit)
{
    bool inside = section.isEmpty();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const IniLine& line = lines[i];
        if (line.kind == IniLineKind::Section)
            inside = !section.isEmpty() && sameName(line.name, section);
        else if (inside && line.kind == IniLineKind::Key && visit(i))
            return;
    }
}

qsizetype findKey(const QList<IniLine>& lines, const QString& section, const QString& key)
{
    qsizetype found = -1;
    forEachKey(lines, section, [&](qsizetype i) {
        if (!sameName(lines[i].name, key))
            return false;
        found = i;
        return true;
    });
    return found;
}

qsizetype findSection(const QList<IniLine>& lines, const QString& section)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].kind == IniLineKind::Section && sameName(lines[i].name, section))
            return i;
    return -1;
}

// The line after the last key of the block headed at `header` (or after the header).
qsizetype endOfKeys(const QList<IniLine>& lines, qsizetype header)
{
    qsizetype after = header + 1;
    for (qsizetype i = header + 1; i < lines.size() && lines[i].kind != IniLineKind::Section; ++i)
        if (lines[i].kind == IniLineKind::Key)
            after = i + 1;
    return after;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)), m_data(std::make_unique<Data>())
{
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
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw IniError(QStringLiteral("Cannot read %1: %2").arg(m_path, file.errorString()));

    m_data->signature = bytes.startsWith(kUtf8Signature);
    if (m_data->signature)
        bytes.remove(0, 3);
    if (bytes.contains('\n') && !bytes.contains("\r\n"))
        m_data->newLineEnd = "\n";
    m_data->blankBeforeSections = QByteArray(bytes).replace("\r\n", "\n").contains("\n\n[");

    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        const qsizetype stop = newline < 0 ? bytes.size() : newline;
        const bool cr = newline > start && bytes[newline - 1] == '\r';
        QByteArray end = newline < 0 ? QByteArray() : cr ? QByteArray("\r\n") : QByteArray("\n");
        m_data->lines.append(parseLine(bytes.mid(start, stop - start - (cr ? 1 : 0)), std::move(end)));
        start = newline < 0 ? bytes.size() : newline + 1;
    }
}

void IniFile::save()
{
    QByteArray bytes = m_data->signature ? QByteArray(kUtf8Signature) : QByteArray();
    for (const IniLine& line : m_data->lines)
        bytes += line.text + line.end;

    // Through a temporary of a fixed name, which the next save finds again after a stop: saves
    // of the file take turns under its lock, the caller's or one taken for the save.
    std::optional<IniFileLock> lock;
    if (!IniFileLock::heldByThisThread(m_path)) {
        lock.emplace(m_path);
        if (!lock->locked())
            throw IniError(lock->problem());
    }
    WholeFile file(m_path, WholeFile::Temporary::Beside);
    if (!file.open(WholeFile::Start::Empty, kOwnerAndGroup) || !file.write(bytes) || !file.commit())
        throw IniError(QStringLiteral("Cannot write %1: %2").arg(m_path, file.errorString()));
    m_dirty = false;
}

void removeStoppedIniSave(const QString& path)
{
    const auto there = [](const QString& name) { return QFileInfo::exists(name) || QFileInfo(name).isSymLink(); };
    if (!there(temporaryBeside(path)) && !there(IniFileLock::lockPath(path)))
        return;
    // Not while a live program holds the lock: its save is under way.
    if (const IniFileLock lock(path, 0); lock.locked())
        removeStoppedWriteBeside(path);
}

const QByteArray* IniFile::rawValue(const QString& section, const QString& key) const
{
    const QString s = trimBlanks(section);
    if (s.isEmpty())
        return nullptr;
    const qsizetype at = findKey(m_data->lines, s, trimBlanks(key));
    return at < 0 ? nullptr : &m_data->lines[at].value;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    const QByteArray* value = rawValue(section, key);
    return value ? decode(*value) : fallback;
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
    const QString s = checkedSection(m_path, section);
    const QString k = checkedKey(m_path, key);
    checkValue(m_path, value);

    QList<IniLine>& lines = m_data->lines;
    const QByteArray utf8 = value.toUtf8();
    const qsizetype at = findKey(lines, s, k);
    if (at >= 0) {
        IniLine& line = lines[at];
        if (decode(line.value) == value)
            return; // unchanged: spare the file a rewrite
        line.text = line.rawName + '=' + utf8; // the key keeps the spelling the file has
        line.value = utf8;
        m_dirty = true;
        return;
    }

    // A line without its end before a new one would join the two.
    if (!lines.isEmpty() && lines.last().end.isEmpty())
        lines.last().end = m_data->newLineEnd;
    const QByteArray end = m_data->newLineEnd;
    const qsizetype header = findSection(lines, s);
    if (header >= 0) {
        lines.insert(endOfKeys(lines, header), parseLine(k.toUtf8() + '=' + utf8, end));
    } else {
        if (!lines.isEmpty() && m_data->blankBeforeSections)
            lines.append(parseLine({}, end));
        lines.append(parseLine('[' + s.toUtf8() + ']', end));
        lines.append(parseLine(k.toUtf8() + '=' + utf8, end));
    }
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
    const QString s = trimBlanks(section);
    return !s.isEmpty() && findSection(m_data->lines, s) >= 0;
}

bool IniFile::keyExists(const QString& section, const QString& key) const
{
    return rawValue(section, key) != nullptr;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const IniLine& line : m_data->lines) {
        if (line.kind != IniLineKind::Section)
            continue;
        const bool listed = std::any_of(out.cbegin(), out.cend(), [&](const QString& n) { return sameName(n, line.name); });
        if (!listed && !line.name.isEmpty()) // "[]" heads keys no name can reach
            out << line.name;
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
    const QString s = trimBlanks(section);
    if (s.isEmpty())
        return {};
    QList<QPair<QString, QString>> out;
    forEachKey(m_data->lines, s, [&](qsizetype i) {
        const IniLine& line = m_data->lines[i];
        const bool listed = std::any_of(out.cbegin(), out.cend(), [&](const auto& p) { return sameName(p.first, line.name); });
        if (!listed)
            out.append({line.name, decode(line.value)});
        return false;
    });
    return out;
}

void IniFile::eraseSection(const QString& section)
{
    // Every block of the name goes, header and all, up to the next header.
    const QString s = trimBlanks(section);
    if (s.isEmpty())
        return;
    QList<IniLine>& lines = m_data->lines;
    bool inside = false;
    QList<IniLine> kept;
    for (IniLine& line : lines) {
        if (line.kind == IniLineKind::Section)
            inside = sameName(line.name, s);
        if (!inside)
            kept.append(std::move(line));
    }
    if (kept.size() != lines.size())
        m_dirty = true;
    lines = std::move(kept);
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    // Every line of the key, so that no later one shows through.
    const QString s = trimBlanks(section);
    const QString k = trimBlanks(key);
    if (s.isEmpty() || k.isEmpty())
        return;
    QList<qsizetype> found;
    forEachKey(m_data->lines, s, [&](qsizetype i) {
        if (sameName(m_data->lines[i].name, k))
            found.prepend(i);
        return false;
    });
    for (const qsizetype i : found)
        m_data->lines.removeAt(i);
    if (!found.isEmpty())
        m_dirty = true;
}

} // namespace platform
