/*
 * Points the process-wide debug log at a file in a fresh temporary folder, writes through
 * WriteDebugLog and reads the file back. The path set by SetDebugLogPath and the listener are
 * shared state that outlives a test, so each test sets its own path before writing, and the one
 * that installs a listener takes it out again.
 */
#include "app/DebugLog.h"
#include "support/TestPens.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestDebugLog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void appendsStampedLines();
    void listenerSeesPathEveryCall();
    void missingFolderIsSwallowed();
};

void TestDebugLog::appendsStampedLines()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("debug.log"));
    SetDebugLogPath(path);
    WriteDebugLog(QStringLiteral("None of the vid/pid pairs found."));
    const QByteArray first = TestPens::ReadFile(path);
    WriteDebugLog(QStringLiteral("線一\n線二"));
    const QString text = QString::fromUtf8(TestPens::ReadFile(path));
    // The second write must append, so what the first one left has to be the beginning of the
    // file.
    QVERIFY(text.startsWith(QString::fromUtf8(first)));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4); // two entries, the second spanning two lines, and the final break
    const QRegularExpression stamped(
        QStringLiteral(R"(^\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} (.*)$)"));
    QCOMPARE(stamped.match(lines[0]).captured(1),
             QStringLiteral("None of the vid/pid pairs found."));
    QCOMPARE(stamped.match(lines[1]).captured(1), QStringLiteral("線一"));
    // The stamp is put once per entry, not once per line, so a continuation line is compared
    // whole.
    QCOMPARE(lines[2], QStringLiteral("線二"));
    QVERIFY(lines[3].isEmpty());
}

void TestDebugLog::listenerSeesPathEveryCall()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("debug.log"));
    SetDebugLogPath(path);
    QStringList seen;
    SetDebugLogListener([&](const QString &p) { seen << p; });
    WriteDebugLog(QStringLiteral("a"));
    WriteDebugLog(QStringLiteral("b"));
    // The listener holds `seen` by reference; it goes before the test returns, or a write in a
    // later test would reach a dead variable.
    SetDebugLogListener({});
    QCOMPARE(seen, QStringList({path, path}));
}

void TestDebugLog::missingFolderIsSwallowed()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("gone/debug.log"));
    SetDebugLogPath(path);
    WriteDebugLog(QStringLiteral("lost"));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestDebugLog)
#include "TestDebugLog.moc"
