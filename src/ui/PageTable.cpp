/*
 * Answers how the top bar looks for a page from one constant table, whose rows are found by the
 * number of the `PageIndex`. Titles are stored as source text and translated when `TitleOfPage` is
 * called, so they follow a change of language. The small scheme numbers in the table turn into
 * colours through `SchemeColour`.
 */
#include "ui/PageTable.h"

#include <QCoreApplication>

#include <array>

namespace {

QColor Argb(QRgb value)
{
    return QColor::fromRgba(value);
}

const std::array<PageLook, PageCount> &Pages()
{
    // The rows must stay in the order of `PageIndex`, because position alone ties a row to its
    // page. QT_TRANSLATE_NOOP only marks a title for translation; its context must equal the one
    // in `TitleOfPage`, or the lookup falls back to the source text.
    static const std::array<PageLook, PageCount> pages{{
        {QStringLiteral("TabItem1"), nullptr, Argb(0xFFDCDCDC), 1, 0, {}},
        {QStringLiteral("TabItem2"), QT_TRANSLATE_NOOP("PageTable", "智慧傳輸模式"),
         Argb(0xFF00B0E5), 2, 2, QStringLiteral("IconSmartTransferImg")},
        {QStringLiteral("TabItem3"), QT_TRANSLATE_NOOP("PageTable", "CD 轉檔轉入"),
         Argb(0xFFD97BA5), 3, 3, QStringLiteral("IconCDTransferImg")},
        {QStringLiteral("TabItem4"), QT_TRANSLATE_NOOP("PageTable", "MP3 轉檔轉入"),
         Argb(0xFFF8C058), 4, 4, QStringLiteral("IconMP3TransferImg")},
        {QStringLiteral("TabItem5"), QT_TRANSLATE_NOOP("PageTable", "智慧分頁模式"),
         Argb(0xFF80AE41), 5, 5, QStringLiteral("IconSmartPagingImg")},
        {QStringLiteral("TabItem6"), nullptr, QColor(), 0, 2, {}},
        {QStringLiteral("TabItem7"), nullptr, QColor(), 0, 2, {}},
        {QStringLiteral("TabItem8"), QT_TRANSLATE_NOOP("PageTable", "資料備份"), Argb(0xFFA660A3),
         3, 3, QStringLiteral("IconBackupMainImg")},
        {QStringLiteral("TabItem9"), QT_TRANSLATE_NOOP("PageTable", "資料備份"), Argb(0xFFBB75AE),
         3, 3, QStringLiteral("IconBackupImg")},
        {QStringLiteral("TabItem10"), QT_TRANSLATE_NOOP("PageTable", "資料回復"), Argb(0xFFCC98C2),
         3, 3, QStringLiteral("IconRestoreImg")},
        {QStringLiteral("TabItem11"), QT_TRANSLATE_NOOP("PageTable", "小工具"), Argb(0xFFE85298), 6,
         6, QStringLiteral("IconToolImg")},
        {QStringLiteral("TabItem12"), QT_TRANSLATE_NOOP("PageTable", "總播放編輯"),
         Argb(0xFFA4ABD6), 7, 7, QStringLiteral("IconPlayEditImg")},
        {QStringLiteral("TabItem13"), QT_TRANSLATE_NOOP("PageTable", "雜誌卡製作"),
         Argb(0xFFF3ADC7), 8, 8, QStringLiteral("IconCardImg")},
        {QStringLiteral("TabItem14"), QT_TRANSLATE_NOOP("PageTable", "教材音檔下載"),
         Argb(0xFF71C6BF), 9, 9, QStringLiteral("IconTextbookImg")},
    }};
    return pages;
}

} // namespace

const PageLook &LookOfPage(PageIndex page)
{
    // A value outside the table makes `at` throw. The reference stays valid until the program
    // ends, as the table is static.
    return Pages().at(std::size_t(page));
}

QString TitleOfPage(PageIndex page)
{
    const char *title = LookOfPage(page).title;
    return title ? QCoreApplication::translate("PageTable", title) : QString();
}

QList<PageIndex> AllPages()
{
    QList<PageIndex> pages;
    for (int index = 0; index < PageCount; ++index)
        pages << PageIndex(index);
    return pages;
}

QColor SchemeColour(int scheme)
{
    static const QRgb colours[] = {0xFF9AA5AE, 0xFF00B0E5, 0xFFD97BA5, 0xFFF8C058, 0xFF80AE41,
                                   0xFFE85298, 0xFFA4ABD6, 0xFFF3ADC7, 0xFF71C6BF};
    // Schemes count from 1 and the array from 0: scheme 2 reads colours[1], 0xFF00B0E5. Scheme 0,
    // the table's mark for no button, gives an invalid colour.
    return scheme >= 1 && scheme <= 9 ? Argb(colours[scheme - 1]) : QColor();
}
