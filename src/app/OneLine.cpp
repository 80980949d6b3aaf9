/*
 * Escapes backslashes first, so those added for "\n" and "\r" are not doubled.
 */
#include "app/OneLine.h"

QString OneLine(const QString &text)
{
    QString line = text;
    line.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return line;
}
