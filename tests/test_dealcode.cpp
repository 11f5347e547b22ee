// A deal's code in the window: shown and copied from the table's menu during
// a game, typed in between games to deal that deck, a malformed one refused.
#include "support/CodeSpellings.h"
#include "support/ModelSupport.h"
#include "support/TableSuite.h"

#include "model/DealCode.h"
#include "model/Deck.h"

#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>

namespace {

// Types the text into the code's input box when it opens and takes it with
// Return, as a player pasting a code would; the box cuts what is too long.
// The box that comes back after a fault is cancelled.
class CodeTyper : public QObject {
public:
    explicit CodeTyper(QString text) : text(std::move(text))
    {
        connect(&timer, &QTimer::timeout, this, &CodeTyper::poll);
        timer.start(5);
    }
    int Opened = 0;
    int MaxLength = -1;
    QString Title;

private:
    void poll()
    {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box || box->property("typed").toBool())
            return;
        box->setProperty("typed", true);
        // Back after a fault, holding the text to be mended: put away.
        if (Opened > 0) {
            box->reject();
            return;
        }
        ++Opened;
        Title = box->windowTitle();
        QLineEdit* edit = box->findChild<QLineEdit*>();
        MaxLength = edit->maxLength();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QString text;
    QTimer timer;
};

// Pastes a text into the code's entry when it first opens, as a player
// pasting a code from a mail would, and takes it with Return; when it opens
// again (after a fault) notes what it holds and cancels it.
class CodePaster : public QObject {
public:
    explicit CodePaster(QString text) : text(std::move(text))
    {
        connect(&timer, &QTimer::timeout, this, &CodePaster::poll);
        timer.start(5);
    }
    int Opened = 0;
    QString Again, Selected;
    int Cursor = -1;
    int EntryWidth = 0, CodeWidth = 0;

private:
    void poll()
    {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box || box->property("seen").toBool() || !box->isVisible())
            return;
        QLineEdit* edit = box->findChild<QLineEdit*>();
        if (Opened > 0) {
            // Once the box is up, with the selection it was given.
            QCoreApplication::processEvents();
            box->setProperty("seen", true);
            ++Opened;
            Again = edit->text();
            Selected = edit->selectedText();
            Cursor = edit->cursorPosition();
            box->reject();
            return;
        }
        box->setProperty("seen", true);
        ++Opened;
        EntryWidth = edit->contentsRect().width();
        CodeWidth = edit->fontMetrics().horizontalAdvance(QString::fromStdString(Model::DealCode(Model::FirstDeck())));
        QGuiApplication::clipboard()->setText(text);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QString text;
    QTimer timer;
};

// A deck other than the first deal's.
Model::TDeck SomeDeck()
{
    Model::TDeck deck = Model::FirstDeck();
    Model::TRandom random{20};
    Model::Shuffle(deck, random);
    return deck;
}

}  // namespace

class TestDealCode : public TableSuite {
    Q_OBJECT

public:
    // Each test begins on the first deal after start-up.
    TestDealCode() : TableSuite({.deck = Deck::Shuffled, .active = true, .instantFlights = true}) {}

private:
    // Opens the table's menu on the bare table and chooses the entry.
    void choose(const QString& entry)
    {
        MenuChooser menu(entry);
        Pointer::Click(QPoint(600, 500), Qt::RightButton);
        QCOMPARE(menu.Opened, 1);
    }
    void dealFromCode(const QString& code)
    {
        CodeTyper typer(code);
        choose(QStringLiteral("コードで配る…"));
        QCOMPARE(typer.Opened, 1);
        QCOMPARE(typer.MaxLength, int(Model::MaxDealCodeLength));
        QCOMPARE(typer.Title, FormMain->Caption());
    }

private slots:
    void theMenuShowsAndCopiesTheCodeOfTheDeal()
    {
        {
            MenuChooser menu;  // between games there is no code to show
            Pointer::Click(QPoint(600, 500), Qt::RightButton);
            QVERIFY(menu.Items.contains(QStringLiteral("このゲームのコード (off)")));
            QVERIFY(menu.Items.contains(QStringLiteral("コードで配る…")));
        }
        f().ButtonStart->click();
        const QString code = QString::fromStdString(Model::DealCode(Model::FirstDeck()));
        // The deal's deck, however the cards are moved since.
        Pointer::Click(QPoint(150 + CardWidth / 2, 30 + 7));  // the hand click
        BoxCloser closer;
        {
            MenuChooser menu(QStringLiteral("このゲームのコード"));
            Pointer::Click(QPoint(600, 500), Qt::RightButton);
            QCOMPARE(menu.Opened, 1);
            QVERIFY(menu.Items.contains(QStringLiteral("コードで配る… (off)")));
        }
        QTRY_COMPARE(closer.Texts.size(), 1);
        QVERIFY2(closer.Texts[0].contains(code), qPrintable(closer.Texts[0]));
        QCOMPARE(QGuiApplication::clipboard()->text(), code);
    }

