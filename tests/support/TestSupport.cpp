/*
 * Drives the real main window for the tests and reads back what it shows. What touches the table
 * goes through the global FormMain, which MainWindowFixture makes and deletes. Input takes two
 * ways: Pointer and KeyClick send events at once, while Queued leaves them for the game to meet
 * whenever it next handles events, even in mid-flight. Boxes and menus hold up the code that
 * opened them, so timers answer those, and event filters record flights and input without changing
 * them.
 */
#include "support/TestSupport.h"
#include "support/ModelSupport.h"

#include "table/GameFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

// The game counts every game it deals in the player's record, in the
// configuration folder. No test may count in the real one: every test
// program, and every game it starts as a process, has a scratch folder of
// its own, made before anything asks where the folder is.
struct ScratchConfigFolder {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/lantern-test-config-XXXXXX")};
    ScratchConfigFolder()
    {
        if (!folder.isValid())
            qFatal("no scratch configuration folder: %s", qPrintable(folder.errorString()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    }
};
// At namespace scope, so that the variable is set before main starts. Processes started later
// inherit it, and the folder is removed with its contents at a normal exit.
const ScratchConfigFolder scratchConfigFolder;

}  // namespace

QString ScratchConfigHome()
{
    return scratchConfigFolder.folder.path();
}

QStringList AsNobody(const QStringList& arguments)
{
    const QStringList nobody{"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    QString program = QCoreApplication::applicationFilePath();
    // The exit code of test -x run as that user: 0 means the program can be run where it lies.
    // Anything else, a setpriv that does not start included, leads to the copy.
    if (QProcess::execute(nobody.first(), nobody.mid(1) + QStringList{"test", "-x", program})) {
        const QString there = ScratchConfigHome() + QStringLiteral("/") + QFileInfo(program).fileName();
        // A copy from an earlier call is used again. The empty list tells the caller that none
        // could be made.
        if (!QFile::exists(there) && !QFile::copy(program, there))
            return {};
        program = there;
    }
    return nobody + QStringList{program} + arguments;
}

bool InJapanese(QString told)
{
    // Paths hold Latin letters by nature, so they go first, each from its slash up to white space
    // or a full-width bracket: "（/tmp/record）" leaves "（）". After that a single Latin letter still
    // passes, but two in a row do not.
    told.remove(QRegularExpression(QStringLiteral("/[^\\s（）]*")));
    return !told.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}")));
}

void EnsureFormTrump()
{
    // Made once and not deleted here: every later fixture shares it, and showsCell reads the card
    // pictures from it.
    if (!FormTrump)
        FormTrump = new TFormTrump();
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
}

MainWindowFixture::MainWindowFixture(bool stopTimer)
{
    EnsureFormTrump();
    FormMain = new TFormMain();
    // Held before the waits below, which run the event loop: a tick in there would build and
    // shuffle the deck before the test asked for it.
    if (stopTimer)
        FormMain->Timer->SetEnabled(false);
    FormMain->move(0, 0);
    FormMain->show();
    if (!QTest::qWaitForWindowExposed(FormMain))
        qFatal("main window not exposed");
    // A compositor activates a new window a moment after showing it, with a
    // configure of its own; Qt's Wayland client hands every queued input
    // event on when it applies one. Waiting for the activation here keeps it
    // out of the test's first flights.
    if (!QTest::qWaitForWindowActive(FormMain))
        qFatal("main window not activated");
}

MainWindowFixture::~MainWindowFixture()
{
    delete FormMain;
    // FlightRecorder and InputLog may outlive the window and look at this pointer to learn that it
    // is gone.
    FormMain = nullptr;
}

void MainWindowFixture::BuildDeck(bool shuffle)
{
    TFormMain& f = *FormMain;
    // The bound handlers hold a plain pointer to the form, which is good for as long as the form
    // that owns this Game lives.
    f.Game.BuildDeck(std::bind_front(&TFormMain::CardMouseDown, &f), std::bind_front(&TFormMain::CardMouseUp, &f),
                     std::bind_front(&TFormMain::CardMouseMove, &f), shuffle);
}

// A modal box keeps its caller waiting, so the test cannot answer it in line. The timer goes on
// firing in the box's own event loop and finds it there.
BoxCloser::BoxCloser()
{
    connect(&timer, &QTimer::timeout, this, &BoxCloser::poll);
    timer.start(10);
}

BoxCloser::~BoxCloser() = default;

void BoxCloser::poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box)
        return;
    Texts << box->text();
    Titles << box->windowTitle();
    // Called while the box is still open, so that a test can look at its buttons or act on it
    // before it is answered.
    if (OnBox)
        OnBox(box);
    // Each box uses up one choice, whether it has such a button or not. Without a match it falls
    // through to OK or reject, so that the test goes on instead of hanging in the box.
    if (!Choices.isEmpty()) {
        const QString choice = Choices.takeFirst();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == choice) {
                b->click();
                return;
            }
        qWarning("no button %s in the box", qPrintable(choice));
    }
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

