#include "online/PagingBooks.h"

#include "online/UpdateServer.h"

#include <QtEndian>

namespace PagingBooks {

QByteArray Label(int first, int count)
{
    QByteArray data(12, '\x33');
    qToLittleEndian<quint16>(0, data.data() + 4);
    qToLittleEndian<quint16>(quint16(first), data.data() + 6);
    qToLittleEndian<quint16>(quint16(count), data.data() + 8);
    return data;
}

bool Serve(UpdateServer &server, const QString &version)
{
    const QStringList catalogue{
        QStringLiteral("0201,第一冊,英文套書,@9789860000201,@9789860000900,C,N,1,1~2,2,60,60,60"),
        QStringLiteral("0202,第二冊,英文套書,@9789860000202,@9789860000900,C,N,2,1~2,2,60,60,60"),
        QStringLiteral("0203,第三冊,英文套書,@9789860000203,@9789860000900,C,N,3,1~2,2,60,60,60"),
        QStringLiteral("0400,自備檔,,@9789860000400,,E,N,,,,,,"),
    };
    return server.serveLabDatabase(version, catalogue,
                                   {{QStringLiteral("books/201_1.lab"), Label(0, 16)},
                                    {QStringLiteral("books/203_1.lab"), Label(0, 1)}});
}

} // namespace PagingBooks
