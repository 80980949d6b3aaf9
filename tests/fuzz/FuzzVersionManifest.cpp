// The update server's version manifest.
#include "fuzz/FuzzInput.h"
#include "online/VersionManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The five values differ from one another, so a field that is lost, overwritten or swapped
    // makes after unequal to before when the text has no "=".
    const LatestVersions before{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("f"),
                                QStringLiteral("3"), QStringLiteral("a")};
    const QString text = FuzzInput::Text(data, size);
    const LatestVersions after =
        ReadVersionManifest(text, before, QStringLiteral("https://127.0.0.1/download"));
    // A manifest without "=" names no field.
    FuzzInput::Require(text.contains(QLatin1Char('=')) || after == before);
    return 0;
}
