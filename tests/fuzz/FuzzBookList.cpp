// The textbook list gmp.list.
#include "fuzz/FuzzInput.h"
#include "tools/BookList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    for (const QString &line : BookList::Lines(FuzzInput::Text(data, size))) {
        FuzzInput::Require(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
        // The result is dropped, so this call can fail only by crashing or by a sanitizer report.
        // The addresses below have rules to keep: at most two, none empty or padded.
        BookList::Title(line);
        const QStringList addresses = BookList::Addresses(line);
        FuzzInput::Require(addresses.size() <= 2);
        for (const QString &address : addresses)
            FuzzInput::Require(!address.isEmpty() && address == address.trimmed());
    }
    return 0;
}
