#pragma once

#include <QString>

// The typing rules of the paging page's number fields and its file cells.

// What a number field becomes after an edit: the text to put back (when it
// changes) and whether the range message is to be shown first.
struct FieldCorrection
{
    bool changed = false;
    QString text;
    bool tell = false;
};

// A non-empty text that is not a number becomes `notNumber`; below `low` becomes
// `low` and above `high` becomes `high`, both with the message.
FieldCorrection CorrectNumberField(const QString &text, int low, int high,
                                   const QString &notNumber);

// The path with its last three characters replaced by `extension` when that
// file exists as a regular file; empty otherwise.
QString SiblingFile(const QString &path, const QString &extension);
