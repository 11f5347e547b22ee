// The main window: start-up, the layout of the table and the button bar, the
// keyboard, closing, resizing and the rules text. The program starts as the
// game does, with the game's own application object.
#include "support/TableSuite.h"

#include "platform/Application.h"

#include <QClipboard>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>

class TestMainWindow : public TableSuite {
    Q_OBJECT

    QWindow* window() { return f().windowHandle(); }
    TButton* button(const QString& name) { return f().findChild<TButton*>(name); }
    QWidget* widget(const QString& name) { return name == "FormMain" ? &f() : f().findChild<QWidget*>(name); }

    void startGame()
    {
        f().TimerTimer(nullptr);
        Pointer::ClickOn(f().ButtonStart);
        QVERIFY(f().ButtonGiveUp->Enabled());
    }
    void activate()
    {
        f().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f()));
    }

private slots:
    void initTestCase()
    {
        TableSuite::initTestCase();
        // Start-up registered the nearest faces for the layout's fonts.
        // (Qt keeps substitutes in lower case.)
        QCOMPARE(QFont::substitute(QStringLiteral("ＭＳ Ｐゴシック")), QStringLiteral("ipapgothic"));
        QCOMPARE(QFont::substitute(QStringLiteral("ＭＳ 明朝")), QStringLiteral("ipamincho"));
    }
    void init()
    {
        if (QByteArray(QTest::currentTestFunction()) != "startUpRunsTheLoopUntilClosed")
            TableSuite::init();
    }

    void startUpRunsTheLoopUntilClosed()
    {
        // The game's own start-up: the main window, then the card sheet, then the loop.
        Application->CreateForm(FormMain);
        Application->CreateForm(FormTrump);
        TFormMain* form = FormMain;
        // The window lives on until the program ends: its ticks must not
        // reach the tests after this one, however this one ends.
        // Nor may the zoom it opened at, which every window shares.
        auto stopTicks = qScopeGuard([form] {
            form->Timer->SetEnabled(false);
            form->SetZoom(100);
        });
        // Nothing has ticked yet: the timer waits for the loop.
        QVERIFY(!form->isVisible());
        QVERIFY(form->Timer->Enabled());
        QCOMPARE(form->Timer->Interval(), 1);
        QVERIFY(!form->Game.Deck().Ready());
        QVERIFY(!form->ImageTable->HasPicture());
        QCOMPARE(form->grab(QRect(450, 30, 1, 1)).toImage().pixel(0, 0) & 0xFFFFFF, clTeal);  // plain teal

        struct {
            bool seen = false, shown = false, centred = false, hidden = true, stillTicking = false;
            QStringList ids;
        } inLoop;
        QTimer watch;
        watch.callOnTimeout([&] {
            if (inLoop.seen || !form->Game.Deck().Ready())
                return;
            inLoop.seen = true;
            inLoop.shown = form->isVisible();
            QScreen* screen = form->screen();
            // The whole window, frame included, is centred. (The test screen,
            // 800 x 600, is smaller than the window at 100 %: it opens fitted,
            // as large as the screen allows.)
            const QPoint off = form->frameGeometry().center() - screen->availableGeometry().center();
            const int leftFrame = form->geometry().left() - form->frameGeometry().left();
            inLoop.centred = off.y() == 0 && off.x() >= 0 && off.x() <= leftFrame;
            for (TCard* c : form->Game.Deck().Cards)
                inLoop.hidden = inLoop.hidden && !c->Visible();
            for (int n = 0; n < CardCount; ++n)
                inLoop.ids << CardName(n);
            inLoop.stillTicking = form->Timer->Enabled();
            Pointer::ClickOn(form->ButtonClose);
        });
        watch.start(5);
        QTimer giveUp;  // ends a loop that would not end
        giveUp.setSingleShot(true);
        giveUp.callOnTimeout([] { QCoreApplication::exit(2); });
        giveUp.start(60000);

        const int result = Application->Run();
        watch.stop();
        giveUp.stop();
        QCOMPARE(result, 0);
        QVERIFY(inLoop.seen);
        QVERIFY(inLoop.shown);
        QVERIFY(inLoop.centred);
        QCOMPARE(form->Zoom(), int(TForm::ZoomToFit));
        QVERIFY(inLoop.hidden);
        QVERIFY(inLoop.stillTicking);
        QCOMPARE(inLoop.ids, FirstShuffledDeck());
        QVERIFY(!form->isVisible());
    }

    void startUpState()
    {
        fixture.reset();
        fixture = std::make_unique<MainWindowFixture>(false);  // the timer runs as at start-up
        QCOMPARE(f().Caption(), WindowCaption);
        QCOMPARE(f().size(), QSize(944, 682));
        QCOMPARE(f().Timer->Interval(), 1);
        QVERIFY(f().Timer->Enabled());
        QVERIFY(!f().MemoRule->Visible());
        QCOMPARE(f().ImageTable->geometry(), QRect(0, 0, 944, 641));
        QCOMPARE(f().PanelMain->geometry(), QRect(0, 641, 944, 41));
        QCOMPARE(f().PanelClose->parentWidget(), f().PanelMain);
        QCOMPARE(f().PanelClose->geometry(), QRect(837, 1, 106, 39));
        QCOMPARE(f().MemoRule->geometry(), QRect(192, 52, 663, 465));
        // The running timer builds the deck on its own.
        QTRY_VERIFY(f().Game.Deck().Ready());
        QCOMPARE(f().ImageTable->Picture().size(), QSize(944, 641));
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("place");
        QTest::newRow("start") << "ButtonStart" << StartCaption << true << "PanelMain" << QRect(18, 9, 100, 25);
        QTest::newRow("new game") << "ButtonNewGame" << NewGameCaption << true << "PanelMain" << QRect(146, 9, 100, 25);
        QTest::newRow("give up") << "ButtonGiveUp" << GiveUpCaption << false << "PanelMain" << QRect(273, 9, 100, 25);
        QTest::newRow("auto") << "ButtonAuto" << AutoCaptionAtStart << false << "PanelMain" << QRect(399, 9, 100, 25);
        QTest::newRow("rules") << "ButtonRule" << RuleCaption << true << "PanelMain" << QRect(690, 9, 100, 25);
        QTest::newRow("close") << "ButtonClose" << CloseCaption << true << "PanelClose" << QRect(20, 9, 75, 25);
    }
    void buttons()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        QFETCH(QString, parent);
        QFETCH(QRect, place);
        TButton* b = button(name);
        QVERIFY(b);
        QCOMPARE(b->Caption(), caption);
        QCOMPARE(b->Enabled(), enabled);
        QVERIFY(b->isVisible());
        QCOMPARE(b->parentWidget()->objectName(), parent);
        QCOMPARE(b->geometry(), place);
    }

    void fonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("layoutFamily");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::newRow("window") << "FormMain" << "ＭＳ Ｐゴシック" << "IPAPGothic" << 12;
        QTest::newRow("a button") << "ButtonGiveUp" << "ＭＳ Ｐゴシック" << "IPAPGothic" << 12;
        QTest::newRow("the close button") << "ButtonClose" << "ＭＳ Ｐゴシック" << "IPAPGothic" << 12;
        QTest::newRow("rules") << "MemoRule" << "ＭＳ 明朝" << "IPAMincho" << 16;
    }
    void fonts()
    {
        QFETCH(QString, name);
        QFETCH(QString, layoutFamily);
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QWidget* w = widget(name);
        QVERIFY(w);
        QCOMPARE(w->font().family(), layoutFamily);
        QFontInfo info(w->font());
        QCOMPARE(info.family(), family);
        QCOMPARE(info.pixelSize(), pixels);
    }

    // The window's fonts take no fallback faces (fontconfig then works out no
    // fallback lists at start-up), so every character the window shows must
    // be in its own faces: one missing would show as an empty box. Message
    // boxes keep the desktop's font and its fallbacks.
    void everyCharacterShownIsInTheWindowsOwnFaces()
    {
        QList<QPair<QWidget*, QString>> texts;
        for (TButton* b : f().findChildren<TButton*>())
            texts.append({b, b->text().remove(QLatin1Char('&'))});
        texts.append({f().MemoRule, f().MemoRule->toPlainText()});
        QCOMPARE(texts.size(), 7);
        for (const auto& [w, text] : texts) {
            QVERIFY2(w->font().styleStrategy() & QFont::NoFontMerging, qPrintable(w->objectName()));
            QVERIFY(text.size() > 2);
            const QFontMetrics metrics(w->font());
            for (char32_t c : text.toUcs4())
                if (c >= 0x20)
                    QVERIFY2(metrics.inFontUcs4(c), qPrintable(QString("%1: U+%2 %3")
                                                                   .arg(w->objectName())
                                                                   .arg(uint(c), 4, 16, QLatin1Char('0'))
                                                                   .arg(QString::fromUcs4(&c, 1))));
        }
        QMessageBox box(&f());
        QVERIFY(!(box.font().styleStrategy() & QFont::NoFontMerging));
    }

    void tabCycle_data()
    {
        QTest::addColumn<bool>("inGame");
        QTest::addColumn<bool>("rules");
        QTest::addColumn<QStringList>("cycle");
        QTest::newRow("between games") << false << false << QStringList{"ButtonStart", "ButtonNewGame", "ButtonRule"};
        QTest::newRow("between games, rules shown")
            << false << true << QStringList{"MemoRule", "ButtonStart", "ButtonNewGame", "ButtonRule"};
        QTest::newRow("in play") << true << false << QStringList{"ButtonGiveUp", "ButtonAuto", "ButtonRule"};
        QTest::newRow("in play, rules shown")
            << true << true << QStringList{"MemoRule", "ButtonGiveUp", "ButtonAuto", "ButtonRule"};
    }
    void tabCycle()
    {
        QFETCH(bool, inGame);
        QFETCH(bool, rules);
        QFETCH(QStringList, cycle);
        if (inGame)
            startGame();
        if (rules)
            Pointer::ClickOn(f().ButtonRule);
        activate();
        const QString text = f().MemoRule->toPlainText();
        f().ButtonRule->setFocus(Qt::OtherFocusReason);
        // Twice round forwards, then once backwards.
        QStringList forwards, backwards;
        for (int i = 0; i < 2 * cycle.size(); ++i) {
            QTest::keyClick(window(), Qt::Key_Tab);
            forwards << f().focusWidget()->objectName();
        }
        for (int i = 0; i < cycle.size(); ++i) {
            QTest::keyClick(window(), Qt::Key_Backtab, Qt::ShiftModifier);
            backwards << f().focusWidget()->objectName();
        }
        QCOMPARE(forwards, cycle + cycle);
        QStringList reversed = cycle;
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(backwards, reversed.mid(1) + reversed.mid(0, 1));
        QCOMPARE(f().MemoRule->toPlainText(), text);  // Tab leaves the rules text as it is
        QCOMPARE(f().MemoRule->Visible(), rules);
    }

    void accessKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inGame");
        QTest::addColumn<bool>("clicks");
        QTest::addColumn<bool>("inGameAfter");
        QTest::addColumn<bool>("rulesAfter");
        QTest::newRow("Alt+S starts") << int(Qt::Key_S) << "ButtonStart" << false << true << true << false;
        QTest::newRow("Alt+N starts") << int(Qt::Key_N) << "ButtonNewGame" << false << true << true << false;
        QTest::newRow("Alt+G gives up") << int(Qt::Key_G) << "ButtonGiveUp" << true << true << false << false;
        QTest::newRow("Alt+R shows the rules") << int(Qt::Key_R) << "ButtonRule" << true << true << true << true;
        QTest::newRow("Alt+S during a game") << int(Qt::Key_S) << "ButtonStart" << true << false << true << false;
        QTest::newRow("Alt+N during a game") << int(Qt::Key_N) << "ButtonNewGame" << true << false << true << false;
        QTest::newRow("Alt+G between games") << int(Qt::Key_G) << "ButtonGiveUp" << false << false << false << false;
    }
    void accessKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, name);
        QFETCH(bool, inGame);
        QFETCH(bool, clicks);
        QFETCH(bool, inGameAfter);
        QFETCH(bool, rulesAfter);
        if (inGame)
            startGame();
        else
            f().TimerTimer(nullptr);
        activate();
        BoxCloser closer;
        const QStringList table = TableState();
        const std::uint32_t seed = RandomSeed();
        QSignalSpy spy(button(name), &QAbstractButton::clicked);
        QTest::keyClick(window(), Qt::Key(key), Qt::AltModifier);
        if (clicks) {
            QTRY_COMPARE(spy.count(), 1);
        } else {
            // An access key clicks at once or not at all: the button is not even held down.
            QVERIFY(!button(name)->isDown());
            QCoreApplication::processEvents();
            QCOMPARE(spy.count(), 0);
            QCOMPARE(TableState(), table);
            QCOMPARE(RandomSeed(), seed);
        }
        QCOMPARE(f().ButtonGiveUp->Enabled(), inGameAfter);
        QCOMPARE(f().MemoRule->Visible(), rulesAfter);
        QCOMPARE(closer.Texts.size(), int(inGame && !inGameAfter));
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("inGame");
        for (bool inGame : {false, true}) {
            const char* when = inGame ? ", during a game" : ", between games";
            QTest::addRow("Alt+X%s", when) << "key" << inGame;
            QTest::addRow("終了 clicked%s", when) << "button" << inGame;
            QTest::addRow("window closed%s", when) << "window" << inGame;
        }
    }
    void closing()
    {
        QFETCH(QString, how);
        QFETCH(bool, inGame);
        if (inGame)
            startGame();
        activate();
        BoxCloser closer;
        if (how == "key")
            QTest::keyClick(window(), Qt::Key_X, Qt::AltModifier);
        else if (how == "button")
            Pointer::ClickOn(f().ButtonClose);
        else
            window()->close();
        QTRY_VERIFY(!f().isVisible());
        QCOMPARE(closer.Texts, QStringList());  // no question, no message
    }

    void resizing_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addRow("wider and taller") << QSize(1200, 800);
        QTest::addRow("taller") << QSize(944, 900);
        QTest::addRow("wider") << QSize(1300, 682);
    }
    void resizing()
    {
        QFETCH(QSize, size);
        f().TimerTimer(nullptr);
        f().Game.DrawTable();  // the empty table, without the stamp
        const int w = size.width(), h = size.height();
        f().resize(size);
        QTRY_COMPARE(f().size(), size);
        QCOMPARE(f().PanelMain->geometry(), QRect(0, h - 41, w, 41));
        QCOMPARE(f().PanelClose->geometry(), QRect(w - 107, 1, 106, 39));
        QCOMPARE(f().ButtonClose->geometry(), QRect(20, 9, 75, 25));
        QCOMPARE(f().ButtonStart->geometry(), QRect(18, 9, 100, 25));
        QCOMPARE(f().ButtonRule->geometry(), QRect(690, 9, 100, 25));
        QCOMPARE(f().ImageTable->geometry(), QRect(0, 0, w, h - 41));
        QCOMPARE(f().GraphicLayer()->geometry(), QRect(0, 0, w, h));
        QCOMPARE(f().MemoRule->geometry(), QRect(192, 52, 663, 465));
        QCOMPARE(f().ImageTable->Picture().size(), QSize(944, 641));
        // The picture shows from the corner, the form's teal beyond it.
        QCOMPARE(ScreenPixel(450, 30), clBlack);
        QCOMPARE(ScreenPixel(500, 400), clTeal);
        if (w > 944)
            QCOMPARE(ScreenPixel(w - 2, 100), clTeal);
        if (h - 41 > 641)
            QCOMPARE(ScreenPixel(100, h - 43), clTeal);
        QVERIFY(ScreenPixel(w - 3, h - 20) != clTeal);  // the bar reaches the right edge
    }

    // Smaller than its design size, the window would hide buttons beneath
    // each other and cards beneath the bar: neither the window manager nor
    // the program can make it so.
    void cannotShrinkBelowTheDesignSize_data()
    {
        QTest::addColumn<QSize>("asked");
        QTest::addRow("one pixel narrower") << QSize(943, 682);
        QTest::addRow("one pixel lower") << QSize(944, 681);
        QTest::addRow("narrow and tall") << QSize(500, 900);
        QTest::addRow("small") << QSize(300, 200);
        QTest::addRow("nothing") << QSize(0, 0);
    }
    void cannotShrinkBelowTheDesignSize()
    {
        QFETCH(QSize, asked);
        const QSize design(944, 682);
        QCOMPARE(f().minimumSize(), design);
        QCOMPARE(window()->minimumSize(), design);  // what the window manager is told
        startGame();
        f().resize(asked);
        QCoreApplication::processEvents();
        const QSize size = asked.expandedTo(design);
        QCOMPARE(f().size(), size);
        QCOMPARE(f().PanelMain->geometry(), QRect(0, size.height() - 41, size.width(), 41));
        QCOMPARE(f().PanelClose->geometry(), QRect(size.width() - 107, 1, 106, 39));
        QCOMPARE(f().ImageTable->size(), QSize(size.width(), size.height() - 41));
    }

    // Where the compositor decides the size (Wayland), the window takes what
    // it is given: the bar stays at the bottom, whole, with 終了 at its right
    // end and ルール moved just clear of it; at the design width again every
    // button is back in its place.
    void aForcedSmallerWindowKeepsTheBarWhole_data()
    {
        QTest::addColumn<QSize>("forced");
        QTest::addColumn<int>("ruleLeft");
        QTest::addRow("just wide enough for the rules button") << QSize(897, 682) << 690;
        QTest::addRow("half a screen") << QSize(640, 500) << 433;
        QTest::addRow("small") << QSize(600, 400) << 393;
    }
    void aForcedSmallerWindowKeepsTheBarWhole()
    {
        QFETCH(QSize, forced);
        QFETCH(int, ruleLeft);
        startGame();
        f().setMinimumSize(0, 0);  // as start-up leaves it where the platform places windows
        f().resize(forced);
        QTRY_COMPARE(f().size(), forced);
        const int w = forced.width(), h = forced.height();
        QCOMPARE(f().PanelMain->geometry(), QRect(0, h - 41, w, 41));
        QCOMPARE(f().PanelClose->geometry(), QRect(w - 107, 1, 106, 39));
        QCOMPARE(f().ButtonRule->geometry(), QRect(ruleLeft, 9, 100, 25));
        QCOMPARE(f().ButtonStart->geometry(), QRect(18, 9, 100, 25));
        Pointer::ClickOn(f().ButtonRule);
        QVERIFY(f().MemoRule->Visible());

        f().resize(944, 682);
        QTRY_COMPARE(f().size(), QSize(944, 682));
        QCOMPARE(f().ButtonRule->geometry(), QRect(690, 9, 100, 25));
        QCOMPARE(f().PanelClose->geometry(), QRect(837, 1, 106, 39));
    }

    void rulesText()
    {
        TMemo* m = f().MemoRule;
        QCOMPARE(m->LineCount(), 58);
        auto line = [&](int number) { return m->Line(number - 1); };  // numbered from 1
        QCOMPARE(line(1), QString());
        QCOMPARE(line(2), QStringLiteral("トランプソリテア　ランタン  （成功率９０％以上）"));
        QCOMPARE(line(4), QStringLiteral("　　　配置"));
        QCOMPARE(line(19), QStringLiteral("      目的"));
        QCOMPARE(line(23), QStringLiteral("　　　移動"));
        QCOMPARE(line(42), QStringLiteral("　　　操作方法"));
        QCOMPARE(line(48), QStringLiteral("　　　自動ゴールイン"));
        QCOMPARE(line(55).trimmed(), QStringLiteral("［　閉じる　］"));
        int blank = 0;
        for (int i = 1; i <= 58; ++i)
            blank += line(i).trimmed().isEmpty();
        QCOMPARE(blank, 19);
        for (const char* term : {"山札", "手札", "捨て札", "ゴール", "ゲーム開始", "新しいゲーム", "手動→自動"})
            QVERIFY2(m->toPlainText().contains(QString::fromUtf8(term)), term);

        // The close label stands far right: in the right half of the shown text.
        m->Show();
        QTextCursor at(m->document()->findBlockByNumber(54));
        at.movePosition(QTextCursor::NextWord);
        QVERIFY(m->cursorRect(at).left() > m->viewport()->width() / 2);

        QCOMPARE(m->palette().color(QPalette::Base), QColor(clSilver | 0xFF000000));
        QCOMPARE(m->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(m->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(m->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QVERIFY(m->isReadOnly());
        QCOMPARE(m->textInteractionFlags(), Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }

    // The player can read, select and copy the rules, never change them:
    // not by typing, deleting, cutting, pasting or undoing.
    void rulesTextCannotBeChanged()
    {
        TMemo* m = f().MemoRule;
        const QString text = m->toPlainText();
        startGame();
        Pointer::ClickOn(f().ButtonRule);
        activate();
        QCOMPARE(f().focusWidget(), m);  // shown from the table, the rules take the keyboard
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        struct Key {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
        };
        const Key keys[] = {{Qt::Key_A, Qt::NoModifier},         {Qt::Key_Space, Qt::NoModifier},
                            {Qt::Key_Return, Qt::NoModifier},    {Qt::Key_A, Qt::ControlModifier},
                            {Qt::Key_Delete, Qt::NoModifier},    {Qt::Key_Backspace, Qt::NoModifier},
                            {Qt::Key_V, Qt::ControlModifier},    {Qt::Key_Insert, Qt::ShiftModifier},
                            {Qt::Key_X, Qt::ControlModifier},    {Qt::Key_Z, Qt::ControlModifier},
                            {Qt::Key_K, Qt::ControlModifier},    {Qt::Key_Delete, Qt::ShiftModifier}};
        for (const Key& k : keys) {
            QTest::keyClick(window(), k.key, k.mods);
            QCOMPARE(m->toPlainText(), text);
            QCOMPARE(f().focusWidget(), m);
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pasted"));  // nothing was cut
        QVERIFY(m->Visible());
        QVERIFY(f().ButtonGiveUp->Enabled());

        // Selecting all and copying still work.
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);

        // The keys that move through the text scroll it.
        QScrollBar* bar = m->verticalScrollBar();
        bar->setValue(0);
        QTest::keyClick(window(), Qt::Key_End, Qt::ControlModifier);
        QVERIFY(bar->value() > 0);
        QCOMPARE(m->toPlainText(), text);
    }

    void ruleButtonToggles_data()
    {
        QTest::addColumn<bool>("inGame");
        QTest::newRow("between games") << false;
        QTest::newRow("during a game") << true;
    }
    void ruleButtonToggles()
    {
        QFETCH(bool, inGame);
        if (inGame)
            startGame();
        Pointer::ClickOn(f().ButtonRule);
        QVERIFY(f().MemoRule->isVisible());
        QCOMPARE(f().ButtonGiveUp->Enabled(), inGame);  // the game goes on
        Pointer::ClickOn(f().ButtonRule);
        QVERIFY(!f().MemoRule->isVisible());
    }

    void clicksOnTheRules_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("staysShown");
        QTest::newRow("in the text") << "text" << int(Qt::LeftButton) << false;
        QTest::newRow("on the close label") << "label" << int(Qt::LeftButton) << false;
        QTest::newRow("on the scroll bar") << "scroll bar" << int(Qt::LeftButton) << true;
        QTest::newRow("middle button in the text") << "text" << int(Qt::MiddleButton) << true;
        QTest::newRow("right button in the text") << "text" << int(Qt::RightButton) << true;
        QTest::newRow("a drag that selects text") << "drag" << int(Qt::LeftButton) << true;
    }
    void clicksOnTheRules()
    {
        QFETCH(QString, where);
        QFETCH(int, button);
        QFETCH(bool, staysShown);
        TMemo* m = f().MemoRule;
        const QString text = m->toPlainText();
        Pointer::ClickOn(f().ButtonRule);
        QVERIFY(m->isVisible());
        QScrollBar* bar = m->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        // A selection that a middle click would paste on X11.
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"), QClipboard::Selection);
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        QPoint at;
        if (where == "drag") {
            const QPoint from = m->viewport()->mapTo(&f(), QPoint(60, 40));
            Pointer::Press(from);
            Pointer::Move(from + QPoint(120, 0));
            Pointer::Move(from + QPoint(240, 40));
            Pointer::Release(from + QPoint(240, 40));
            QVERIFY(m->isVisible());
            QVERIFY(!m->textCursor().selectedText().isEmpty());
            activate();
            QTest::keyClick(window(), Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), m->textCursor().selection().toPlainText());
            return;
        }
        if (where == "text") {
            at = m->viewport()->mapTo(&f(), QPoint(100, 60));
        } else if (where == "label") {
            bar->setValue(bar->maximum());
            QTextCursor c(m->document()->findBlockByNumber(54));
            c.movePosition(QTextCursor::NextWord);
            at = m->viewport()->mapTo(&f(), m->cursorRect(c).center() + QPoint(20, 0));
        } else {
            // Below the slider: the track pages down.
            at = bar->mapTo(&f(), QPoint(bar->width() / 2, bar->height() - 3 * bar->width()));
        }
        Pointer::Click(at, Qt::MouseButton(button));
        if (QWidget* menu = QApplication::activePopupWidget())  // the right button's menu of copying
            menu->close();
        QCOMPARE(m->isVisible(), staysShown);
        QCOMPARE(m->toPlainText(), text);
        if (where == "scroll bar")
            QVERIFY(bar->value() > 0);
    }

    // The wheel scrolls the rules and leaves them shown.
    void wheelScrollsTheRules()
    {
        TMemo* m = f().MemoRule;
        Pointer::ClickOn(f().ButtonRule);
        QScrollBar* bar = m->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        const QPoint at = m->viewport()->rect().center();
        QWheelEvent wheel(at, m->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(m->viewport(), &wheel);
        QVERIFY(bar->value() > 0);
        QVERIFY(m->isVisible());
    }

    void rulesCoverTheCards()
    {
        startGame();
        Pointer::ClickOn(f().ButtonRule);
        // Card 2 tops tableau pile 7, wholly beneath the shown rules.
        const QPoint onCard = Pointer::On(2);
        QVERIFY(f().MemoRule->geometry().contains(QRect(f().Game.Deck().Cards[2]->pos(), QSize(CardWidth, CardHeight))));
        const QStringList table = TableState();
        Pointer::Press(onCard);
        QVERIFY(!f().Game.Drag().Dragging);  // the press went to the rules, not to the card
        Pointer::Release(onCard);
        QCOMPARE(TableState(), table);
        QVERIFY(!f().MemoRule->isVisible());  // and was a click in the text

        // Play goes on beside the rules: the hand's card lies partly outside them.
        Pointer::ClickOn(f().ButtonRule);
        Pointer::Click(QPoint(160, 60));
        QCOMPARE(int(f().Game.Piles()[DiscardPile].Count), 1);
        QVERIFY(f().MemoRule->isVisible());
        // The card turned onto the discard pile lies beneath the rules.
        QCOMPARE(ScreenPixel(300, 62), clSilver);
        Pointer::ClickOn(f().ButtonRule);
        QVERIFY(ScreenPixel(300, 62) != clSilver);
    }
};

int main(int argc, char** argv)
{
    // The game's application object, initialised as at start-up.
    TApplication app(argc, argv);
    Application->Initialize();
    TestMainWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_mainwindow.moc"
