/*
 * Throws std::logic_error, which handlers for std::runtime_error do not catch.
 */
#include "engine/ecrerrors.h"

void NoFamilyCodec(const QString& className, const char* operation)
{
    throw std::logic_error(QStringLiteral("%1 has no %2").arg(className, QLatin1String(operation)).toStdString());
}
