#pragma once

#include <QString>

// A text kept on one line of a file or of the output: a line break in it is
// written as "\n" (and "\r"), so a backslash is written as "\\".
QString OneLine(const QString &text);