    void aCodeDealsItsDeckAndTheGameGoesOnFromIt()
    {
        const Model::TDeck deck = SomeDeck();
        const Model::TRecord before = RecordOfGames();
        // Typed in lower case, as a person reading it aloud might.
        dealFromCode(QString::fromStdString(Model::DealCode(deck)).toLower());
        QVERIFY(f().Game.Play().Playing());
        QVERIFY(f().Game.Play().Position() == Model::Deal(deck));
        QCOMPARE(RecordOfGames().Started, before.Started + 1);
        QCOMPARE(f().ButtonGiveUp->isEnabled(), true);
        QCOMPARE(f().ButtonStart->isEnabled(), false);

        // The next new game shuffles that deck, as after ゲーム開始.
        {
            BoxCloser closer;
            Pointer::ClickOn(f().ButtonGiveUp);
            QTRY_COMPARE(closer.Texts, QStringList({GiveUpMessage}));
        }
        f().Timer->SetEnabled(false);  // no attract tick draws meanwhile
        Model::TDeck next = deck;
        Model::TRandom random{RandomSeed()};
        Model::Shuffle(next, random);
        Pointer::ClickOn(f().ButtonNewGame);
        QVERIFY(f().Game.Play().Playing());
        QVERIFY(f().Game.Play().Position() == Model::Deal(next));
        QCOMPARE(RandomSeed(), random.Seed);
    }

    // The same table of spellings as lantern-solve reads, pasted into the
    // entry: each right one deals the first deal, each wrong one is named in
    // the terms it was typed in, and the entry comes back holding the text,
    // the wrong character selected, to be mended.
    void aCodeIsReadHoweverItIsSpelled_data() { AddCodeSpellingRows(); }
    void aCodeIsReadHoweverItIsSpelled()
    {
        QFETCH(int, row);
        const TCodeSpelling spelling = CodeSpellings()[std::size_t(row)];
        const QString text = QString::fromStdString(spelling.Text);
        BoxCloser closer;
        CodePaster paster(text);
        choose(QStringLiteral("コードで配る…"));
        QCOMPARE(paster.Opened, spelling.Fault == Model::TCodeFault::None ? 1 : 2);
        // The whole code is in view.
        QVERIFY2(paster.EntryWidth >= paster.CodeWidth, qPrintable(QStringLiteral("%1 wide for a code %2 wide")
                                                                      .arg(paster.EntryWidth)
                                                                      .arg(paster.CodeWidth)));
        if (spelling.Fault == Model::TCodeFault::None) {
            QVERIFY(closer.Texts.isEmpty());
            QVERIFY(f().Game.Play().Playing());
            QVERIFY(f().Game.Play().Position() == Model::Deal(Model::FirstDeck()));
            return;
        }
        QVERIFY(!f().Game.Play().Playing());
        QCOMPARE(closer.Texts.size(), 1);
        const QString said = closer.Texts[0];
        QCOMPARE(paster.Again, text);
        switch (spelling.Fault) {
        case Model::TCodeFault::Length:
            QVERIFY2(said.contains(QStringLiteral("入力されたのは%1文字").arg(spelling.Count)), qPrintable(said));
            QCOMPARE(paster.Selected, QString());
            QCOMPARE(paster.Cursor, text.size());
            break;
        case Model::TCodeFault::Check:
            QVERIFY2(said.contains(QStringLiteral("確かめの文字が合いません")), qPrintable(said));
            break;
        default: {
            const QString character = QString::fromStdString(spelling.Character);
            const QString shown = character.at(0).isPrint()
                                      ? QStringLiteral("「%1」").arg(character)
                                      : QStringLiteral("U+%1").arg(character.at(0).unicode(), 4, 16, QLatin1Char('0')).toUpper();
            QVERIFY2(said.startsWith(QStringLiteral("コードの%1文字目の%2は、").arg(spelling.Place).arg(shown)),
                     qPrintable(said));
            QCOMPARE(paster.Selected, character);
        }
        }
    }

