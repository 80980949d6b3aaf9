#include "main/cli/CliCommand.h"

#include "transfer/PenNaming.h"

int RunWhere(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 3)
        return ExitUsage;
    bool kindOk = false;
    bool numberOk = false;
    const int kind = args.at(0).toInt(&kindOk);
    const QString layer = args.at(1);
    const int number = args.at(2).toInt(&numberOk);
    if (!kindOk || !PenNaming::IsValidKind(kind) || layer.size() != 1 ||
        !PenNaming::IsValidLayer(layer.at(0)) || !numberOk) {
        return ExitUsage;
    }
    const QString name = PenNaming::TargetName(kind, layer.at(0), number);
    if (name.isEmpty()) {
        err << "qupo-cli: no file name for number " << number << '\n';
        return ExitUsage;
    }
    out << name << ".mp3\n" << PenNaming::PlayCode(kind, layer.at(0), number) << '\n';
    return 0;
}
