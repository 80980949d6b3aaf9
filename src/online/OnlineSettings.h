#pragma once

#include <QString>

// Where the update server lives and how it is reached. Each value is read at
// run time (environment, then qupo.ini, then the built-in default), so tests and
// the demo point the application at a local server. There is no built-in server:
// without one the online features behave as without network.
namespace OnlineSettings {

// Scheme, host and optional port of the update server, without a trailing "/";
// empty when none is set.
QString ServerBase();
// ServerBase() + path; `path` starts with "/". Empty when no server is set.
QString ServerUrl(const QString &path);
// The vendor's download page, announced when the manifest gives no installer
// address; empty when none is set.
QString DownloadPage();
// Address of the textbook list.
QString BookListUrl();
// Address of the online book-list document of the ISBN page.
QString BookCatalogueUrl();
// Password of the label archive. Never log or show it.
QString LabPassword();
// An extra certificate authority (PEM file) to trust besides the system ones; empty for none.
QString CaFile();
// Seconds without any data after which a transfer is given up.
int StallSeconds();
// Seconds after which a small text fetch is given up, however it trickles in.
int FetchSeconds();
// A download that receives less than SlowRate() bytes a second over any
// SlowSeconds() in a row is given up as too slow.
int SlowSeconds();
int SlowRate();

} // namespace OnlineSettings
