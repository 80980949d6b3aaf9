#pragma once

#include <QString>

// A field on one line of tab-separated output: a backslash is written "\\", a
// line break "\n" or "\r", a tab "\t", so a file name never splits a line or a field.
inline QString OutputField(const QString &text)
{
    QString field = text;
    field.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return field;
}
