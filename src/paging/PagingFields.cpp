/*
 * Clamps typed numbers into a range and finds a companion file differing only in its last three
 * characters, without keeping any state.
 */
#include "paging/PagingFields.h"

#include <QFileInfo>

FieldCorrection CorrectNumberField(const QString &text, int low, int high, const QString &notNumber)
{
    if (text.isEmpty())
        return {};
    bool ok = false;
    const int value = text.toInt(&ok);
    // toInt also fails on overflow, so a huge number becomes notNumber, not high.
    if (!ok)
        return {text != notNumber, notNumber, false};
    if (value < low)
        return {true, QString::number(low), true};
    if (value > high)
        return {true, QString::number(high), true};
    return {};
}

QString SiblingFile(const QString &path, const QString &extension)
{
    if (path.size() < 3)
        return {};
    const QString sibling = path.left(path.size() - 3) + extension;
    return QFileInfo(sibling).isFile() ? sibling : QString();
}
