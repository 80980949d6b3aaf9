#include "support/UnreadableWav.h"

#include <QFile>

namespace {
QByteArray Le(quint32 value, int bytes)
{
    QByteArray out(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        out[i] = char((value >> (8 * i)) & 0xff);
    return out;
}
} // namespace

bool WriteUnreadableWav(const QString &path)
{
    // Format tag, channels, rate, bytes per second, block align, bits, extra size.
    const QByteArray fmt =
        Le(0x674f, 2) + Le(2, 2) + Le(44100, 4) + Le(16000, 4) + Le(1, 2) + Le(0, 2) + Le(0, 2);
    // Ogg pages as the data: a decoder for the tag would find them.
    QByteArray data;
    for (int page = 0; page < 16; ++page)
        data += QByteArray("OggS\0\2", 6) + QByteArray(250, char(0x5a + page));
    const QByteArray body = QByteArray("WAVEfmt ") + Le(quint32(fmt.size()), 4) + fmt +
                            QByteArray("data") + Le(quint32(data.size()), 4) + data;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(QByteArray("RIFF") + Le(quint32(body.size()), 4) + body) > 0;
}
