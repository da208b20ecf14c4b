/*
 * Walks a row field by field and returns the first fault it meets as a text for the user, or an
 * empty text when the whole row fits. Each declared width is first turned into characters with
 * `charsPerUnit`, and the field's codec then decides which limit those characters set. Fineness is
 * tested before size, because the size checks see only the raw value, where a lost fraction no
 * longer shows.
 */
#include "registers/sharp/sharprowcheck.h"

#include "protocols/sharp/sharpcodec.h"

namespace sharp {

namespace {

// The sign takes one character of a signed field, so six characters are reported as "5 digits".
QString fieldWidth(const FieldSpec& f, int chars)
{
    return f.codec == Codec::Hex ? QStringLiteral("%1 hex digits").arg(chars)
                                 : QStringLiteral("%1 digits").arg(f.codec == Codec::Signed ? chars - 1 : chars);
}

} // namespace

// A text the register's field cannot hold as typed: longer than the field, or a character
// with no byte of its own (past Latin-1, or the bytes "~" and "`" stand for).
QString TextFault(const FieldSpec& f, const QString& text, int capacity)
{
    // A text of exactly `capacity` characters still passes.
    if (text.size() > capacity)
        return QStringLiteral("%1 \"%2\" is longer than the register's %3 characters")
            .arg(QLatin1String(f.column), text)
            .arg(capacity);
    for (const QChar c : text)
        if (c.unicode() > 0xFF || c.unicode() == 0xFD || c.unicode() == 0xFF)
            return QStringLiteral("%1 \"%2\": the register has no character \"%3\"").arg(QLatin1String(f.column), text, c);
    return {};
}

// Two units at two characters each make four characters: 16 bits for Hex, four digits for Number,
// three digits and a sign for Signed.
std::pair<qint64, qint64> RawNumberRange(const FieldSpec& f, int charsPerUnit)
{
    const int chars = f.width * charsPerUnit;
    if (f.codec == Codec::Hex)
        return BitsRange(4 * chars);
    return DigitsRange(f.codec == Codec::Signed ? chars - 1 : chars, f.codec == Codec::Signed);
}

QString RecordRowFault(const RecordRow& row, int charsPerUnit)
{
    // A row without a layout has no widths to be measured against, so it passes.
    const RecordLayout* layout = row.layout();
    if (!layout)
        return {};
    // a number finer than its field keeps would go out as another number
    if (QString finer = FinerThanRecord(row); !finer.isEmpty())
        return finer;
    for (int i = 0; i < row.size(); ++i) {
        // The row's values and the layout's fields share one index, so both must keep the same
        // order.
        const FieldSpec& f = layout->fields[size_t(i)];
        const QVariant& v = row.at(i);
        // Fields that are not encoded or have no column are not checked, and an empty value passes
        // whatever its codec.
        if (!f.encodes() || !f.column || v.isNull())
            continue;
        const int chars = f.width * charsPerUnit;
        bool fits = true;
        switch (f.codec) {
        case Codec::Number:
        case Codec::Signed:
            fits = SharpCodec::fitsNumber(recordcodec::rawValue(v, f), chars, f.codec == Codec::Signed);
            break;
        case Codec::Hex: {
            const qint64 raw = recordcodec::rawValue(v, f);
            // Sixteen hex digits would shift by 64 bits, which is undefined for a qint64, so from
            // that width on only the sign is tested. Four digits allow up to 65535.
            fits = raw >= 0 && (chars >= 16 || raw < (qint64(1) << (4 * chars)));
            break;
        }
        case Codec::Bits: {
            const qint64 bits = recordcodec::integerValue(v);
            fits = bits >= 0 && bits < (qint64(1) << f.bits);
            break;
        }
        // A text character takes two of the field's characters, so a field of 24 holds a text of
        // 12.
        case Codec::Text:
            if (const QString fault = TextFault(f, v.toString(), chars / 2); !fault.isEmpty())
                return fault;
            break;
        case Codec::Custom: {
            if (!f.write)
                break;
            // a field with its own writer refuses what it cannot write by throwing
            QByteArray scratch(chars, '0');
            // The writer runs at position 0 of a throwaway buffer as wide as the field, so the
            // trial leaves no trace; the message it throws becomes the fault.
            try {
                f.write(scratch, 0, f, v);
            } catch (const std::exception& e) {
                return QString::fromUtf8(e.what());
            }
            break;
        }
        default:
            break;
        }
        if (!fits)
            return f.codec == Codec::Bits
                       ? QStringLiteral("%1 %2 is not between 0 and %3").arg(QLatin1String(f.column), ShownValue(v)).arg((1 << f.bits) - 1)
                       : QStringLiteral("%1 %2 does not fit the register's %3").arg(QLatin1String(f.column), ShownValue(v), fieldWidth(f, chars));
    }
    return {};
}

} // namespace sharp
