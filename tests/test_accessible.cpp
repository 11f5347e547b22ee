// What a screen reader finds in the window and hears of the play: every
// object in the tree has a name, the piles are there only during a game,
// the button bar is a panel, 自動 a toggle button; a run taken up, a put
// refused or put back, a card turned face up, cards gone home, the deal, an
// action taken back or made again and every note on the table are each told
// in a short sentence, whichever input played them, once the input has been
// handled, after the focus it moved.
#include "support/TableSuite.h"

#include <QAccessible>

namespace {

// The sentences said on the table, as a screen reader is told them: a
// notification shows.
QStringList Said;
// The cards and piles the focus went to, by name.
QStringList Focused;
// The checked states told of a toggle button.
QList<bool> Switched;

void Listen(QAccessibleEvent* event)
{
    QAccessibleInterface* about = event->accessibleInterface();
    if (event->type() == QAccessible::Focus && about && !about->object())
        Focused << about->text(QAccessible::Name);
    if (event->type() == QAccessible::StateChanged && about &&
        static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked)
        Switched << about->state().checked;
    if (const QString told = ToldSentence(event); !told.isEmpty())
        Said << told;
}

QAccessibleInterface* Table()
{
    return QAccessible::queryAccessibleInterface(FormMain);
}

// Every object under the window, as "role name" lines, depth-first.
void Walk(QAccessibleInterface* i, QStringList& seen, int depth = 0)
{
    seen << QStringLiteral("%1%2 %3").arg(QString(depth, u' ')).arg(int(i->role()), 0, 16).arg(i->text(QAccessible::Name));
    for (int c = 0; c < i->childCount(); ++c) {
        QAccessibleInterface* child = i->child(c);
        QVERIFY2(child, qPrintable(seen.last()));
        QCOMPARE(child->parent(), i);
        QCOMPARE(i->indexOfChild(child), c);
        Walk(child, seen, depth + 1);
    }
}

QList<QAccessibleInterface*> ChildrenWithRole(QAccessibleInterface* i, QAccessible::Role role)
{
    QList<QAccessibleInterface*> found;
    for (int c = 0; c < i->childCount(); ++c)
        if (i->child(c)->role() == role)
            found << i->child(c);
    return found;
}

}  // namespace

class TestAccessible : public TableSuite {
    Q_OBJECT

public:
    TestAccessible() : TableSuite({.deck = Deck::Shuffled, .instantFlights = true}) {}

private:
    void startGame()
    {
        Pointer::ClickOn(f().ButtonStart);
        QVERIFY(f().Game.Play().Playing());
    }
    // The first key only shows where the selection lies.
    static void showSelection()
    {
        if (!FormMain->Game.Play().Keys().Shown)
            KeyClick(Qt::Key_Down);
    }
    QStringList unnamed()
    {
        QStringList seen;
        Walk(Table(), seen);
        QStringList without;
        for (const QString& line : seen)
            if (line.endsWith(u' '))
                without << line;
        return without;
    }

private slots:
    void initTestCase()
    {
        TableSuite::initTestCase();
        HearAccessibility(Listen);
    }
    void cleanupTestCase() { QAccessible::installUpdateHandler(nullptr); }
    void init()
    {
        TableSuite::init();
        Said.clear();
        Focused.clear();
        Switched.clear();
    }

    // The window as a screen reader walks it, between games and during one:
    // no object without a name, the pictures left out (the piles and cards
    // stand for them).
    void noObjectIsWithoutAName()
    {
        QCOMPARE(unnamed(), QStringList());
        QCOMPARE(ChildrenWithRole(Table(), QAccessible::Client).size(), 0);
        startGame();
        Pointer::Click(Pointer::On(f().Game.Piles()[HandPile].Items[f().Game.Piles()[HandPile].Count]));
        QTRY_VERIFY(!ChildrenWithRole(Table(), QAccessible::Notification).isEmpty());
        QCOMPARE(unnamed(), QStringList());
        QCOMPARE(ChildrenWithRole(Table(), QAccessible::Client).size(), 0);
    }

