/*
 * Pairs each selected book with a paging number and a label file, and stages a prepared copy of
 * every label that can be used. run() checks the request as a whole first and returns before the
 * staging folder is touched if it is refused. After that a bad book costs only its own row and the
 * permission to make. Rows go in selection order because sticker books share one running number:
 * run() sets m_kind and m_first, and pairRow() uses m_first and moves it on for the next book.
 */
#include "paging/PairingJob.h"

#include "app/CatalogueSelection.h"
#include "app/DebugLog.h"
#include "app/Interaction.h"
#include "app/WorkingFolder.h"
#include "catalogue/BookSelection.h"
#include "catalogue/CatalogueRecord.h"
#include "paging/LabelFile.h"
#include "pen/PenNaming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Label files hold a few words per code; anything this large is no label file.
constexpr qint64 MaxLabelBytes = 16 << 20;

// The highest smart-paging number the pen's MARK names take.
constexpr int LastPagingNumber = 3000;

// "0012" becomes "12" and "000" becomes empty; run() uses this form both to request labels and to
// look them up.
QString WithoutLeadingZeros(QString number)
{
    while (number.startsWith(QLatin1Char('0')))
        number.remove(0, 1);
    return number;
}

// A blank field and one still showing the placeholder both give no value, so run() can treat them
// alike as not filled in.
std::optional<int> FieldNumber(const QString &text)
{
    const QString trimmed = TrimField(text);
    if (trimmed.isEmpty() || trimmed == PairingJob::stickerPlaceholder())
        return std::nullopt;
    return WholeNumber(trimmed);
}

} // namespace

PairingJob::PairingJob(CatalogueSelection &selection, Interaction &interaction,
                       const WorkingFolder &folder)
    : m_selection(selection)
    , m_interaction(interaction)
    , m_staging(folder.labStaging())
{
}

QString PairingJob::stickerPlaceholder()
{
    return tr("不需填寫");
}

PairingJob::Result PairingJob::run(const Request &request)
{
    Result result;
    const QString mixed = SettleSelectionType(m_selection);
    if (!mixed.isEmpty()) {
        m_interaction.ask(Interaction::Information, mixed);
        result.outcome = Outcome::MixedBooks;
        return result;
    }
    const std::optional<int> start = FieldNumber(request.start);
    if (!start) {
        m_interaction.ask(Interaction::Information, tr("智慧分頁起始號未填寫"));
        result.outcome = Outcome::NoStart;
        return result;
    }
    // The pen knows paging numbers up to 3000 only: refuse the set before
    // anything is prepared, naming the first book that would pass it.
    if (const qsizetype past = LastPagingNumber - *start + 1; past < m_selection.size()) {
        // `past` is the index of the first book beyond the limit: a start of 2999 gives 2, so two
        // books get 2999 and 3000 and a third is refused. A start above 3001 makes it negative,
        // hence the clamp to the first book.
        m_interaction.ask(Interaction::Information,
                          tr("「%1」的智慧分頁號碼會是 %2，超過最大的 %3 號，請改用較小的起始號")
                              .arg(m_selection.ISBN_List_Title.at(qMax<qsizetype>(past, 0)))
                              .arg(*start + qMax<qsizetype>(past, 0))
                              .arg(LastPagingNumber));
        result.outcome = Outcome::PastLastPagingNumber;
        return result;
    }
    const std::optional<int> single = FieldNumber(request.single);
    const std::optional<int> four = FieldNumber(request.four);
    // Kind 0 stays in force for printed-code books; pairRow() then takes the first number from
    // each label file.
    m_kind = 0;
    if (!m_selection.BooksCarryPrintedCodes) {
        if (!single && !four) {
            result.outcome = Outcome::NoSticker;
            return result;
        }
        // The single-colour start wins when both fields are filled.
        m_kind = single ? PenNaming::SingleColour : PenNaming::FourColour;
        m_first = quint16(single ? *single : *four);
    }

    // Emptied on each run, so labels staged for an earlier selection cannot remain among the new
    // ones.
    QDir(m_staging).removeRecursively();
    QDir().mkpath(m_staging);
    result.outcome = Outcome::Paired;
    // An empty selection leaves make disabled, and one row that is not ready disables it for the
    // whole set.
    result.makeEnabled = m_selection.size() > 0;

    // Keys keep the selection's order, so keys.at(i) belongs to book i.
    QStringList keys;
    for (const QString &number : std::as_const(m_selection.ISBN_List_No))
        keys << WithoutLeadingZeros(number);
    const QMap<QString, QString> extracted =
        extractBookLabs ? extractBookLabs(keys) : QMap<QString, QString>();
    for (int i = 0; i < m_selection.size(); ++i) {
        Row row;
        row.paging = *start + i;
        row.codeName = PagingCodeName(row.paging);
        const QString labPath = extracted.value(keys.at(i));
        if (!labPath.isEmpty()) {
            row.labPath = labPath;
            row.ready = pairRow(i, labPath, &row);
        } else {
            // value() gives an empty path when the request has fewer entries than there are books,
            // which ends in the not-found message.
            row.labPath = request.labPaths.value(i);
            if (!row.labPath.isEmpty() && QFileInfo(row.labPath).isFile()) {
                m_selection.ISBN_List_CD[i] = row.codeName;
                row.ready = pairRow(i, row.labPath, &row);
            } else {
                m_interaction.ask(Interaction::Information,
                                  m_selection.ISBN_List_Title.at(i) + tr(" 的標記檔找不到！"));
            }
        }
        result.makeEnabled = result.makeEnabled && row.ready;
        result.rows << row;
    }
    // Deleted only after the loop, because rows with the same book number read the same extracted
    // file.
    for (const QString &path : extracted)
        QFile::remove(path);
    return result;
}

