// The move rules: what may be put on which pile, and which card may not be
// lifted. The model is asked the same cases (test_model).
#include "support/RuleCases.h"
#include "support/TableSuite.h"

class TestRules : public TableSuite {
    Q_OBJECT

public:
    TestRules() : TableSuite({.deck = Deck::InOrder, .dealt = true}) {}

private:
    TPile runOf(const QString& names)
    {
        TPile run{};
        for (const QString& name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            run.Count = run.Count + 1;
            run.Items[run.Count] = CardNumberOf(name);
        }
        return run;
    }

private slots:
    void canDrop_data() { AddDropCaseRows(); }
    void canDrop()
    {
        QFETCH(QString, position);
        QFETCH(QString, run);
        QFETCH(int, pile);
        QFETCH(bool, allowed);
        Arrange(position);
        QStringList before = TableState();
        const TPile r = runOf(run);
        QCOMPARE(f().Game.Play().CanDrop(r.Items[1], r.Count, pile), allowed);
        QCOMPARE(TableState(), before);
    }

    void isLocked_data() { AddLockCaseRows(); }
    void isLocked()
    {
        QFETCH(QString, position);
        QFETCH(int, pile);
        QFETCH(int, slot);
        QFETCH(bool, locked);
        Arrange(position);
        QCOMPARE(f().Game.Play().IsLocked(pile, slot), locked);
    }
};

QTEST_MAIN(TestRules)
#include "test_rules.moc"
