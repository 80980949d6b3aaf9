// The commands of qupo-cli with their help: summaries, options and exit codes in
// Chinese, English through the translations.
#include "main/cli/CliHelp.h"

#include <QCoreApplication>

namespace {

// One entry per command, in the field order of CliCommand: name, usage, summary, function,
// options, exit codes. QT_TRANSLATE_NOOP only marks a text for translation and leaves the plain
// literal, which lets the table be constexpr; the lookup happens when help is printed. Its context
// must stay "qupo-cli", the one Tr uses. Options and exit codes are single texts with a line break
// between rows, their columns lined up with spaces. A null options field leaves that section out;
// a null exits field selects CommonExitCodes. The order here is the order of the usage list.
constexpr CliCommand Commands[] = {
    {"where", "KIND LAYER NUMBER",
     QT_TRANSLATE_NOOP("qupo-cli", "貼紙號碼的相對檔名與播放碼（KIND 1-3，LAYER A-D）"), RunWhere,
     nullptr, nullptr},
    {"firmware", "PENROOT | --install [--charged] [--pen DIR ...]",
     QT_TRANSLATE_NOOP("qupo-cli",
                       "點讀筆資料夾的韌體版本；--install：和設定頁一樣下載公告的韌體，寫入需要"
                       "更新的點讀筆，並印出完成更新的步驟"),
     RunFirmware,
     QT_TRANSLATE_NOOP("qupo-cli",
                       "--install    下載並寫入新韌體\n"
                       "--charged    確認點讀筆已充滿電（回答電量問題；沒有它就不更新）\n"
                       "--pen DIR    點讀筆資料夾，可重複；未指定時用接上的點讀筆"),
     nullptr},
    {"pens", "", QT_TRANSLATE_NOOP("qupo-cli", "接上的點讀筆：根資料夾、Tab、韌體版本"), RunPens,
     nullptr, QT_TRANSLATE_NOOP("qupo-cli", "0  找到點讀筆\n1  沒有接上點讀筆\n2  參數錯誤")},
    {"versions", "", QT_TRANSLATE_NOOP("qupo-cli", "更新伺服器公告的最新版本"), RunVersions,
     nullptr, nullptr},
    {"update-db", "[--force]",
     QT_TRANSLATE_NOOP("qupo-cli", "把標籤資料庫更新到最新；印出目錄的行數"), RunUpdateDb,
     QT_TRANSLATE_NOOP("qupo-cli", "--force    即使版本相同也重新下載"), nullptr},
    {"app-update", "[--folder DIR]",
     QT_TRANSLATE_NOOP("qupo-cli",
                       "和設定頁一樣下載公告的新版安裝程式（不會執行它）：印出存放的檔案，或"
                       "下載網頁的位址；已是最新版本時印出目前的版本"),
     RunAppUpdate,
     QT_TRANSLATE_NOOP("qupo-cli", "--folder DIR    存放安裝程式的資料夾（預設為下載資料夾）"),
     nullptr},
    {"transfer",
     "--kind K [--layers LAYERS] --start N [--gain G] [--memo M] [--backup DIR | --no-backup] "
     "[--overwrite] --pen DIR [--pen DIR ...] (FILE... | --cd [--tracks N,N...])",
     QT_TRANSLATE_NOOP("qupo-cli",
                       "把音檔轉檔、調整音量後從貼紙號碼 N 起複製到點讀筆，或擷取光碟機"
                       "（QUPO_CD_DRIVE）中光碟的曲目；已有的檔案只有加 --overwrite 才會取代"),
     RunTransfer,
     QT_TRANSLATE_NOOP("qupo-cli", "--kind K         貼紙種類：1 單色、2 四色、3 隨身聽\n"
                                   "--layers LAYERS  圖層 A-D\n"
                                   "--start N        第一個貼紙號碼\n"
                                   "--gain G         音量調整 -30 到 30\n"
                                   "--memo M         同時寫入總播放清單 M\n"
                                   "--backup DIR     備份資料夾\n"
                                   "--no-backup      不自動備份\n"
                                   "--overwrite      取代點讀筆上已有的檔案\n"
                                   "--pen DIR        點讀筆資料夾，可重複\n"
                                   "--cd             擷取光碟的曲目\n"
                                   "--tracks N,N...  只擷取這些曲目"),
     nullptr},
    {"textbooks", "[--install N[,N...] --pen DIR [--pen DIR ...]]",
     QT_TRANSLATE_NOOP("qupo-cli", "教材清單（編號、Tab、書名），或把這些列安裝到點讀筆"),
     RunTextbooks,
     QT_TRANSLATE_NOOP("qupo-cli", "--install N[,N...]  安裝這些編號的教材\n"
                                   "--pen DIR           點讀筆資料夾，可重複"),
     nullptr},
    {"memo",
     "--kind K [--layers LAYERS] START END NUMBER [--overwrite] [--backup DIR | --no-backup] "
     "--pen DIR [--pen DIR ...]",
     QT_TRANSLATE_NOOP("qupo-cli", "把貼紙號碼 START 到 END 寫成點讀筆上的總播放清單 NUMBER"),
     RunMemo,
     QT_TRANSLATE_NOOP("qupo-cli", "--kind K         貼紙種類 1-3\n"
                                   "--layers LAYERS  圖層 A-D\n"
                                   "--overwrite      取代已有的清單\n"
                                   "--backup DIR     備份資料夾\n"
                                   "--no-backup      不自動備份\n"
                                   "--pen DIR        點讀筆資料夾，可重複"),
     nullptr},
    {"card", "CARD START END [--overwrite] [--backup DIR | --no-backup] --pen DIR [--pen DIR ...]",
     QT_TRANSLATE_NOOP("qupo-cli", "把單色貼紙號碼 START 到 END 寫成點讀筆上的雜誌卡 CARD"),
     RunCard,
     QT_TRANSLATE_NOOP("qupo-cli", "--overwrite   取代已有的雜誌卡\n"
                                   "--backup DIR  備份資料夾\n"
                                   "--no-backup   不自動備份\n"
                                   "--pen DIR     點讀筆資料夾，可重複"),
     nullptr},
    {"inspect", "[--json] PENROOT",
     QT_TRANSLATE_NOOP("qupo-cli", "點讀筆資料夾裡有什麼，以及哪些號碼播放它們"), RunInspect,
     QT_TRANSLATE_NOOP("qupo-cli", "--json  以 JSON 輸出"), nullptr},
    {"check", "PENROOT [--backup DIR] [--repair]",
     QT_TRANSLATE_NOOP("qupo-cli",
                       "檢查點讀筆，依類別列出並計數問題；--repair 從備份資料夾補回點讀筆缺少"
                       "的檔案並刪除遺留的暫存檔，不覆蓋也不刪除使用者的檔案"),
     RunCheck,
     QT_TRANSLATE_NOOP("qupo-cli", "--backup DIR  備份資料夾（預設為視窗設定的備份資料夾）\n"
                                   "--repair      修復，然後再檢查一次"),
     QT_TRANSLATE_NOOP("qupo-cli", "0  沒有問題（--repair：修復後沒有留下問題）\n"
                                   "1  有問題留下，或檢查失敗\n"
                                   "2  參數錯誤")},
    {"find-isbn", "ISBN",
     QT_TRANSLATE_NOOP("qupo-cli",
                       "更新標籤資料庫，印出條碼找到的書與套書；多本光碟書以光碟機中的光碟區分"),
     RunFindIsbn, nullptr, nullptr},
    {"find-disc", "",
     QT_TRANSLATE_NOOP("qupo-cli",
                       "更新標籤資料庫，印出光碟機中的光碟所屬的書，最相符的在前：ISBN、書名、"
                       "光碟編號、相差的秒數"),
     RunFindDisc, nullptr,
     QT_TRANSLATE_NOOP("qupo-cli", "0  找到至少一本書\n1  找不到，或失敗\n2  參數錯誤")},
    {"paging",
     "--isbn ISBN [--pick N] [--books this|all|K,K,...] --start P [--single N | --four N] "
     "(--pair-only [--labels DIR] | --pen DIR [--pen DIR ...]) [--lab K=PATH] [--file K=PATH] "
     "[--folder DIR] [--next-drive IMAGE ...] [--gain G] [--backup DIR | --no-backup]",
     QT_TRANSLATE_NOOP("qupo-cli",
                       "選擇條碼的書並配對：每本書印出分頁號碼、代碼名稱與貼紙範圍；--pair-only "
                       "到此為止，把準備好的標籤檔放入 --labels 資料夾，不動任何點讀筆；否則接著"
                       "製作每一本書，標籤檔與音檔一起寫入點讀筆（有 BOOK/OPEN.GMP 的資料夾）"),
     RunPaging,
     QT_TRANSLATE_NOOP("qupo-cli", "--isbn ISBN           單書或套書條碼\n"
                                   "--pick N              條碼有多本書時選第 N 本\n"
                                   "--books this|all|K,K  套書要製作的書\n"
                                   "--start P             第一個分頁號碼\n"
                                   "--single N            單色貼紙起始號碼\n"
                                   "--four N              四色貼紙起始號碼\n"
                                   "--pair-only           只配對，不製作\n"
                                   "--labels DIR          配對準備好的標籤檔放到這裡\n"
                                   "--pen DIR             點讀筆資料夾，可重複\n"
                                   "--lab K=PATH          第 K 本書的標籤檔\n"
                                   "--file K=PATH         第 K 本書的音檔\n"
                                   "--folder DIR          音檔資料夾\n"
                                   "--next-drive IMAGE    換片時的下一片光碟\n"
                                   "--gain G              音量調整 -30 到 30\n"
                                   "--backup DIR          備份資料夾\n"
                                   "--no-backup           不自動備份"),
     nullptr},
    {"backup", "PENROOT [--all] [--backup DIR]",
     QT_TRANSLATE_NOOP("qupo-cli", "把點讀筆的錄音檔（--all：所有檔案）複製到備份資料夾"),
     RunBackup,
     QT_TRANSLATE_NOOP("qupo-cli", "--all         所有檔案，不只錄音檔\n"
                                   "--backup DIR  備份資料夾"),
     nullptr},
    {"restore", "PENROOT [--all] [--replace-newer] [--backup DIR]",
     QT_TRANSLATE_NOOP("qupo-cli", "把備份的錄音檔（--all：也包括 .mp3 與 .lab）複製回點讀筆；"
                                   "點讀筆上比備份新且內容不同的檔案會保留並列出"),
     RunRestore,
     QT_TRANSLATE_NOOP("qupo-cli", "--all            也回復 .mp3 與 .lab 檔\n"
                                   "--replace-newer  以備份取代點讀筆上較新的檔案\n"
                                   "--backup DIR     備份資料夾"),
     nullptr},
    {"log", "trans|page [--find TEXT] [--backup DIR]",
     QT_TRANSLATE_NOOP("qupo-cli",
                       "傳輸或分頁紀錄，新的在前，欄位以 Tab 分隔；--find：含有 TEXT 的最新一筆"),
     RunLog,
     QT_TRANSLATE_NOOP("qupo-cli", "--find TEXT   含有 TEXT 的最新一筆\n"
                                   "--backup DIR  備份資料夾"),
     nullptr},
};

// Translates at the moment of printing, so the translator must be installed before help is asked
// for; without a matching entry the Chinese source text is returned. The text has to be exactly a
// literal marked with QT_TRANSLATE_NOOP in this context, because the whole literal is the lookup
// key. Changing one character of a summary or an options block therefore detaches its translation.
QString Tr(const char *text)
{
    return QCoreApplication::translate("qupo-cli", text);
}

// Continuation lines indented under their heading.
QString Indented(const char *text)
{
    // Translates first and indents afterwards: the key is the complete text with its bare line
    // breaks, so indenting earlier would miss the translation. Two rows "a" and "b" joined by a
    // line break become "  a" and "  b". The first row gets its two spaces from the literal in
    // front, the later ones from the replacement. No line break is added at the end; the callers
    // write it.
    return QStringLiteral("  ") + Tr(text).replace(QLatin1Char('\n'), QStringLiteral("\n  "));
}

} // namespace