    // The bar of buttons is a panel of the window, not a window of its own.
    void theBarIsAPanel()
    {
        const QList<QAccessibleInterface*> panes = ChildrenWithRole(Table(), QAccessible::Pane);
        QCOMPARE(panes.size(), 1);
        QCOMPARE(panes[0]->object(), f().PanelMain);
        QCOMPARE(ChildrenWithRole(panes[0], QAccessible::Button).size(), 4);
        QCOMPARE(ChildrenWithRole(panes[0], QAccessible::CheckBox).size(), 1);
        QCOMPARE(ChildrenWithRole(panes[0], QAccessible::Pane).size(), 1);
                QCOMPARE(ChildrenWithRole(Table(), QAccessible::Window).size(), 0);
        QCOMPARE(ChildrenWithRole(Table(), QAccessible::Border).size(), 0);
    }

    // The piles are there only during a game; what was said of one goes
    // with it. A pile is a plain pane of cards (a list would have a screen
    // reader count its items at every step); a card is described by its pile.
    void pilesOnlyDuringAGame()
    {
        auto piles = [this] {
            QList<QAccessibleInterface*> piles = ChildrenWithRole(Table(), QAccessible::Pane);
            piles.removeIf([](QAccessibleInterface* p) { return p->object(); });
            return piles;
        };
        QCOMPARE(piles().size(), 0);
        startGame();
        QCOMPARE(piles().size(), PileCount);
        QCOMPARE(piles().last()->childCount(), 7);
        QCOMPARE(piles().last()->child(6)->role(), QAccessible::ListItem);
        QCOMPARE(piles().last()->child(6)->text(QAccessible::Description), QStringLiteral("山札 7、7 枚"));
        Pointer::Click(Pointer::On(f().Game.Piles()[HandPile].Items[f().Game.Piles()[HandPile].Count]));
        QTRY_COMPARE(ChildrenWithRole(Table(), QAccessible::Notification).size(), 1);
        {
            BoxCloser closer;
            Pointer::ClickOn(f().ButtonGiveUp);
        }
        QVERIFY(!f().Game.Play().Playing());
        QCOMPARE(piles().size(), 0);
        QCOMPARE(ChildrenWithRole(Table(), QAccessible::Notification).size(), 0);
        startGame();
        // Only the new deal is told.
        QTRY_COMPARE(ChildrenWithRole(Table(), QAccessible::Notification).size(), 1);
        QCOMPARE(ChildrenWithRole(Table(), QAccessible::Notification)[0]->text(QAccessible::Name),
                 QStringLiteral("配りました：手札 24 枚"));
    }

