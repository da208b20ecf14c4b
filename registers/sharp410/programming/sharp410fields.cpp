/*
 * Reads and writes texts that are blank-padded to a fixed field, where each character takes two
 * places of the record, and supplies the zero date-time.
 */
#include "registers/sharp410/programming/sharp410fields.h"

#include "platform/legacy/oledate.h"
#include "protocols/sharp/sharpcodec.h"
#include "registers/sharp/sharprowcheck.h"

#include <stdexcept>

namespace sharp410 {

QVariant readBlankText(const QByteArray& buffer, int pos, const FieldSpec& field)
{
    const QString text = sharp::SharpCodec().readText(buffer, pos, field.width);
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

void writeBlankText(QByteArray& buffer, int pos, const FieldSpec& field, const QVariant& value)
{
    // Padding to width / 2 characters also cuts: the last argument truncates a longer text.
    sharp::SharpCodec().writeText(buffer, pos, field.width, value.toString().leftJustified(field.width / 2, QLatin1Char(' '), true));
}

void writeFittedText(QByteArray& buffer, int pos, const FieldSpec& field, const QVariant& value)
{
    const QString text = value.toString();
    // Checking first means the cut in writeBlankText never shortens a text that comes through
    // here.
    if (const QString fault = sharp::TextFault(field, text, field.width / 2); !fault.isEmpty())
        throw std::range_error(fault.toStdString());
    writeBlankText(buffer, pos, field, text);
}

QDateTime zeroDateTime()
{
    return platform::legacy::fromOleDate(0);
}

}  // namespace sharp410
