// A deal's code in the window: shown and copied from the table's menu during
// a game, typed in between games to deal that deck, a malformed one refused.
#include "support/ModelSupport.h"
#include "support/TestSupport.h"

#include "model/DealCode.h"
#include "model/Deck.h"

#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>

namespace {

// Types the text into the code's input box when it opens and takes it with
// Return, as a player pasting a code would; the box cuts what is too long.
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

// A deck other than the first deal's.
Model::TDeck SomeDeck()
{
    Model::TDeck deck = Model::FirstDeck();
    Model::TRandom random{20};
    Model::Shuffle(deck, random);
    return deck;
}

}  // namespace

class TestDealCode : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> fixture;
    TFormMain& f() { return fixture->Form(); }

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
    void initTestCase() { TGame::FlightStepFloor = std::chrono::microseconds{0}; }

    void init()
    {
        fixture = std::make_unique<MainWindowFixture>();
        fixture->BuildDeck(true);  // the first deal after start-up
        f().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f()));
    }
    void cleanup() { fixture.reset(); }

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
        QVERIFY(f().Game.Playing);
        QVERIFY(f().Game.Position == Model::Deal(deck));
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
        Model::TRandom random{RandomSeed};
        Model::Shuffle(next, random);
        Pointer::ClickOn(f().ButtonNewGame);
        QVERIFY(f().Game.Playing);
        QVERIFY(f().Game.Position == Model::Deal(next));
        QCOMPARE(RandomSeed, random.Seed);
    }

    void aMalformedCodeIsNamedAndNothingIsDealt_data()
    {
        const std::string good = Model::DealCode(SomeDeck());
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("note");
        const QString length = QStringLiteral("コードの長さが違います。\nコードは、ハイフンと空白を除いて47文字です。");
        auto row = [](const char* name, const std::string& code, const QString& note) {
            QTest::newRow(name) << QString::fromStdString(code) << note;
        };
        row("empty", "", length);
        row("a character short", good.substr(0, good.size() - 1), length);
        row("over 60 characters, cut by the box", good + std::string(10, '0'), length);
        std::string sign = good;
        sign[7] = '#';
        row("a sign", sign,
            QStringLiteral("コードに使えない文字があります。\n使えるのは数字と、I・L・O・U を除く英字です。"));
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
        const Model::TDeck deck = f().Game.Deck();
        BoxCloser closer;
        dealFromCode(code);
        QTRY_COMPARE(closer.Texts, QStringList({note}));
        QVERIFY(!f().Game.Playing);
        QVERIFY(f().Game.Deck() == deck);
        QCOMPARE(RecordOfGames().Started, before.Started);
        QVERIFY(f().ButtonStart->isEnabled());
    }
};

QTEST_MAIN(TestDealCode)
#include "test_dealcode.moc"
