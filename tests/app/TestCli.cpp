/*
 * Starts the command-line program with given arguments and compares exit status, standard output
 * and standard error. Most tests are table rows of arguments; the help test also controls the
 * environment, since the language of the texts depends on it, and discovers the commands from the
 * program's own overview instead of a fixed list.
 */
#include "pen/PenNaming.h"
#include "support/CliRunner.h"
#include "support/TestPens.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// Runs the built qupo-cli the way a script would.
class TestCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void where_data();
    void where();
    void badArguments_data();
    void badArguments();
    void firmware();
    void help_data();
    void help();
};

void TestCli::where_data()
{
    // The expected output has two lines, the file's path and then a number. The number need not be
    // the one given: 150 stays 150 for kind 1, but 3 gives 20011 for kind 2 and 59505 gives 60005
    // for kind 3.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("out");
    QTest::newRow("single colour")
        << QStringList{"where", "1", "A", "150"} << "REC/A/A002/00150.mp3\n150\n";
    QTest::newRow("four colour") << QStringList{"where", "2", "C", "3"}
                                 << "REC/C/C070/4LC00003.mp3\n20011\n";
    QTest::newRow("music player") << QStringList{"where", "3", "B", "59505"}
                                  << "MUSIC/001/59505.mp3\n60005\n";
}

void TestCli::where()
{
    QFETCH(QStringList, args);
    QFETCH(QString, out);
    const CliRun run = RunCli(args);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, out);
}

void TestCli::badArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"fly"};
    QTest::newRow("kind 0") << QStringList{"where", "0", "A", "5"};
    QTest::newRow("kind 4") << QStringList{"where", "4", "A", "5"};
    QTest::newRow("layer E") << QStringList{"where", "1", "E", "5"};
    // Starts with a valid layer letter, so a check of the first character alone would let it
    // through.
    QTest::newRow("layer AB") << QStringList{"where", "1", "AB", "5"};
    QTest::newRow("number abc") << QStringList{"where", "1", "A", "abc"};
    QTest::newRow("missing number") << QStringList{"where", "1", "A"};
    QTest::newRow("number past its kind") << QStringList{"where", "1", "A", "20001"};
    QTest::newRow("firmware without folder") << QStringList{"firmware"};
}

void TestCli::badArguments()
{
    QFETCH(QStringList, args);
    const CliRun run = RunCli(args);
    // Wrong arguments keep standard output empty, so a script capturing it gets no stray text; the
    // usage goes to standard error.
    QCOMPARE(run.status, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.contains(QStringLiteral("usage")));
}

void TestCli::firmware()
{
    QTemporaryDir tmp;
    // The 18 bytes form nine pairs, 01 00 to 09 00, and the first byte of each pair is one digit
    // of the expected 123456789.
    QVERIFY(TestPens::WriteFile(tmp.filePath(QStringLiteral("MEMO/00000.memo")),
                                QByteArray::fromHex("010002000300040005000600070008000900")));
    CliRun run = RunCli({QStringLiteral("firmware"), tmp.path()});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QStringLiteral("123456789\n"));
    // A folder that does not exist yields nine zeros, still as a full line of output.
    run = RunCli({QStringLiteral("firmware"), tmp.filePath(QStringLiteral("nothing"))});
    QCOMPARE(run.out, QStringLiteral("000000000\n"));
}

void TestCli::help_data()
{
    QTest::addColumn<QString>("language"); // QUPO_LANGUAGE, or "ini:" and the saved setting
    // The second text of this list must be the exit-code heading: help() looks for overview.at(1)
    // in the help of each command as well.
    QTest::addColumn<QStringList>("overview");
    QTest::addColumn<QStringList>("check");
    QTest::newRow("Chinese by default")
        << QString() << QStringList{"命令：", "結束碼：", "2  參數錯誤", "檢查點讀筆，依類別"}
        << QStringList{"選項：", "--repair      修復", "0  沒有問題"};
    QTest::newRow("English from the environment")
        << "en" << QStringList{"Commands:", "Exit codes:", "2  wrong arguments", "Check a pen"}
        << QStringList{"Options:", "--repair", "0  nothing wrong"};
    QTest::newRow("English from qupo.ini")
        << "ini:en" << QStringList{"Commands:", "Exit codes:", "Check a pen"}
        << QStringList{"Options:"};
}

void TestCli::help()
{
    QFETCH(QString, language);
    QFETCH(QStringList, overview);
    QFETCH(QStringList, check);
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Home and data folder point into a temporary folder and the language variable is removed, so
    // the settings of whoever runs the tests cannot change the result.
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.remove("QUPO_LANGUAGE");
    if (language.startsWith("ini:")) {
        // mid(4) drops "ini:", so "ini:en" is saved as language=en. The variable stays unset in
        // this case, leaving the saved setting to decide.
        QVERIFY(TestPens::WriteFile(home.filePath("data/QUPO/qupo.ini"),
                                    "[ui]\nlanguage=" + language.mid(4).toUtf8() + "\n"));
    } else if (!language.isEmpty()) {
        env.insert("QUPO_LANGUAGE", language);
    }

    CliRun run = RunCli({"--help"}, env);
    QCOMPARE(run.status, 0);
    for (const QString &text : overview)
        QVERIFY2(run.out.contains(text), qPrintable(text + "\n" + run.out));
    // Every command has its help, with its usage line and exit codes.
    const QStringList lines = run.out.split('\n');
    QStringList names;
    for (const QString &line : lines) {
        // Takes the first word after a two-space indent. An exit-code line such as "2  wrong
        // arguments" gives a one-character name and is dropped; a deeper indent gives an empty
        // one. The size test must precede at(0), which needs a character to be there.
        const QString name = line.mid(2).section(' ', 0, 0);
        if (line.startsWith("  ") && name.size() > 1 && name.at(0).isLower())
            names << name;
    }
    // Without this check, a changed overview layout could leave the list empty and the loop below
    // would pass without testing anything.
    QVERIFY2(names.contains("check") && names.contains("app-update") && names.size() >= 18,
             qPrintable(names.join(',')));
    for (const QString &name : std::as_const(names)) {
        run = RunCli({name, "--help"}, env);
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.startsWith("usage: qupo-cli " + name), qPrintable(run.out));
        QVERIFY2(run.out.contains(overview.at(1)), qPrintable(run.out));
    }
    // The option texts belong to the help of this one command, so they are looked for here and not
    // in the loop.
    run = RunCli({"check", "--help"}, env);
    for (const QString &text : check)
        QVERIFY2(run.out.contains(text), qPrintable(text + "\n" + run.out));
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCli)
#include "TestCli.moc"
