/*
 * Runs the command-line program's pens command in an environment built here and checks its exit
 * status, its standard output and, when no pen is found, its error text. The Pens helper hides
 * whatever the calling shell has set and points the program at a mount table in the test's
 * temporary folder. With pens the status is 0 and each one gives a line of path, tab and firmware
 * version; without one it is 1 and the output is empty.
 */
#include "support/CliRunner.h"
#include "support/TestPens.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// qupo-cli pens, run as a script would, with a simulated pen and a mount-table file.
class TestCliPens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void simulatedAndMounted();
    void noPen_data();
    void noPen();

private:
    static CliRun Pens(const QString &simulated, const QString &table);
};

CliRun TestCliPens::Pens(const QString &simulated, const QString &table)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed first because the environment is inherited: a value set in the developer's shell
    // would otherwise add a pen to the runs that pass an empty string.
    environment.remove(QStringLiteral("QUPO_SIMULATED_PEN"));
    if (!simulated.isEmpty())
        environment.insert(QStringLiteral("QUPO_SIMULATED_PEN"), simulated);
    environment.insert(QStringLiteral("QUPO_MOUNT_TABLE"), table);
    return RunCli({QStringLiteral("pens")}, environment, 30);
}

void TestCliPens::simulatedAndMounted()
{
    QTemporaryDir tmp;
    const QString mounted = TestPens::MakePen(tmp.filePath(QStringLiteral("QUPO 1")));
    const QString simulated = TestPens::MakePen(tmp.filePath(QStringLiteral("demo")));
    // Nine 16-bit little-endian numbers, 1, 0, 0, 0, 0, 0, 0, 0, 7, which the command prints as
    // 100000007.
    QVERIFY(TestPens::WriteFile(simulated + QStringLiteral("MEMO/00000.memo"),
                                QByteArray::fromHex("010000000000000000000000000000000700")));
    const QString table = tmp.filePath(QStringLiteral("mountinfo"));
    // MakePen's path ends in a slash, which a mount table does not carry, and mountinfo writes a
    // space as \040. The program has to undo both to print the path in its original form.
    QString folder = mounted;
    folder.chop(1);
    folder.replace(QLatin1Char(' '), QLatin1String("\\040"));
    QVERIFY(TestPens::WriteFile(table,
                                ("98 29 8:17 / " + folder + " rw - vfat /dev/sdb1 rw\n").toUtf8()));
    const CliRun run = Pens(simulated, table);
    QCOMPARE(run.status, 0);
    // The mounted pen has no firmware file and so shows nine zeros. Pens from the mount table come
    // before the simulated one.
    QCOMPARE(run.out, mounted + "\t000000000\n" + simulated + "\t100000007\n");
}

void TestCliPens::noPen_data()
{
    QTest::addColumn<bool>("simulate");
    QTest::newRow("nothing attached") << false;
    QTest::newRow("simulated folder without marker") << true;
}

void TestCliPens::noPen()
{
    QFETCH(bool, simulate);
    QTemporaryDir tmp;
    const QString table = tmp.filePath(QStringLiteral("mountinfo"));
    QVERIFY(TestPens::WriteFile(table, {}));
    const CliRun run = Pens(simulate ? tmp.path() : QString(), table);
    QCOMPARE(run.status, 1);
    // The message is for the person; standard output stays a list of pens.
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, QStringLiteral("QUPO未接上。請接上後重新檢查\n"));
}

QTEST_GUILESS_MAIN(TestCliPens)
#include "TestCliPens.moc"