namespace Pointer {

// Events go to the native window and not to a widget, so that Qt itself finds the control under
// the point, as it does for a real pointer.
static QWindow* window()
{
    return FormMain->windowHandle();
}

void Press(QPoint p, Qt::MouseButton b)
{
    QTest::mousePress(window(), b, Qt::NoModifier, p);
}

void Release(QPoint p, Qt::MouseButton b)
{
    QTest::mouseRelease(window(), b, Qt::NoModifier, p);
}

void Move(QPoint p)
{
    QTest::mouseMove(window(), p);
}

void DoubleClick(QPoint p)
{
    QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier, p);
}

void Click(QPoint p, Qt::MouseButton b)
{
    Press(p, b);
    Release(p, b);
}

void Drag(QPoint from, QPoint to)
{
    Press(from);
    Move(to);
    Release(to);
}

QPoint On(int cardNumber)
{
    const TCard* c = FormMain->Game.Deck().Cards[cardNumber];
    // Close under the top edge, the part that still shows when the next card of a run overlaps
    // this one.
    return QPoint(c->Left() + CardWidth / 2, c->Top() + 7);
}

QPoint DropAt(QPoint place)
{
    // The point On would give for a card lying one RunStep above the place, which is the card a
    // dropped run comes to lie on.
    return place + QPoint(CardWidth / 2, 7 - RunStep);
}

}  // namespace Pointer

QRgb ScreenPixel(int x, int y)
{
    // The form is painted afresh into a picture, so other windows on the screen do not matter. The
    // mask drops the alpha byte, and the result compares with a plain 0xRRGGBB value.
    return FormMain->grab(QRect(x, y, 1, 1)).toImage().pixel(0, 0) & 0xFFFFFF;
}

QString CardName(int cardNumber)
{
    return QString::fromStdString(Model::CardName(FormMain->Game.Deck().Order()[cardNumber]));
}

Model::TIdentity IdentityOf(const TCard* card)
{
    return FormMain->Game.Deck().Order()[card->Tag()];
}

int CardNumberOf(const QString& name)
{
    // A shuffle changes which number has which identity, so the name is searched for on each call.
    // ModelCard, by contrast, gives the number in a new deck.
    for (int n = 0; n < CardCount; ++n)
        if (CardName(n) == name)
            return n;
    qFatal("no card %s", qPrintable(name));
}

void GiveIdentities(const QStringList& names, int first)
{
    // Card numbers below the one being given keep what they were given.
    for (int i = 0; i < names.size(); ++i) {
        // Looked up for each name in turn, since an earlier swap may have moved it. Say first is
        // 10, the names are SA and S2, number 10 holds S2 and 30 holds SA: the first swap sends S2
        // to 30, where the second finds it and brings it to 11. The names must differ, or a later
        // swap takes away what an earlier one gave.
        int holder = CardNumberOf(names[i]);
        if (holder != first + i)
            FormMain->Game.Deck().Swap(first + i, holder);
    }
}

