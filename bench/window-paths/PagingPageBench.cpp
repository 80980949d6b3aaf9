// Opening the paging area of the smart-paging page for a set of 30 CD books
// and drawing it, offscreen: what the window does once the set is chosen.
#include "app/AppState.h"
#include "app/JobHost.h"
#include "app/WorkingFolder.h"
#include "bench/window-paths/BenchTiming.h"
#include "support/ScriptedInteraction.h"
#include "ui/pages/IsbnPage.h"
#include "ui/pages/PagingPage.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

// Fills the shared selection with a set of books, shows a PagingPage in a plain window, and times
// the work set off by the signal of its IsbnPage that books were chosen. Exits with 2 when the
// child widgets are not found, and with 1 when the grid does not end up with one row per book.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rounds = qMax(1, qEnvironmentVariableIntValue("BENCH_ROUNDS"));
    constexpr int Books = 30;
    QTemporaryDir tmp;
    WorkingFolder folder;
    folder.create(tmp.path(), nullptr);
    AppState state;
    CatalogueSelection &set = state.Catalogue;
    set.ISBN_No = QStringLiteral("9790000000001");
    set.ISBN_Type = QStringLiteral("C");
    for (int i = 0; i < Books; ++i) {
        // The four lists run in parallel, so each book appends one entry to each.
        set.ISBN_List_No << QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        set.ISBN_List_Title << QStringLiteral("套書第 %1 冊 小熊的一天").arg(i + 1);
        // Three books share each number: i = 0..2 give 1, i = 27..29 give 10.
        set.ISBN_List_CD << QString::number(i / 3 + 1);
        set.ISBN_List_Str << QString();
    }

    QWidget window;
    window.resize(1024, 700);
    ScriptedInteraction interaction;
    JobHost jobs;
    // Declared after its parent window, the page is destroyed first and detaches itself; the other
    // way round the window would delete a stack object.
    PagingPage page(state, interaction, folder, jobs, &window);
    page.resize(window.size());
    window.show();
    page.enter();
    auto *isbn = page.findChild<IsbnPage *>();
    auto *grid = page.findChild<QTableView *>();
    if (!isbn || !grid)
        return 2;
    const double ms = MedianMs(rounds, [&] {
        Q_EMIT isbn->booksChosen(true);
        QApplication::processEvents();
        page.grab();
    });
    if (grid->model()->rowCount() != Books)
        return 1;
    QTextStream(stdout) << Books << " books, median of " << rounds << " rounds\npaging-page-open "
                        << QString::number(ms, 'f', 1) << " ms\n";
    return 0;
}
