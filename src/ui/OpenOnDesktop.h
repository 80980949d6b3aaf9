#pragma once

#include <QString>

// Hands a file or an address to the desktop: a file opens in its default
// application, an address in the default browser.
void OpenOnDesktop(const QString &target);