    // Each input that plays is told, in the order it happened; the
    // sentences of one input are said together once it has been handled,
    // after the focus it moved. The newest stays on the table to be read.
    void eachEventIsTold_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<std::function<void()>>("play");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QString>("focus");  // the card or pile named last, if the play moved the choice
        const QString fan = QStringLiteral("4: CK; 6: #S3 H7; 7: #DA S8; 8: #D2 D9; 9: #H2 CA; 10: #H3 C2");
        QTest::newRow("a run taken up and put by key, a card turned")
            << fan << std::function<void()>([] {
                   ChooseByKeys(6, 2);
                   KeyClick(Qt::Key_Space);
                   ChooseByKeys(7);
                   KeyClick(Qt::Key_Space);
               })
            << QStringList{"ハートの7 を取りました", "スペードの3 が表になりました"} << QStringLiteral("ハートの7");
        QTest::newRow("a put refused by key")
            << fan << std::function<void()>([] {
                   ChooseByKeys(6, 2);
                   KeyClick(Qt::Key_Return);
                   ChooseByKeys(8);
                   KeyClick(Qt::Key_Return);
               })
            << QStringList{"ハートの7 を取りました", "置けません"} << QStringLiteral("ダイヤの9");
        QTest::newRow("a run taken up by key and put back by Escape")
            << fan << std::function<void()>([] {
                   ChooseByKeys(6, 2);
                   KeyClick(Qt::Key_Space);
                   KeyClick(Qt::Key_Escape);
               })
            << QStringList{"ハートの7 を取りました", "ハートの7 を戻しました"} << QStringLiteral("ハートの7");
        QTest::newRow("a run of two taken up by key, named as a run")
            << QStringLiteral("4: #CK; 6: #S3 H8 S7; 7: #DA C9") << std::function<void()>([] {
                   ChooseByKeys(6, 2);
                   KeyClick(Qt::Key_Space);
               })
            << QStringList{"ハートの8 から 2 枚を取りました"} << QStringLiteral("ハートの8 から 2 枚");
        QTest::newRow("a run of two put back by Escape")
            << QStringLiteral("4: #CK; 6: #S3 H8 S7; 7: #DA C9") << std::function<void()>([] {
                   ChooseByKeys(6, 2);
                   KeyClick(Qt::Key_Space);
                   KeyClick(Qt::Key_Escape);
               })
            << QStringList{"ハートの8 から 2 枚を取りました", "ハートの8 から 2 枚を戻しました"}
            << QStringLiteral("ハートの8 から 2 枚");
        QTest::newRow("a run dragged by the pointer, a card turned")
            << fan << std::function<void()>([] {
                   Pointer::Drag(Pointer::On(CardNumberOf("H7")), Pointer::DropAt(NextPlace(7)));
               })
            << QStringList{"ハートの7 を取りました", "スペードの3 が表になりました"} << QString();
        QTest::newRow("a drag refused")
            << fan << std::function<void()>([] {
                   Pointer::Drag(Pointer::On(CardNumberOf("H7")), Pointer::DropAt(NextPlace(8)));
               })
            << QStringList{"ハートの7 を取りました", "置けません"} << QString();
        QTest::newRow("a card sent home by double-click")
            << fan << std::function<void()>([] { Pointer::DoubleClick(Pointer::On(CardNumberOf("CA"))); })
            << QStringList{"クラブのA を取りました", "クラブのA をゴールへ。ハートの2 が表になりました"} << QString();
        // The card the choice lands on is named by the focus, not told again.
        QTest::newRow("a card sent home by G")
            << fan << std::function<void()>([] {
                   ChooseByKeys(9);
                   KeyClick(Qt::Key_G);
               })
            << QStringList{"クラブのA をゴールへ"} << QStringLiteral("ハートの2");
        QTest::newRow("the hand turned over by Enter")
            << QStringLiteral("4: #H3 CK; 6: #S3 H7") << std::function<void()>([] {
                   ChooseByKeys(HandPile);
                   KeyClick(Qt::Key_Return);
               })
            << QStringList{} << QStringLiteral("ハートの3");
        QTest::newRow("automatic goal-in, every flight in one sentence")
            << fan << std::function<void()>([] { Pointer::ClickOn(FormMain->ButtonAuto); })
            << QStringList{"自動にしました。クラブのA をゴールへ。ハートの2 が表になりました。クラブの2 をゴールへ。"
                           "ハートの3 が表になりました"}
            << QString();
        // The heart 7 taken by key to the second tableau pile, then taken back.
        const auto moveAndUndo = [] {
            ChooseByKeys(6, 2);
            KeyClick(Qt::Key_Space);
            ChooseByKeys(7);
            KeyClick(Qt::Key_Space);
            KeyClick(Qt::Key_Z, Qt::ControlModifier);
        };
        QTest::newRow("a move taken back") << fan << std::function<void()>(moveAndUndo)
            << QStringList{"ハートの7 を取りました", "スペードの3 が表になりました",
                           "「ハートの7 を 山札 2 へ」を元に戻しました"}
            << QStringLiteral("スペードの8");
        QTest::newRow("a move made again")
            << fan << std::function<void()>([moveAndUndo] {
                   moveAndUndo();
                   KeyClick(Qt::Key_Y, Qt::ControlModifier);
               })
            << QStringList{"ハートの7 を取りました", "スペードの3 が表になりました",
                           "「ハートの7 を 山札 2 へ」を元に戻しました", "「ハートの7 を 山札 2 へ」をやり直しました"}
            << QStringLiteral("スペードの8 から 2 枚");
    }
    void eachEventIsTold()
    {
        QFETCH(QString, position);
        QFETCH(std::function<void()>, play);
        QFETCH(QStringList, said);
        QFETCH(QString, focus);
        startGame();
        Arrange(position);
        showSelection();
        QTest::qWait(20);
        Said.clear();
        Focused.clear();
        play();
        // Inputs that come quicker than the window handles them (a
        // double-click's two presses) may be said in one go.
        const QString all = said.join(u'。');
        QTRY_COMPARE(Said.join(u'。'), all);
        if (!focus.isEmpty())
            QTRY_COMPARE(Focused.isEmpty() ? QString() : Focused.last(), focus);
        QTest::qWait(20);
        QCOMPARE(Said.join(u'。'), all);
        const QList<QAccessibleInterface*> notes = ChildrenWithRole(Table(), QAccessible::Notification);
        if (!said.isEmpty()) {
            QCOMPARE(notes.size(), 1);
            QCOMPARE(notes[0]->text(QAccessible::Name), Said.last());
        }
        if (said.size() == 1)
            QCOMPARE(Said.size(), 1);
        // No sentence twice, and no card named both by the focus and in a sentence.
        for (const QString& name : Focused)
            QVERIFY2(!Said.join(u'。').contains(name + QStringLiteral(" が表になりました")), qPrintable(name));
    }

    // The deal is told with the hand's count; a note shown on the table is
    // told with the same words.
    void theDealAndNotesAreTold()
    {
        startGame();
        QTRY_COMPARE(Said, QStringList{"配りました：手札 24 枚"});
        Arrange(QStringLiteral("5: D9; 6: C3; 7: H8; 8: H5; 9: DJ; 10: C2; 11: H7; 12: CK"));
        Said.clear();
        BoxCloser closer;
        KeyClick(Qt::Key_H);
        QTRY_COMPARE_WITH_TIMEOUT(Said, QStringList{"もう動かせるカードはありません"}, 30000);
        QCOMPARE(f().Game.Marks().Highlight->NoteText(), Said.last());
    }

    // 自動 is a toggle (a check box) under a name that stays, checked while
    // automatic goal-in is on; its caption, which keeps the game's own three
    // forms, describes it. Each switch is told as a change of its state.
    void theAutoButtonIsAToggle()
    {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(f().ButtonAuto);
        QCOMPARE(button->role(), QAccessible::CheckBox);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("自動"));
        QCOMPARE(button->text(QAccessible::Description), QStringLiteral("手動 ⇒ 自動"));
        QVERIFY(button->state().checkable);
        QVERIFY(!button->state().checked);
        startGame();
        for (bool on : {true, false, true}) {
            Pointer::ClickOn(f().ButtonAuto);
            QCOMPARE(button->state().checked, on);
            QCOMPARE(button->text(QAccessible::Name), QStringLiteral("自動"));
            QCOMPARE(button->text(QAccessible::Description), on ? QStringLiteral("手動 ← 自動") : QStringLiteral("手動⇒ 自動"));
            QCOMPARE(f().ButtonAuto->Caption(), button->text(QAccessible::Description));
        }
        QCOMPARE(Switched, (QList<bool>{true, false, true}));
        QVERIFY(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        button->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(!f().Game.Play().AutoMode());
    }

    // Choosing and looking says nothing; neither does a game's end.
    void onlyPlayIsTold()
    {
        startGame();
        Arrange(QStringLiteral("4: #CK; 6: #S3 H7; 7: #DA S8"));
        QTRY_VERIFY(!Said.isEmpty());  // the deal
        Said.clear();
        showSelection();
        ChooseByKeys(7);
        ChooseByKeys(6, 2);
        KeyClick(Qt::Key_Escape);
        Pointer::Click(Pointer::On(CardNumberOf("S3")));
        QTest::qWait(20);
        QCOMPARE(Said, QStringList());
    }
};

QTEST_MAIN(TestAccessible)
#include "test_accessible.moc"
