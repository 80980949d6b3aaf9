// qupo-cli inspect: what a pen holds and which codes play it.
#include "main/cli/CliCommand.h"

#include "tools/PenInspection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>

int RunInspect(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QStringList rest = args;
    // removeAll both strips the flag and tells whether it was there, so --json may stand before or
    // after the folder.
    const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
    // An unknown option must not pass for a folder name; a folder whose name really starts with
    // "--" has to be given as "./--name".
    if (rest.size() != 1 || rest.first().startsWith(QLatin1String("--")))
        return ExitUsage;
    const QFileInfo folder(rest.first());
    if (!folder.isDir()) {
        err << "qupo-cli: "
            << QCoreApplication::translate("TransferCommand", "找不到點讀筆資料夾 %1")
                   .arg(rest.first())
            << Qt::endl;
        return 1;
    }
    // A relative argument is resolved here. The slash is added only when absent, because the file
    // system root "/" already ends in one.
    QString root = folder.absoluteFilePath();
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    const PenInspection::Report report = PenInspection::Inspect(root);
    if (json)
        out << QJsonDocument(PenInspection::ToJson(report)).toJson(QJsonDocument::Indented);
    else
        out << PenInspection::TextLines(report).join(QLatin1Char('\n')) << '\n';
    return 0;
}
