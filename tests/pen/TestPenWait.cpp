/*
 * Runs WaitForPen against scripted looks and scripted answers, so neither a pen nor a window is
 * needed. Each data row pairs what successive looks find with what the user answers, then names
 * the pens returned and the number of questions asked. The test replays a row through a lambda
 * that counts its calls, and checks the result, the dialogs and the count together. A last case
 * passes no finder at all and expects questions only.
 */
#include "pen/PenWait.h"
#include "support/ScriptedInteraction.h"

#include <QTest>

// The one pen wait every job that writes to a pen goes through.
class TestPenWait : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void asksUntilAPenIsFound_data();
    void asksUntilAPenIsFound();
    void withoutAFinderOnlyAsks();
};

void TestPenWait::asksUntilAPenIsFound_data()
{
    // What each look finds, in turn (nothing after the last), and the answers given.
    QTest::addColumn<QList<QStringList>>("looks");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("pens");
    QTest::addColumn<int>("asked");
    const QStringList none;
    // The path goes in without a trailing slash and comes back with one; in the next row "/p1/"
    // already has it and must not gain a second.
    QTest::newRow("pen at once, no question")
        << QList<QStringList>{{"/media/u/QUPO"}} << QList<Answer>{} << QStringList{"/media/u/QUPO/"}
        << 0;
    QTest::newRow("no pen until the second ask")
        << QList<QStringList>{none, none, {"/p1/", "/p2"}}
        << QList<Answer>{Answer::Left, Answer::Left} << QStringList{"/p1/", "/p2/"} << 2;
    // The second look would find a pen, so an empty result shows that a cancel ends the wait
    // without looking again.
    QTest::newRow("cancelled") << QList<QStringList>{none, {"/p1/"}} << QList<Answer>{Answer::Right}
                               << none << 1;
    QTest::newRow("closed without an answer")
        << QList<QStringList>{none, {"/p1/"}} << QList<Answer>{Answer::Centre} << none << 1;
    QTest::newRow("cancelled at the second ask")
        << QList<QStringList>{none, none, {"/p1/"}} << QList<Answer>{Answer::Left, Answer::Right}
        << none << 2;
}

void TestPenWait::asksUntilAPenIsFound()
{
    QFETCH(QList<QStringList>, looks);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, pens);
    QFETCH(int, asked);
    ScriptedInteraction ui;
    ui.answers = answers;
    ui.defaultAnswer = Answer::Right; // a wait that asks again ends here
    int looked = 0;
    // value() gives an empty list past the last entry, so a surplus look finds nothing and shows
    // up in the count below.
    const QStringList found = WaitForPen(ui, [&] { return looks.value(looked++); });
    QCOMPARE(found, pens);
    QCOMPARE(ui.dialogs.size(), asked);
    for (const ScriptedInteraction::Dialog &dialog : std::as_const(ui.dialogs)) {
        QCOMPARE(dialog.kind, DlgKind::OkCancel);
        QCOMPARE(dialog.message, PenMissingText());
    }
    // One look before the first question and one after each "continue".
    QCOMPARE(looked, 1 + int(answers.count(Answer::Left)));
}

void TestPenWait::withoutAFinderOnlyAsks()
{
    ScriptedInteraction ui;
    ui.answers = {Answer::Left, Answer::Left, Answer::Right};
    QCOMPARE(WaitForPen(ui, {}), QStringList());
    QCOMPARE(ui.messages(), QStringList(3, PenMissingText()));
}

QTEST_GUILESS_MAIN(TestPenWait)
#include "TestPenWait.moc"
