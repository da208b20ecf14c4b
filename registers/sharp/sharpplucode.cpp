#include "registers/sharp/sharpplucode.h"

namespace sharp {

const PluCodeType* FindPluCodeType(int type)
{
    for (const PluCodeType& t : kPluCodeTypes)
        if (t.type == type)
            return &t;
    return nullptr;
}

QByteArray TypedPluCode(qint64 code, const PluCodeType& type)
{
    const QByteArray digits = QByteArray::number(code);
    if (code < 0 || digits.size() > type.digits)
        return {};
    return type.prefix + digits.rightJustified(type.digits, '0');
}

std::pair<qint64, int> SplitTypedPluCode(qint64 digits, int otherType)
{
    const QByteArray text = QByteArray::number(digits).rightJustified(14, '0');
    for (const PluCodeType& t : kPluCodeTypes)
        if (text.startsWith(t.prefix))
            return {text.right(t.digits).toLongLong(), t.type};
    return {text.mid(1).toLongLong(), otherType};
}

} // namespace sharp