void Arrange(const QString& position)
{
    TGame& game = FormMain->Game;
    game.DrawTable();
    Model::TPosition arranged;
    // The deck keeps its identities, and the names are resolved to whichever numbers hold them
    // now. Cards not named end up in no pile, and Place hides them.
    arranged.Cards = game.Deck().Order();
    ForEachWrittenCard(position, [&](int pile, const QString& name, bool down) {
        int n = CardNumberOf(name);
        arranged.Piles[pile].Push(n);
        arranged.FaceUp[n] = !down;
    });
    game.Arrange(arranged);
    game.Place();
}

const Model::TPosition& Position()
{
    return FormMain->Game.Play().Position();
}

void CountGoalsAs(const QList<int>& counts)
{
    Model::TPosition counted = Position();
    // Only Count is written. Items keeps what it held, so a count raised here stands for cards the
    // pile does not list.
    for (int g = 0; g < counts.size(); ++g)
        counted.Piles[FirstGoalPile + g].Count = counts[g];
    FormMain->Game.Arrange(counted);
}

void SetAutoModeAs(bool on)
{
    Model::TPlay play = FormMain->Game.Play();
    play.SetAutoMode(on);
    FormMain->Game.Arrange(play);
}

QString GoalUpTo(int suit, int rank)
{
    QStringList names;
    for (int r = 1; r <= rank; ++r)
        names << QString::fromStdString(Model::CardName({std::uint8_t(suit), std::uint8_t(r)}));
    // The suit is the pile number as well. Rank 0 gives a pile without cards, which
    // ForEachWrittenCard reads as nothing to place.
    return QStringLiteral("%1: %2").arg(suit).arg(names.join(QLatin1Char(' ')));
}

QString CurrentPosition()
{
    QStringList piles;
    const std::array<TPile, PileCount> shown = FormMain->Game.Piles();
    for (int p = 0; p < PileCount; ++p) {
        QStringList cards;
        for (int s = 1; s <= shown[p].Count; ++s) {
            int n = shown[p].Items[s];
            // The sign comes from the picture on the control, not from the model's FaceUp as in
            // PositionText, so a card that shows the wrong side is seen in the text.
            cards << (ShowsBack(n) ? QStringLiteral("#") : QString()) + CardName(n);
        }
        if (!cards.isEmpty())
            piles << QStringLiteral("%1: %2").arg(p).arg(cards.join(QLatin1Char(' ')));
    }
    return piles.join(QStringLiteral("; "));
}

QPoint NextPlace(int pile)
{
    // One slot past the top card: with three cards in the pile this is the place of slot 4, and
    // with none that of slot 1.
    const TPlace p = CardPlace(pile, FormMain->Game.Piles()[pile].Count + 1);
    return QPoint(p.X, p.Y);
}

static bool showsCell(int cardNumber, int left, int top)
{
    QImage cell = FormTrump->ImageTrump->Picture().copy(left, top, CardWidth, CardHeight);
    // Compared pixel by pixel. The cell is converted first because images of different formats are
    // not equal, whatever they show.
    return FormMain->Game.Deck().Cards[cardNumber]->Picture() == cell.convertToFormat(QImage::Format_RGB32);
}

bool ShowsFace(int cardNumber)
{
    const Model::TIdentity face = FormMain->Game.Deck().Order()[cardNumber];
    // The sheet has a column for each rank and a row for each suit: rank 5 of suit 2 starts at 4 *
    // CardWidth, 2 * CardHeight. The back is the first cell of the row below the four suits.
    return showsCell(cardNumber, CardWidth * (face.Rank - 1), CardHeight * face.Suit);
}

bool ShowsBack(int cardNumber)
{
    return showsCell(cardNumber, 0, 4 * CardHeight);
}

