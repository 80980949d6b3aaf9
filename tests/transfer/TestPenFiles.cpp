/*
 * Checks that PenFiles copies whole files, creating the folders on the way, that a failed copy
 * leaves the old file in place, and that failures explain themselves through the error string.
 * Each test works in its own temporary folder, which is deleted when the test function ends.
 */
#include "support/TestPens.h"
#include "transfer/PenFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestPenFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void copyCreatesFoldersAndReplaces();
    void failedCopyKeepsOldFileAndLeavesNoTemporary();
    void unwritableDestinationReportsError();
};

void TestPenFiles::copyCreatesFoldersAndReplaces()
{
    QTemporaryDir tmp;
    const QString source = tmp.filePath(QStringLiteral("5.mp3"));
    // The size isn't a multiple of a usual block size: copying in 64 KB blocks would leave a last
    // one of 17 bytes.
    const QByteArray audio(3 * 1024 * 1024 + 17, 'a');
    QVERIFY(TestPens::WriteFile(source, audio));
    const QString target = tmp.filePath(QStringLiteral("pen/REC/A/A001/00005.mp3"));
    QString error;
    QVERIFY2(PenFiles::CopyFile(source, target, &error), qPrintable(error));
    QCOMPARE(TestPens::ReadFile(target), audio);
    QVERIFY(TestPens::WriteFile(source, "short"));
    QVERIFY(PenFiles::CopyFile(source, target, &error));
    QCOMPARE(TestPens::ReadFile(target), QByteArray("short"));
    // Hidden files are listed too, so a temporary file left behind would fail the comparison.
    QCOMPARE(
        QDir(tmp.filePath(QStringLiteral("pen/REC/A/A001"))).entryList(QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("00005.mp3")});
}

void TestPenFiles::failedCopyKeepsOldFileAndLeavesNoTemporary()
{
    QTemporaryDir tmp;
    const QString target = tmp.filePath(QStringLiteral("REC/A/A001/00005.mp3"));
    QVERIFY(TestPens::WriteFile(target, "old"));
    QString error;
    // The source doesn't exist, so the copy has to fail without giving up the old target.
    QVERIFY(!PenFiles::CopyFile(tmp.filePath(QStringLiteral("missing.mp3")), target, &error));
    QVERIFY(error.contains(QStringLiteral("missing.mp3")));
    QCOMPARE(TestPens::ReadFile(target), QByteArray("old"));
    QVERIFY(!QFile::exists(PenFiles::TemporaryName(target)));
}

void TestPenFiles::unwritableDestinationReportsError()
{
    QTemporaryDir tmp;
    // A file where a folder must be created.
    QVERIFY(TestPens::WriteFile(tmp.filePath(QStringLiteral("REC")), "not a folder"));
    QString error;
    QVERIFY(!PenFiles::WriteFile(tmp.filePath(QStringLiteral("REC/A/x.mp3")), "data", &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestPenFiles)
#include "TestPenFiles.moc"
