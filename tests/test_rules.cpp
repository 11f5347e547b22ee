// The move rules: what may be put on which pile, and which card may not be lifted.
#include "support/TestSupport.h"

class TestRules : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> fixture;
    TFormMain& f() { return fixture->Form(); }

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
    void init()
    {
        fixture = std::make_unique<MainWindowFixture>();
        fixture->BuildDeck(false);
        f().ButtonStart->click();
    }
    void cleanup() { fixture.reset(); }

    void canDrop_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("run");
        QTest::addColumn<int>("pile");
        QTest::addColumn<bool>("allowed");
        // Building down on a tableau pile: another suit, one rank lower; colour plays no part.
        QTest::newRow("6H on 7D") << "4: KC; 8: #5S 7D" << "6H" << 8 << true;
        QTest::newRow("6H on 7H") << "4: KC; 8: #5S 7H" << "6H" << 8 << false;
        QTest::newRow("6H on 8D") << "4: KC; 8: #5S 8D" << "6H" << 8 << false;
        QTest::newRow("6H on 6D") << "4: KC; 8: #5S 6D" << "6H" << 8 << false;
        QTest::newRow("run headed by 6H on 7D") << "4: KC; 12: 9S 8C 7D" << "6H 5S 4D" << 12 << true;
        // Goal piles: one card, of the pile's suit, next in rank.
        QTest::newRow("5D on A-4D") << "4: KC; 1: AD 2D 3D 4D" << "5D" << 1 << true;
        QTest::newRow("5D 4C on A-4D") << "4: KC; 1: AD 2D 3D 4D" << "5D 4C" << 1 << false;
        QTest::newRow("5C on A-4D") << "4: KC; 1: AD 2D 3D 4D" << "5C" << 1 << false;
        QTest::newRow("5H on A-4D") << "4: KC; 1: AD 2D 3D 4D" << "5H" << 1 << false;
        QTest::newRow("5S on A-4D") << "4: KC; 1: AD 2D 3D 4D" << "5S" << 1 << false;
        QTest::newRow("6D on A-4D") << "4: KC; 1: AD 2D 3D 4D" << "6D" << 1 << false;
        QTest::newRow("AS on empty goal 0") << "4: KC" << "AS" << 0 << false;
        QTest::newRow("AS on empty goal 1") << "4: KC" << "AS" << 1 << false;
        QTest::newRow("AS on empty goal 2") << "4: KC" << "AS" << 2 << false;
        QTest::newRow("AS on empty goal 3") << "4: KC" << "AS" << 3 << true;
        QTest::newRow("2S on empty goal 3") << "4: KC" << "2S" << 3 << false;
        // A lone tableau card is frozen while the hand holds even one card.
        QTest::newRow("6H on lone 7D, hand holds a card") << "4: KC; 6: 7D" << "6H" << 6 << false;
        QTest::newRow("6H on lone 7D, hand empty") << "6: 7D" << "6H" << 6 << true;
        QTest::newRow("6H 5S on lone 7D, hand empty") << "10: 7D" << "6H 5S" << 10 << true;
        // An empty tableau pile takes any run.
        QTest::newRow("AC on empty tableau") << "4: KC" << "AC" << 7 << true;
        QTest::newRow("lone 7D on empty tableau") << "4: KC" << "7D" << 9 << true;
        QTest::newRow("run of five from QH on empty tableau") << "4: KC" << "QH JS TH 9S 8H" << 12 << true;
        // A king goes only onto an empty tableau pile.
        QTest::newRow("KS on lone QD, hand empty") << "6: QD" << "KS" << 6 << false;
        QTest::newRow("KS on 3C 4D") << "4: KC; 7: 3C 4D" << "KS" << 7 << false;
        QTest::newRow("KS on KH") << "4: KC; 11: #2C KH" << "KS" << 11 << false;
        QTest::newRow("KS on AH") << "4: KC; 12: #2C AH" << "KS" << 12 << false;
        // The hand and the discard pile take nothing, not even a fitting card.
        QTest::newRow("6H on hand 7D") << "4: #KC 7D" << "6H" << 4 << false;
        QTest::newRow("6H on empty hand") << "" << "6H" << 4 << false;
        QTest::newRow("6H on discard 7D") << "4: KC; 5: 7D" << "6H" << 5 << false;
        QTest::newRow("6H on empty discard") << "4: KC" << "6H" << 5 << false;
    }
    void canDrop()
    {
        QFETCH(QString, position);
        QFETCH(QString, run);
        QFETCH(int, pile);
        QFETCH(bool, allowed);
        Arrange(position);
        QStringList before = TableState();
        QCOMPARE(f().CanDrop(runOf(run), pile), allowed);
        QCOMPARE(TableState(), before);
    }

    void isLocked_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<int>("pile");
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("locked");
        QTest::newRow("6,1 hand holds cards") << "4: #2C KC; 6: 7D" << 6 << 1 << true;
        QTest::newRow("12,1 hand holds one card") << "4: KC; 12: #7D 5S" << 12 << 1 << true;
        QTest::newRow("6,1 hand empty") << "6: 7D" << 6 << 1 << false;
        QTest::newRow("6,2 hand holds cards") << "4: KC; 6: #7D 6S" << 6 << 2 << false;
        QTest::newRow("4,1 hand holds cards") << "4: KC" << 4 << 1 << false;
        QTest::newRow("5,1 hand holds cards") << "4: KC; 5: 7D" << 5 << 1 << false;
        QTest::newRow("5,1 hand empty") << "5: 7D" << 5 << 1 << false;
    }
    void isLocked()
    {
        QFETCH(QString, position);
        QFETCH(int, pile);
        QFETCH(int, slot);
        QFETCH(bool, locked);
        Arrange(position);
        QCOMPARE(f().IsLocked(pile, slot), locked);
    }
};

QTEST_MAIN(TestRules)
#include "test_rules.moc"
