#pragma once

#include <QByteArray>
#include <QString>

// CD-Text titles as they were written. A text pack names its character code
// (ISO 8859-1, ASCII or MS-JIS) and libcdio decodes it by that code; a cue sheet's
// TITLE lines name none, and libcdio takes them as ISO 8859-1. Neither holds for
// what discs carry: cue sheets are written in UTF-8, and Taiwanese discs put Big5
// into packs flagged ISO 8859-1.

// The bytes of a title in an 8-bit pack or a cue sheet: valid UTF-8 as UTF-8,
// whole Big5 pairs that do not read as ordinary Latin-1 text as Big5, anything
// else as Latin-1.
QString DecodeCdTextBytes(const QByteArray &bytes);

// A title as libcdio hands it out (UTF-8). An 8-bit title comes back as ISO 8859-1
// characters, one per byte, and is decoded again from those bytes; a title with
// characters beyond them was decoded by its pack's double-byte code and stays.
QString CdTextTitle(const char *libcdioText);
