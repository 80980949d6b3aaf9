#pragma once

#include <QString>

// Small services of the desktop.
class TMisc
{
public:
    // Hands a file or an address to the desktop: a file opens in its default
    // application, an address in the default browser.
    static void Open(const QString &target);
};