QStringList TableState(bool identities)
{
    TFormMain& f = *FormMain;
    // Without identities the lines hold card numbers only, so two deals of different shuffles that
    // lie alike give equal lists.
    auto name = [&](int n) { return identities ? CardName(n) : QString::number(n); };
    QStringList lines;
    const std::array<TPile, PileCount> piles = f.Game.Piles();
    for (int p = 0; p < PileCount; ++p) {
        QStringList cards;
        for (int s = 1; s <= piles[p].Count; ++s)
            cards << name(piles[p].Items[s]);
        lines << QStringLiteral("pile %1: %2").arg(p).arg(cards.join(QLatin1Char(' ')));
    }
    for (int n = 0; n < CardCount; ++n) {
        const TCard* c = f.Game.Deck().Cards[n];
        lines << QStringLiteral("%1 %2 at %3,%4 %5 %6 %7")
                     .arg(n)
                     .arg(identities ? CardName(n) : QString())
                     .arg(c->Left())
                     .arg(c->Top())
                     .arg(c->Visible() ? "shown" : "hidden")
                     .arg(c->Enabled() ? "enabled" : "disabled")
                     .arg(ShowsFace(n) ? "face" : ShowsBack(n) ? "back" : "other");
    }
    return lines;
}

FlightRecorder::FlightRecorder()
{
    // The filters sit on the controls themselves, so the deck must be built before a recorder is
    // made.
    for (TCard* c : FormMain->Game.Deck().Cards)
        c->installEventFilter(this);
}

FlightRecorder::~FlightRecorder()
{
    // The window may have been deleted or replaced since, so neither it nor its cards can be taken
    // for granted.
    if (FormMain)
        for (TCard* c : FormMain->Game.Deck().Cards)
            if (c)
                c->removeEventFilter(this);
}

QStringList FlightRecorder::Cards() const
{
    QStringList names;
    int last = -1;
    for (const Step& s : Steps) {
        // Steps in a row by one card make one entry: cards 5 5 9 9 5 give three names. Two flights
        // of the same card with none between them therefore count as one.
        if (s.card != last)
            names << CardName(s.card);
        last = s.card;
    }
    return names;
}

bool FlightRecorder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        auto* c = static_cast<TCard*>(watched);
        // A repaint in place, while the window is kept answering, is no new step.
        const bool again = !Steps.isEmpty() && Steps.last().card == c->Tag() && Steps.last().place == c->pos();
        // A card is transparent while it flies, so a transparent card painted at a new place is
        // one step of a flight.
        if (c->Transparent() && !again) {
            Steps << Step{c->Tag(), c->pos()};
            // Runs inside the paint event, before the card paints itself, with the steps counted
            // from 1.
            if (OnStep)
                OnStep(int(Steps.size()));
        }
    }
    return false;
}

std::uint32_t RandomCopy::Below(std::uint32_t n)
{
    // The seed wraps at 32 bits, which is part of the sequence. The result is the upper half of a
    // 64-bit product and so lies below n: a new seed of 0x80000000 with n = 52 gives 26.
    Seed = Seed * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(Seed) * n) >> 32);
}

void RandomCopy::Skip(int draws)
{
    // The bound plays no part in the seed's next value, so 0 does as well as the bound the game
    // drew with.
    for (int i = 0; i < draws; ++i)
        Below(0);
}

std::uint32_t RandomSeed()
{
    return FormMain->Game.Deck().RandomSeed();
}

void SetRandomSeed(std::uint32_t seed)
{
    FormMain->Game.Deck().SetRandomSeed(seed);
}

std::uint32_t SeedAfter(std::uint32_t seed, int draws)
{
    RandomCopy r{seed};
    r.Skip(draws);
    return r.Seed;
}

QStringList FirstShuffledDeck()
{
    return QStringLiteral("S8 H4 HQ S10 D8 D3 H5 H2 DK S4 S7 SQ SK "
                          "CQ DJ S6 SJ S9 C6 D5 S3 HK DQ S2 C7 H9 "
                          "H3 C5 C9 D9 H10 D10 HJ HA CK H8 CJ SA H7 "
                          "C3 D7 C4 D6 D4 C8 D2 H6 DA C10 S5 C2 CA")
        .split(QLatin1Char(' '));
}

