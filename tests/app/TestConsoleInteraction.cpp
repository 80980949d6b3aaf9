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
    // Steps: "q:X" asks X (OK/cancel), "i:X" shows notice X, "p" shows transfer
    // progress, "d" shows download progress. Answers are those of the asks, in order.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::newRow("first ask is yes") << QStringList{"q:plug"} << QList<Answer>{Answer::Left};
    QTest::newRow("same ask again cancels")
        << QStringList{"q:plug", "q:plug", "q:plug"}
        << QList<Answer>{Answer::Left, Answer::Right, Answer::Right};
    QTest::newRow("transfer progress in between")
        << QStringList{"q:plug", "p", "q:plug"} << QList<Answer>{Answer::Left, Answer::Left};
    QTest::newRow("download progress in between")
        << QStringList{"q:plug", "d", "q:plug"} << QList<Answer>{Answer::Left, Answer::Left};
    QTest::newRow("another question in between")
        << QStringList{"q:plug", "q:overwrite", "q:plug"}
        << QList<Answer>{Answer::Left, Answer::Left, Answer::Left};
    QTest::newRow("notices are 0, also repeated")
        << QStringList{"i:failed", "i:failed"} << QList<Answer>{Answer::Centre, Answer::Centre};
    QTest::newRow("a notice does not hide a repeat")
        << QStringList{"q:plug", "i:plug", "q:plug"}
        << QList<Answer>{Answer::Left, Answer::Centre, Answer::Right};
}

void TestConsoleInteraction::answers()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<Answer>, answers);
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
        else if (step == QLatin1String("p"))
            console.showProgress(1, 2, 0);
        else
            console.setDialogProgress(50);
    }
    QCOMPARE(got, answers);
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
    console.showProgress(3, 3, 100);
    QCOMPARE(outText, QStringLiteral("file 1/3 0%\nfile 2/3 33%\ndone 3/3\n"));
    QCOMPARE(errText, QStringLiteral("總播放號碼設定中...\n41%\n"));
}

QTEST_GUILESS_MAIN(TestConsoleInteraction)
#include "TestConsoleInteraction.moc"