// A view of the static table, not a copy: it stays valid for the whole run and carries its own
// length, so a new entry in the table reaches the callers without a change here.
std::span<const CliCommand> AllCommands()
{
    return Commands;
}

// Compares the whole argument with regard to case, so "-H" and "--help=log" do not match. Whether
// an argument's position makes it a request for help is left to the caller.
bool IsHelpOption(const QString &argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

// Writes to the stream it is given, which leaves the choice between output and error stream to the
// caller. Lines end in a plain line break, so nothing here flushes the stream.
void PrintUsage(QTextStream &stream)
{
    // The synopsis lines stay as they are in every language: scripts look for them.
    stream << "usage: qupo-cli COMMAND [ARGUMENTS]\n       qupo-cli [COMMAND] --help\n\n"
           << Tr(QT_TRANSLATE_NOOP("qupo-cli", "命令：")) << '\n';
    // Two lines a command: the name with its arguments, indented by two spaces, then the summary
    // indented by six. For inspect the first is "  inspect [--json] PENROOT". The usage text
    // bypasses Tr on purpose, like the synopsis above, while the summary goes through it. A long
    // usage stays on a single line, however wide the terminal.
    for (const CliCommand &command : AllCommands()) {
        stream << "  " << command.name << ' ' << command.usage << "\n      " << Tr(command.summary)
               << '\n';
    }
    // Shows the common codes alone. Commands that carry their own text, such as pens, check and
    // find-disc, explain it only in their own help.
    stream << '\n'
           << Tr(QT_TRANSLATE_NOOP("qupo-cli", "結束碼：")) << '\n'
           << Indented(CommonExitCodes) << '\n';
}

// Builds the help from the table entry alone, so text and command stay together: a new option has
// to be added to both the usage and the options field to show up in both places.
void PrintCommandHelp(const CliCommand &command, QTextStream &stream)
{
    // The usage line is the same in every language, for example "usage: qupo-cli log trans|page
    // [--find TEXT] [--backup DIR]". A command without arguments has an empty usage, not a null
    // one, since the field is printed without a test.
    stream << "usage: qupo-cli " << command.name << ' ' << command.usage << "\n\n"
           << Tr(command.summary) << '\n';
    // Commands such as where and versions have null here. Without the test they would print the
    // options heading with nothing under it.
    if (command.options)
        stream << '\n'
               << Tr(QT_TRANSLATE_NOOP("qupo-cli", "選項：")) << '\n'
               << Indented(command.options) << '\n';
    // A command's own text replaces the common one, it is not added to it. An entry that sets it
    // must therefore list every code, including 2 for wrong arguments, as check does.
    stream << '\n'
           << Tr(QT_TRANSLATE_NOOP("qupo-cli", "結束碼：")) << '\n'
           << Indented(command.exits ? command.exits : CommonExitCodes) << '\n';
}
