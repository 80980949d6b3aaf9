/*
 * Decides whether the end of a job is worth a desktop notice and builds the notice's translated
 * title and result line from the job's kind, result and message.
 */
#include "app/JobEnd.h"

#include <QCoreApplication>

namespace {
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(JobEnd)
};
} // namespace

bool ShouldTellJobEnd(qint64 runningMs, bool windowActive)
{
    // A job of exactly 10000 ms is not told; one of 10001 ms is.
    return runningMs > NoticeAfterMs && !windowActive;
}

QString JobEndTitle(JobKind kind)
{
    switch (kind) {
    case JobKind::Transfer:
        return Text::tr("傳輸到點讀筆");
    case JobKind::PagingBuild:
        return Text::tr("智慧分頁製作");
    case JobKind::Backup:
        return Text::tr("資料備份");
    case JobKind::Restore:
        return Text::tr("資料回復");
    case JobKind::TextbookInstall:
        return Text::tr("教材音檔安裝");
    case JobKind::FirmwareInstall:
        return Text::tr("點讀筆韌體更新");
    }
    return {};
}

QString JobEndLine(const JobEnd &end)
{
    QString first;
    // Finds the first line that is not blank: "\n disk full \nretry" gives "disk full". A message
    // of blank lines leaves it empty, and the failure is then told without a reason.
    for (const QString &line : end.message.split(QLatin1Char('\n'))) {
        first = line.trimmed();
        if (!first.isEmpty())
            break;
    }
    switch (end.result) {
    case JobResult::Completed:
        return Text::tr("完成");
    case JobResult::Incomplete:
        return Text::tr("完成，但有項目失敗");
    case JobResult::Failed:
        return first.isEmpty() ? Text::tr("失敗") : Text::tr("失敗：%1").arg(first);
    case JobResult::Cancelled:
        return Text::tr("已取消");
    }
    return {};
}
