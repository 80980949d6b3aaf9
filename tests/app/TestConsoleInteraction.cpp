#include "main/cli/ConsoleInteraction.h"

#include <QTest>

// How a command-line job's questions are answered and where its progress goes.
class TestConsoleInteraction : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answers_data();
    void answers();
    void progressLinesGoToOutput();
};

void TestConsoleInteraction::answers_data()
{
    // Steps: "q:X" asks X (OK/cancel), "i:X" shows notice X, "n:X" shows the
    // not-in-database notice X, "p" shows transfer progress, "d" shows download
    // progress. Answers are those of the asks, in order; `unanswered` is the
    // question the run ends with.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QString>("unanswered");
    QTest::newRow("a question is cancelled at once")
        << QStringList{"q:plug"} << QList<Answer>{Answer::Right} << "plug";
    // Progress between two questions once made the second a yes, and a wait
    // for a disc asked for ever.
    QTest::newRow("transfer progress in between")
        << QStringList{"q:disc", "p", "q:disc"} << QList<Answer>{Answer::Right, Answer::Right}
        << "disc";
    QTest::newRow("download progress in between")
        << QStringList{"q:disc", "d", "q:disc"} << QList<Answer>{Answer::Right, Answer::Right}
        << "disc";
    QTest::newRow("the first question is the one named")
        << QStringList{"q:plug", "q:overwrite"} << QList<Answer>{Answer::Right, Answer::Right}
        << "plug";
    QTest::newRow("notices are 0, also repeated")
        << QStringList{"i:failed", "i:failed", "n:not found"}
        << QList<Answer>{Answer::Centre, Answer::Centre, Answer::Centre} << "";
    QTest::newRow("a notice before a question")
        << QStringList{"i:plug", "q:plug"} << QList<Answer>{Answer::Centre, Answer::Right}
        << "plug";
}

void TestConsoleInteraction::answers()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<Answer>, answers);
    QFETCH(QString, unanswered);
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    ConsoleInteraction console(out, err);
    QList<Answer> got;
    for (const QString &step : std::as_const(steps)) {
        if (step.startsWith(QLatin1String("q:")))
            got << console.ask(Interaction::OkCancel, step.mid(2));
        else if (step.startsWith(QLatin1String("i:")))
            got << console.ask(Interaction::Information, step.mid(2));
        else if (step.startsWith(QLatin1String("n:")))
            got << console.ask(Interaction::NoBookNotice, step.mid(2));
        else if (step == QLatin1String("p"))
            console.showProgress(1, 2, 0);
        else
            console.setDialogProgress(50);
    }
    QCOMPARE(got, answers);
    QCOMPARE(console.unansweredQuestion(), unanswered);
    // A job that looks once more finds the run cancelled.
    QCOMPARE(console.cancelRequested(), !unanswered.isEmpty());
}

void TestConsoleInteraction::progressLinesGoToOutput()
{
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    ConsoleInteraction console(out, err);
    console.showDialog(Interaction::ProgressMessage, QStringLiteral("總播放號碼設定中... "));
    console.showProgress(1, 3, 0);
    console.setDialogProgress(41);
    console.setDialogProgress(47); // same tenth: no line
    console.showProgress(2, 3, 33);
    console.showFinished(3);
    QCOMPARE(outText, QStringLiteral("file 1/3 0%\nfile 2/3 33%\ndone 3/3\n"));
    QCOMPARE(errText, QStringLiteral("總播放號碼設定中...\n41%\n"));
}

QTEST_GUILESS_MAIN(TestConsoleInteraction)
#include "TestConsoleInteraction.moc"
