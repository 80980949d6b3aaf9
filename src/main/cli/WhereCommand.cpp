/*
 * Turns a kind, a one-character layer and a number into the pen's file name and play code, printed
 * on two lines. No pen is needed.
 */
#include "main/cli/CliCommand.h"

#include "pen/PenNaming.h"

int RunWhere(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 3)
        return ExitUsage;
    bool kindOk = false;
    bool numberOk = false;
    const int kind = args.at(0).toInt(&kindOk);
    const QString layer = args.at(1);
    const int number = args.at(2).toInt(&numberOk);
    // The size is tested before layer.at(0) is read, which an empty argument would make invalid.
    if (!kindOk || !PenNaming::IsValidKind(kind) || layer.size() != 1 ||
        !PenNaming::IsValidLayer(layer.at(0)) || !numberOk) {
        return ExitUsage;
    }
    const QString name = PenNaming::TargetName(kind, layer.at(0), number);
    if (name.isEmpty()) {
        err << "qupo-cli: no file name for number " << number << '\n';
        return ExitUsage;
    }
    // Having a file name isn't enough: a negative code still refuses the number. Output waits
    // until both checks pass, so a refused number prints nothing on the standard output.
    const int code = PenNaming::PlayCode(kind, layer.at(0), number);
    if (code < 0) {
        const PenNaming::NumberRange range = PenNaming::StickerRange(kind);
        err << "qupo-cli: number " << number << " is outside " << range.low << " to " << range.high
            << '\n';
        return ExitUsage;
    }
    out << name << ".mp3\n" << code << '\n';
    return 0;
}