QPoint CentreOf(const QWidget* w)
{
    // The widget must lie inside the main window, since the pointer functions take points in that
    // window's coordinates.
    return w->mapTo(FormMain, w->rect().center());
}

namespace Pointer {

void ClickOn(const QWidget* w)
{
    Click(CentreOf(w));
}

}  // namespace Pointer

namespace Queued {

using Later = QWindowSystemInterface::AsynchronousDelivery;

// Puts the event into the window system's queue and returns at once; it arrives when the game next
// handles events. The buttons held are those after the event: the left one for a press, none for a
// release.
static void pointer(QPoint p, Qt::MouseButtons held, QEvent::Type type)
{
    QWindow* w = FormMain->windowHandle();
    QWindowSystemInterface::handleMouseEvent<Later>(w, QPointF(p), QPointF(w->mapToGlobal(p)), held, Qt::LeftButton,
                                                    type);
}

void Press(QPoint p)
{
    pointer(p, Qt::LeftButton, QEvent::MouseButtonPress);
}

void Release(QPoint p)
{
    pointer(p, Qt::NoButton, QEvent::MouseButtonRelease);
}

void Key(Qt::Key key)
{
    QWindowSystemInterface::handleKeyEvent<Later>(FormMain->windowHandle(), QEvent::KeyPress, key, Qt::NoModifier);
    QWindowSystemInterface::handleKeyEvent<Later>(FormMain->windowHandle(), QEvent::KeyRelease, key, Qt::NoModifier);
}

void CloseRequest()
{
    // Takes its turn in the same queue, behind the pointer and key events put there before it.
    QWindowSystemInterface::handleCloseEvent<Later>(FormMain->windowHandle());
}

}  // namespace Queued

InputLog::InputLog()
{
    qApp->installEventFilter(this);
}

InputLog::~InputLog()
{
    qApp->removeEventFilter(this);
}

QStringList InputLog::What() const
{
    QStringList what;
    for (const Entry& e : Entries)
        what << e.what;
    return what;
}

bool InputLog::eventFilter(QObject* watched, QEvent* event)
{
    // Each input event reaches the window first, then the control under it.
    if (!FormMain || watched != FormMain->windowHandle())
        return false;
    const char* what = event->type() == QEvent::MouseButtonPress     ? "press"
                       : event->type() == QEvent::MouseButtonRelease ? "release"
                       : event->type() == QEvent::KeyPress           ? "key"
                                                                     : nullptr;
    if (what) {
        // Tells whether the input came in during a flight. The null test is for a window whose
        // deck is not built yet.
        bool flying = false;
        for (TCard* c : FormMain->Game.Deck().Cards)
            flying = flying || (c && c->Transparent());
        Entries << Entry{QString::fromLatin1(what), flying};
    }
    return false;
}

MenuChooser::MenuChooser(QString choose) : choose(std::move(choose))
{
    connect(&timer, &QTimer::timeout, this, &MenuChooser::poll);
    timer.start(5);
}

MenuChooser::~MenuChooser() = default;

void MenuChooser::poll()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return;
    ++Opened;
    Items.clear();
    QAction* pick = nullptr;
    for (QAction* a : menu->actions()) {
        Items << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
        // The start of the text is enough, and of several matches the last one counts. An entry
        // that is switched off is not picked; the menu is then closed, so that the code waiting on
        // it can go on.
        if (!choose.isEmpty() && a->text().startsWith(choose) && a->isEnabled())
            pick = a;
    }
    if (pick) {
        menu->setActiveAction(pick);
        QTest::keyClick(menu, Qt::Key_Return);
    } else {
        menu->close();
    }
}

