#pragma once

#include <QString>

class UpdateServer;

// The books the paging tests look up: a set of three (ISBN 9789860000201 to
// 203, sold together as 9789860000900, type C, labels for the first and third)
// and a book of type E that brings its own files (9789860000400).
namespace PagingBooks {

// Serves the books' label database, version `version`, on `server`.
bool Serve(UpdateServer &server, const QString &version);

} // namespace PagingBooks
