#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

// The window's shared look: colours, fonts and small builders used by every panel.
namespace Theme {

inline const QColor Ink(0x33, 0x3d, 0x47);
inline const QColor Red(0xE0, 0x3A, 0x3A);
inline const QColor Brand(0x1B, 0x8F, 0xC9);
// The mark around the control that has the keyboard.
inline const QColor FocusRing(0xFF, 0xA8, 0x00);

QFont Font(int pixelSize, bool bold = false);

// Registers the pictures compiled into the library; safe to call often.
void LoadArt();

// The application-wide font and style sheet.
void Apply();

QLabel *MakeLabel(const QString &objectName, const QString &text, QWidget *parent, int pixelSize,
                  const QColor &color = Ink, bool bold = false);
QProgressBar *MakeProgressBar(const QString &objectName, QWidget *parent);
// A rounded text button in the brand colours; `quiet` gives the grey variant.
QPushButton *MakeTextButton(const QString &objectName, const QString &caption, QWidget *parent,
                            bool quiet = false);
// A centred card of the given size that floats above the window's pages.
void PlaceCentred(QWidget *card, const QSize &size);

// Makes `card` one of the window's dialogs: centred, with the blue title band
// (`titleImg`) and its white title (`titleLabel`), and, when `body` is set, the plain
// white body below the band.
void MakeDialogCard(QWidget *card, const QSize &size, const QString &title, const QString &titleImg,
                    const QString &titleLabel, bool body);

} // namespace Theme
