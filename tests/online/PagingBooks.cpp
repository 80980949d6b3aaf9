/*
 * Builds four catalogue lines and hands them to the update server with two label files in one
 * call, whose result goes straight back to the caller.
 */
#include "online/PagingBooks.h"

#include "online/UpdateServer.h"
#include "support/TestPens.h"

#include <QStringList>

namespace PagingBooks {

bool Serve(UpdateServer &server, const QString &version)
{
    // Each record keeps 13 comma-separated fields, so empty fields still need their commas.
    const QStringList catalogue{
        QStringLiteral("0201,第一冊,英文套書,@9789860000201,@9789860000900,C,N,1,1~2,2,60,60,60"),
        QStringLiteral("0202,第二冊,英文套書,@9789860000202,@9789860000900,C,N,2,1~2,2,60,60,60"),
        QStringLiteral("0203,第三冊,英文套書,@9789860000203,@9789860000900,C,N,3,1~2,2,60,60,60"),
        QStringLiteral("0400,自備檔,,@9789860000400,,E,N,,,,,,"),
    };
    return server.serveLabDatabase(
        version, catalogue,
        {{QStringLiteral("books/201_1.lab"), TestPens::LabelFile(0, 16)},
         {QStringLiteral("books/203_1.lab"), TestPens::LabelFile(0, 1)}});
}

} // namespace PagingBooks