    // The message for a character that is not in a code says which letters
    // the game reads as digits, and it does read them.
    void theMessageSaysWhichLettersAreRead()
    {
        std::string code = Model::DealCode(Model::FirstDeck());
        code[7] = '#';
        BoxCloser closer;
        QVERIFY(!f().Game.Deal(QString::fromStdString(code)));
        QCOMPARE(closer.Texts, QStringList({QStringLiteral("コードの8文字目の「#」は、コードに使えない文字です。\n"
                                                           "コードは数字と英字でできています。\n"
                                                           "I と L は 1 と、O は 0 と読みます。")}));
    }

    void aMalformedCodeIsNamedAndNothingIsDealt_data()
    {
        const std::string good = Model::DealCode(SomeDeck());
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("note");
        const QString length = QStringLiteral("コードの長さが違います。\n"
                                              "コードは、区切りの空白とハイフンを除いて47文字です。\n"
                                              "入力されたのは%1文字です。");
        auto row = [](const char* name, const std::string& code, const QString& note) {
            QTest::newRow(name) << QString::fromStdString(code) << note;
        };
        row("empty", "", length.arg(0));
        row("a character short", good.substr(0, good.size() - 1), length.arg(46));
        row("over 120 characters, cut by the box", std::string(130, '0'), length.arg(120));
        std::string sign = good;
        sign[7] = '#';
        row("a sign", sign,
            QStringLiteral("コードの8文字目の「#」は、コードに使えない文字です。\n"
                           "コードは数字と英字でできています。\n"
                           "I と L は 1 と、O は 0 と読みます。"));
        std::string typo = good;
        typo[8] = typo[8] == 'X' ? 'Y' : 'X';
        row("one digit mistyped", typo,
            QStringLiteral("コードの確かめの文字が合いません。\nどこかの文字が違っています。"));
        // The largest number the digits hold, past the last deck, with the
        // check character that fits it.
        const std::string past(46, 'Z');
        for (char check : std::string("0123456789ABCDEFGHJKMNPQRSTVWXYZ*~$=U")) {
            Model::TDeck deck;
            if (Model::ParseDealCode(past + check, deck) == Model::TCodeFault::NotADeck) {
                row("past the last deck", past + check, QStringLiteral("このコードに当たる配り方はありません。"));
                break;
            }
        }
    }
    void aMalformedCodeIsNamedAndNothingIsDealt()
    {
        QFETCH(QString, code);
        QFETCH(QString, note);
        const Model::TRecord before = RecordOfGames();
        const Model::TDeck deck = f().Game.Deck().Order();
        BoxCloser closer;
        dealFromCode(code);
        QTRY_COMPARE(closer.Texts, QStringList({note}));
        QVERIFY(!f().Game.Play().Playing());
        QVERIFY(f().Game.Deck().Order() == deck);
        QCOMPARE(RecordOfGames().Started, before.Started);
        QVERIFY(f().ButtonStart->isEnabled());
    }
};

QTEST_MAIN(TestDealCode)
#include "test_dealcode.moc"