bool PairingJob::pairRow(int i, const QString &labPath, Row *row)
{
    const QString title = m_selection.ISBN_List_Title.at(i);
    QFile file(labPath);
    QByteArray data;
    // The size is checked before opening, so an oversized file is never loaded; `data` stays empty
    // then.
    const bool tooLarge = QFileInfo(labPath).size() > MaxLabelBytes;
    if (!tooLarge && file.open(QIODevice::ReadOnly))
        data = file.read(MaxLabelBytes);
    file.close();
    const std::optional<LabelFile::Words> words = LabelFile::ReadWords(data);
    if (!words || tooLarge) {
        const QString why =
            tooLarge ? tr("檔案過大") : tr("檔案不足 %1 位元組").arg(LabelFile::MinimumBytes);
        m_interaction.ask(Interaction::Information,
                          tr("%1 的標記檔無法使用（%2）：%3").arg(title, why, labPath));
        WriteDebugLog(QStringLiteral("Pairing: unusable label file ") + labPath);
        return false;
    }
    QByteArray prepared = data;
    if (m_kind == 0) {
        m_first = words->firstCode;
    } else {
        // Checked before anything is written. A refused book leaves m_first alone, so the next
        // sticker book starts at the same number.
        if (!StickerRangeFits(m_kind, m_first, words->codeCount)) {
            const PenNaming::NumberRange range = PenNaming::StickerRange(m_kind);
            m_interaction.ask(
                Interaction::Information,
                tr("%1 需要 %2 張貼紙，從 %3 號起會超過%4的最後一號 %5，請改用較小的起始號")
                    .arg(title)
                    .arg(words->codeCount)
                    .arg(m_first)
                    .arg(PenNaming::KindName(m_kind))
                    .arg(range.high));
            return false;
        }
        prepared = LabelFile::WithStickerStart(
            data, PenNaming::PlayCode(m_kind, QLatin1Char('A'), m_first));
    }

    // Named after the row's code name, not the source label's own file name.
    const QString preparedPath = m_staging + row->codeName + QStringLiteral(".lab");
    // QSaveFile puts the file in place only on commit, so a failed write leaves no partial label
    // in staging.
    QSaveFile out(preparedPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(prepared) != prepared.size() ||
        !out.commit()) {
        m_interaction.ask(Interaction::Information,
                          tr("無法寫入 %1：%2").arg(preparedPath, out.errorString()));
        return false;
    }
    row->range = StickerRangeText(m_first, words->codeCount);
    // Moves past this book's codes: a start of 100 with 20 codes makes the next sticker book begin
    // at 120.
    m_first = quint16(m_first + words->codeCount);
    return true;
}