QStringList WholeTable()
{
    QStringList lines = TableState();
    std::vector<std::pair<int, int>> z;
    for (int n = 0; n < CardCount; ++n)
        z.push_back({FormMain->Game.Deck().Cards[n]->ZOrder(), n});
    // Pairs sort by stacking place first, so the numbers run from the backmost card to the
    // frontmost: card 7 at place 2 and card 9 at place 1 give "9 7".
    std::sort(z.begin(), z.end());
    QStringList order;
    for (auto [place, n] : z)
        order << QString::number(n);
    lines << QStringLiteral("stacking: ") + order.join(QLatin1Char(' '));
    return lines;
}

void KeyClick(Qt::Key key, Qt::KeyboardModifiers mods)
{
    if (!FormMain->isActiveWindow()) {
        FormMain->activateWindow();
        // A window that stays inactive brings a warning only; the key is sent all the same.
        if (!QTest::qWaitForWindowActive(FormMain))
            qWarning("the main window does not become active");
    }
    QTest::keyClick(FormMain->windowHandle(), key, mods);
}

void ChooseByKeys(int pile, int slot)
{
    const Model::TKeySelection& keys = FormMain->Game.Play().Keys();
    // The row first, then along it. Up and Down also walk through the cards of a pile, so changing
    // rows can take many presses. The limits end the loops when a key moves nothing, and the
    // comparison then reports it; a failed comparison leaves this function, not the test that
    // called it.
    for (int i = 0; i < 2 * MaxPileCount && PlaceOf(keys.Pile).Y != PlaceOf(pile).Y; ++i)
        KeyClick(PlaceOf(pile).Y < PlaceOf(keys.Pile).Y ? Qt::Key_Up : Qt::Key_Down);
    for (int i = 0; i < PileCount && keys.Pile != pile; ++i)
        KeyClick(PlaceOf(pile).X < PlaceOf(keys.Pile).X ? Qt::Key_Left : Qt::Key_Right);
    QCOMPARE(int(keys.Pile), pile);
    // Slot 1 is the bottom card and Up goes towards it: from slot 5 to slot 3 takes two presses.
    // Slot 0 leaves the choice where the keys have brought it.
    for (int i = 0; i < MaxPileCount && slot && keys.Slot != slot; ++i)
        KeyClick(keys.Slot > slot ? Qt::Key_Up : Qt::Key_Down);
    if (slot)
        QCOMPARE(int(keys.Slot), slot);
}

ChildProcess::~ChildProcess()
{
    // A test that fails midway leaves its process running. It is killed here and given up to five
    // seconds to end.
    if (state() != QProcess::NotRunning) {
        kill();
        waitForFinished(5000);
    }
}

QString StartXServer(QProcess& server)
{
    // The server picks a free display and writes its number.
    server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!server.waitForStarted(30000))
        return {};
    QDeadlineTimer deadline(60000);
    // Waits for a whole line, as the number may arrive in pieces, and gives up when the server
    // ends or a minute has passed. A written 99 becomes ":99"; nothing written gives an empty
    // string.
    while (!server.canReadLine() && server.state() == QProcess::Running && !deadline.hasExpired())
        server.waitForReadyRead(100);
    const QString number = QString::fromLatin1(server.readLine()).trimmed();
    return number.isEmpty() ? QString() : QLatin1Char(':') + number;
}

Model::TRecord RecordOfGames()
{
    QFile file(GameFile(QStringLiteral("record")));
    // A file that is missing or cannot be read gives the same empty record as a player who has not
    // played yet. It is read directly, without the lock the game takes.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    return Model::ReadRecord(std::string_view(text.constData(), std::size_t(text.size()))).value_or(Model::TRecord{});
}

void HearAccessibility(void (*handler)(QAccessibleEvent* event))
{
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    // Qt passes accessibility events on only while accessibility is active, which a screen reader
    // would normally bring about.
    platform->setActive(true);
    QAccessible::installUpdateHandler(handler);
}

QString ToldSentence(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::ObjectShow)
        return {};
    QAccessibleInterface* shown = event->accessibleInterface();
    // The game's sentences arrive as a shown object with the role of a notification. Anything
    // else, an event without an interface included, gives an empty string.
    return shown && shown->role() == QAccessible::Notification ? shown->text(QAccessible::Name) : QString();
}
