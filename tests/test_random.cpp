// Random play on the real main window: a long, seeded stream of presses,
// moves, releases, double-clicks, button clicks, access keys, clicks in the
// rules text, window resizes and timer ticks, sent through Qt's own dispatch.
// After every event the game must still be whole: every card in one pile at
// its place with the right face and state, the goal piles in suit and rank
// order, buttons and timer as the phase demands, the attract mode stamping
// between games, and no error reported but the one a release raises when the
// table is smaller than a card.
//
// LANTERN_RANDOM_SEED sets the seed, LANTERN_RANDOM_EVENTS the number of
// events (20000 unless set), LANTERN_RANDOM_TRACE=1 prints every event and
// the state after it, LANTERN_RANDOM_DIGEST the events between two digests
// of the state (100000 unless set), LANTERN_RANDOM_STALLS=n lets 0.6 s of
// real time pass at the first n events where a widget's timer waits. A
// failure names the seed and the event; the same seed replays the same run,
// on any machine and under any load, since nothing in it depends on the
// clock or on a thread: the test sends every timer tick itself on a clock of
// its own, flights take no time, the timers of Qt's widgets and of the
// game's paced marks fall due only between two events (TimerGate), every
// message box is closed at once, and the solver works out each answer on the
// spot, which then comes back through the event loop at a fixed point among
// the events. Two runs of one seed print the same digests; a test compares
// them.
#include "support/TestSupport.h"
#include "platform/Answer.h"


#include "platform/Frame.h"
#include "platform/Highlight.h"
#include "platform/Playback.h"
#include "platform/Worker.h"

#include <QAbstractEventDispatcher>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t DefaultSeed = 20240611u;
constexpr long DefaultEvents = 20000;
constexpr long DefaultDigestEvents = 100000;
// The solver works out every table the run settles on while the run waits:
// a small budget keeps that quick (most tables are decided within it, the
// rest are answered by the simple rule, as when the budget runs out in play).
constexpr std::int64_t RunSolverBudget = 3000;
const QSize DesignSize(944, 682);
constexpr int BarHeight = 41;

const QString RangeText = QStringLiteral("Range check error");
// The answers to "この局面は勝てるか" from the table's menu.
const QStringList WinnableTexts = {QStringLiteral("勝てます"), QStringLiteral("勝てません"), QStringLiteral("わかりません")};
// The box of "成績" from the table's menu begins so.
const QString RecordHeading = QStringLiteral("成績\n\n");


// ---- What a crash leaves behind: the seed and the event, for the replay.

volatile std::sig_atomic_t crashEvent = -1;
std::uint32_t crashSeed = 0;
struct sigaction previousActions[NSIG];
const int fatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};

void writeNumber(unsigned long v)
{
    char buf[24];
    int i = sizeof buf;
    do {
        buf[--i] = char('0' + v % 10);
        v /= 10;
    } while (v && i > 0);
    [[maybe_unused]] auto n = ::write(2, buf + i, sizeof buf - i);
}

void writeText(const char* s)
{
    [[maybe_unused]] auto n = ::write(2, s, std::strlen(s));
}

extern "C" void onFatalSignal(int sig)
{
    writeText("\nrandom play crashed: seed ");
    writeNumber(crashSeed);
    writeText(" event ");
    writeNumber(static_cast<unsigned long>(crashEvent));
    writeText("\n");
    sigaction(sig, &previousActions[sig], nullptr);
    raise(sig);
}

class CrashNote {
public:
    explicit CrashNote(std::uint32_t seed)
    {
        crashSeed = seed;
        for (int sig : fatalSignals) {
            struct sigaction a {};
            a.sa_handler = onFatalSignal;
            sigemptyset(&a.sa_mask);
            sigaction(sig, &a, &previousActions[sig]);
        }
    }
    ~CrashNote()
    {
        for (int sig : fatalSignals)
            sigaction(sig, &previousActions[sig], nullptr);
    }
};

// ---- Messages from Qt: points beyond the window are sent on purpose, and the
// offscreen platform's notes on what it lacks are harmless; any other warning
// during the run is a finding.

QtMessageHandler previousHandler = nullptr;
QStringList strayMessages;

void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("occurs outside target window")))
        return;
    // The offscreen platform names what it lacks when a box or a menu shows.
    if (message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        strayMessages << message;
    if (previousHandler)
        previousHandler(type, context, message);
}

class MessageFilter {
public:
    MessageFilter() { previousHandler = qInstallMessageHandler(filterMessages); }
    ~MessageFilter() { qInstallMessageHandler(previousHandler); }
};

// ---- Message boxes: each is noted when it shows and closed at once with OK;
// context menus are closed at once too.

struct BoxSeen {
    QString text;
    QMessageBox::Icon icon;
    QString problem;  // what was wrong at the moment it showed, if anything
    QSize table;
};

class BoxHook : public QObject {
public:
    std::function<void(QMessageBox*)> onShown;
    long menus = 0;
    QStringList chosen;  // the entries of the table's menu taken during the event

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            // The rules text and its scroll bar have the platform's context
            // menu on the right button; it runs a loop of its own until closed.
            if (auto* menu = qobject_cast<QMenu*>(watched)) {
                ++menus;
                // Whatever takes an entry counts: the test's choice, or a
                // press that lands in the open menu.
                if (menu->parentWidget() == FormMain->ImageTable && !menu->property("watched").toBool()) {
                    menu->setProperty("watched", true);
                    connect(menu, &QMenu::triggered, this, [this](QAction* a) {
                        chosen << a->text().section(QLatin1Char('\t'), 0, 0);
                    });
                }
                // The table's menu: in turn each entry is chosen, or none.
                QPointer<QMenu> guard(menu);
                int choice = int(menus % 5);
                QMetaObject::invokeMethod(
                    menu,
                    [this, guard, choice] {
                        if (!guard)
                            return;
                        QList<QAction*> actions = guard->actions();
                        if (guard->parentWidget() == FormMain->ImageTable && choice < actions.size() &&
                            actions[choice]->isEnabled()) {
                            guard->setActiveAction(actions[choice]);
                            QTest::keyClick(guard, Qt::Key_Return);
                        } else {
                            guard->close();
                        }
                    },
                    Qt::QueuedConnection);
            }
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                onShown(box);
                QPointer<QMessageBox> guard(box);
                QMetaObject::invokeMethod(
                    box,
                    [guard] {
                        if (!guard)
                            return;
                        if (QAbstractButton* ok = guard->button(QMessageBox::Ok))
                            ok->click();
                        else
                            guard->reject();
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }
};

// ---- Qt's widgets keep timers of their own that fall due by the steady
// clock: the rules text's triple click (a press within the double-click time
// of a double click selects a line, else a press in the selection may drag
// it out) and its scrolling while a selection is dragged past its edge, the
// scroll bar's repeat while an arrow is held, a button's click after its
// access key, a menu's delays; and so do the game's paced marks, a hint's
// flashes and the demonstration's moves. How many of them fall due between
// two events would depend on how fast the run goes, so in the run they fall
// due only where the run says: each of them once before every event, in a
// fixed order. What they fire on their own is dropped.

class TimerGate : public QObject {
public:
    explicit TimerGate(QWidget* window) : window(window) { qApp->installEventFilter(this); }
    ~TimerGate() override { qApp->removeEventFilter(this); }
    TimerGate(const TimerGate&) = delete;
    TimerGate& operator=(const TimerGate&) = delete;

    // Lets the time between two events pass.
    void Elapse()
    {
        auto* dispatcher = QAbstractEventDispatcher::instance();
        for (const auto& [o, id] : held()) {
            // One that fired before may have stopped or removed this one.
            if (!o || std::ranges::none_of(dispatcher->registeredTimers(o), [id](const auto& t) { return t.timerId == id; }))
                continue;
            Fire(o, id);
        }
    }

    // Whether a timer the gate holds would fall due within so much real
    // time, were it not held.
    bool Waiting(std::chrono::milliseconds time) const
    {
        auto* dispatcher = QAbstractEventDispatcher::instance();
        return std::ranges::any_of(held(), [&](const auto& timer) {
            const auto& [o, id] = timer;
            return o && std::ranges::any_of(dispatcher->registeredTimers(o), [&](const auto& t) {
                       return t.timerId == id && t.interval > 0 && t.interval <= time.count();
                   });
        });
    }

    // One timer of an object falls due now.
    void Fire(QObject* o, int id)
    {
        QTimerEvent fired(id);
        QEvent* outer = std::exchange(letThrough, &fired);
        QCoreApplication::sendEvent(o, &fired);
        letThrough = outer;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return event->type() == QEvent::Timer && event != letThrough && gated(watched);
    }

private:
    // The timers held, in the order they fall due.
    std::vector<std::pair<QPointer<QObject>, int>> held() const
    {
        QList<QObject*> objects{window};
        objects += window->findChildren<QObject*>();
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            objects << menu;
            objects += menu->findChildren<QObject*>();
        }
        auto* dispatcher = QAbstractEventDispatcher::instance();
        std::vector<std::pair<QPointer<QObject>, int>> due;
        for (QObject* o : objects) {
            if (!gated(o))
                continue;
            QList<QAbstractEventDispatcher::TimerInfo> timers = dispatcher->registeredTimers(o);
            std::sort(timers.begin(), timers.end(), [](const auto& a, const auto& b) {
                return std::pair(a.interval, a.timerId) < std::pair(b.interval, b.timerId);
            });
            for (const auto& t : timers)
                due.emplace_back(o, t.timerId);
        }
        return due;
    }

    static bool gated(QObject* o)
    {
        if (o->inherits("QWidgetTextControl") || o->inherits("QAbstractScrollArea") ||
            o->inherits("QAbstractSlider") || o->inherits("QAbstractButton") || o->inherits("QMenu"))
            return true;
        QObject* owner = qobject_cast<QTimer*>(o) ? o->parent() : nullptr;
        return owner && (dynamic_cast<THighlight*>(owner) || dynamic_cast<TPlayback*>(owner));
    }

    QWidget* const window;
    QEvent* letThrough = nullptr;
};

// ---- The timer counts the test's own clock, which moves only when the test
// sends a tick, so that a run does not depend on the steady clock.

class TestClock {
public:
    TestClock() : saved(FrameClock::Now) { FrameClock::Now = [this] { return now; }; }
    ~TestClock() { FrameClock::Now = saved; }
    // One millisecond on, and the frame that delivers its tick.
    void Tick()
    {
        ++now;
        FrameClock::RunFrame();
    }

private:
    std::function<std::int64_t()> saved;
    std::int64_t now = 0;
};

// ---- Events.

enum class Kind {
    Nothing, Press, Release, Move, DoubleClick, ButtonClick, Key, KeyboardClick, MemoText, MemoScroll, Resize, Tick
};

struct Event {
    Kind kind = Kind::Tick;
    QPoint at;
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    Qt::Key key = Qt::Key_unknown;
    QSize size;
    TButton* target = nullptr;
    bool forTable = false;  // a planned key of play by keyboard, meant for the table
};

enum class Style { Player, Chaos };

struct Before {
    std::array<TPile, 13> piles;
    bool dragging;
    TPile carried;
    std::uint32_t seed;
    bool deckReady;
    bool timerEnabled;
    bool memoVisible;
    bool memoTouched;  // the event may have reached the memo
    std::array<bool, 6> enabled;
    QWidget* focus;
    QWidget* windowFocus;  // the main window's own focus, active or not
    bool focusPressed;     // it is a button the pointer holds down
    QString memoText;
    // The piles that taking back and making again would bring, if anything may be.
    std::optional<std::array<TPile, 13>> undo, redo;
};

QLatin1String either(bool v, const char* yes, const char* no)
{
    return QLatin1String(v ? yes : no);
}

// The piles of a position kept for undo, as the table shows them.
std::array<TPile, 13> pilesOf(const Model::TPosition& position)
{
    std::array<TPile, 13> piles{};
    for (int p = 0; p < PileCount; ++p) {
        piles[p].Count = position.Piles[p].Count;
        for (int s = 1; s <= position.Piles[p].Count; ++s)
            piles[p].Items[s] = position.Piles[p].Items[s];
    }
    return piles;
}

bool goalsFull(const std::array<TPile, 13>& piles)
{
    return std::all_of(piles.begin(), piles.begin() + 4, [](const TPile& p) { return p.Count == 13; });
}

bool samePile(const TPile& a, const TPile& b)
{
    if (a.Count != b.Count)
        return false;
    for (int s = 1; s <= a.Count; ++s)
        if (a.Items[s] != b.Items[s])
            return false;
    return true;
}

bool sameImageArea(const QImage& a, QPoint at, const QImage& b, QPoint from, QSize size)
{
    for (int y = 0; y < size.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(at.y() + y)) + at.x();
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(from.y() + y)) + from.x();
        for (int x = 0; x < size.width(); ++x)
            if ((la[x] & 0xFFFFFF) != (lb[x] & 0xFFFFFF))
                return false;
    }
    return true;
}

bool sameImage(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    if (a.format() == b.format() && a.format() == QImage::Format_RGB32) {
        for (int y = 0; y < a.height(); ++y)
            if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) != 0)
                return false;
        return true;
    }
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// ---- The run.

class RandomRun {
public:
    RandomRun(std::uint32_t seed, long events, bool trace, long digestEvents)
        : seed(seed), events(events), trace(trace), digestEvents(digestEvents), rng(seed)
    {
    }

    // Returns an empty string when the run kept every invariant.
    QString Run();

private:
    TFormMain& f() { return *FormMain; }
    TCard* card(int n) { return f().Game.Deck().Cards[n]; }
    QWindow* window() { return f().windowHandle(); }
    std::array<TButton*, 6> buttons()
    {
        return {f().ButtonStart, f().ButtonNewGame, f().ButtonGiveUp, f().ButtonAuto, f().ButtonRule, f().ButtonClose};
    }
    bool tableSmall() { return f().ImageTable->Width() < CardWidth || f().ImageTable->Height() < CardHeight; }

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng); }
    int pick(std::initializer_list<int> weights)
    {
        return std::discrete_distribution<int>(weights.begin(), weights.end())(rng);
    }

    QRect rectIn(QWidget* w) { return QRect(w->mapTo(FormMain, QPoint(0, 0)), w->size()); }
    QRect windowRect() { return QRect(QPoint(0, 0), f().size()); }
    QPoint pointIn(QRect r)
    {
        r = r.intersected(windowRect());
        if (r.isEmpty())
            return anywherePoint();
        return QPoint(uniform(r.left(), r.right()), uniform(r.top(), r.bottom()));
    }
    QPoint anywherePoint() { return QPoint(uniform(0, f().width() - 1), uniform(0, f().height() - 1)); }
    QPoint cardPoint();
    QPoint outsidePoint();
    QPoint randomPoint();
    QPoint safe(QPoint p);

    Qt::MouseButton randomButton()
    {
        switch (pick({70, 20, 10})) {
        case 1: return Qt::RightButton;
        case 2: return Qt::MiddleButton;
        default: return Qt::LeftButton;
        }
    }
    Qt::MouseButton firstHeld()
    {
        return held & Qt::LeftButton ? Qt::LeftButton : held & Qt::RightButton ? Qt::RightButton : Qt::MiddleButton;
    }
    Qt::KeyboardModifiers randomMods()
    {
        switch (pick({90, 5, 5})) {
        case 1: return Qt::ShiftModifier;
        case 2: return Qt::ControlModifier;
        default: return Qt::NoModifier;
        }
    }

    Event nextEvent();
    Event chaosEvent(bool mayEnd);
    Event randomKey(bool mayEnd);
    Event attractEvent();
    Event pointerEvent(Kind kind, QPoint at);
    Event buttonEvent(TButton* b);
    Event keyEvent(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    Event resizeEvent();
    void planMove();
    void planRelease();
    void planKeys(int pile, int slot, int target);

    QString describe(const Event& e);
    QStringList stateSummary();
    std::uint64_t digest(std::vector<std::uint64_t>* marks = nullptr);
    QString traceState();
    void execute(const Event& e);
    void tick();
    void fireClickAnimations();

    Before snapshot(const Event& e);
    // What an event did besides its own effect: the buttons it clicked and
    // whether it raised the range error.
    struct Acted {
        bool rangeError = false;
        int newGames = 0, autoClicks = 0, ruleClicks = 0;
    };
    QString check(const Event& e, const Before& b);
    QString checkBoxesAndButtons(const Before& b, Acted& acted);
    QString checkRandomSource(const Event& e, const Before& b, const Acted& acted);
    QString checkPhase();
    QString checkAutoCaption();
    QString checkRulesText(const Event& e, const Before& b, const Acted& acted);
    QString checkTabCycle(const Event& e, const Before& b);
    QString checkFocus(const Event& e, const Before& b);
    QString checkLayout();
    QString checkCarriedPlace(const Event& e, const Before& b, const Acted& acted);
    QString checkAutoGoal(const Event& e, const Before& b, const Acted& acted);
    QString checkCards();
    QString checkDeck();
    QString checkEveryCardOnce();
    QString checkPiles();
    QString checkCarriedRun();
    QString checkStamp(const Before& b);
    QString checkAutoGoalDone();
    QString checkHistory(const Event& e, const Before& b);
    QString checkSelection(const Event& e, const Before& b);
    void noteBox(QMessageBox* box);
    void recordActivation(QAbstractButton* b) { activations << b; }

    int faceOf(int n);  // 1 face, 0 back, -1 neither

    const std::uint32_t seed;
    const long events;
    const bool trace;
    const long digestEvents;
    std::mt19937 rng;

    long eventNo = -1;
    std::deque<QString> recent;
    std::deque<Event> plan;
    Qt::MouseButtons held;
    QPoint pointer;
    Style style = Style::Chaos;
    int plannedMoves = 0;

    // The model the game is held to.
    bool inGame = false;
    int autoToggles = 0;
    bool smallSinceLift = false;
    QSize tablePicture;

    // Gathered while an event runs.
    QList<QAbstractButton*> activations;
    QList<BoxSeen> boxes;

    std::array<int, 52> faceState{};
    std::array<QImage, 52> faceCells;  // by 13 * suit + rank - 1
    QImage backCell;

    std::optional<TestClock> clock;
    BoxHook* hook = nullptr;
    TimerGate* timers = nullptr;

    struct {
        long games = 0, wins = 0, giveUps = 0, rangeErrors = 0, ticks = 0, stamps = 0, resizes = 0;
        long keys = 0, pointer = 0, clicks = 0, playerGames = 0, goalCards = 0, keyMoves = 0;
        QStringList rangeTables;
    } count;
};

// A point inside a visible card; half the time in its top strip, the part a
// card shows in a fanned pile.
QPoint RandomRun::cardPoint()
{
    std::vector<TCard*> shown;
    if (f().Game.Deck().Ready())
        for (TCard* c : f().Game.Deck().Cards)
            if (c->Visible())
                shown.push_back(c);
    if (shown.empty())
        return pointIn(rectIn(f().ImageTable));
    TCard* c = shown[uniform(0, int(shown.size()) - 1)];
    int y = chance(0.5) ? uniform(0, 14) : uniform(0, CardHeight - 1);
    return QPoint(c->Left() + uniform(0, CardWidth - 1), c->Top() + y);
}

QPoint RandomRun::outsidePoint()
{
    QRect w = windowRect();
    for (;;) {
        QPoint p(uniform(-150, w.width() + 150), uniform(-150, w.height() + 150));
        if (!w.contains(p))
            return p;
    }
}

QPoint RandomRun::randomPoint()
{
    switch (pick({60, 14, 8, 7, 6, 5})) {
    case 0: return cardPoint();
    case 1: return pointIn(rectIn(f().ImageTable));
    case 2: return pointIn(rectIn(f().PanelMain));
    case 3: return outsidePoint();
    case 4: return pointIn(rectIn(f().MemoRule));
    default: return anywherePoint();
    }
}

// Never on the close button, and never the null point, which QTest reads as
// the window's centre.
QPoint RandomRun::safe(QPoint p)
{
    auto onClose = [&](QPoint q) {
        QWidget* w = f().childAt(q);
        return w && (w == f().ButtonClose || f().ButtonClose->isAncestorOf(w));
    };
    if (onClose(p))
        p.setX(rectIn(f().ButtonClose).left() - 4);
    if (onClose(p))
        p = QPoint(-5, -5);
    if (p.isNull())
        p = QPoint(0, 1);
    return p;
}

Event RandomRun::pointerEvent(Kind kind, QPoint at)
{
    Event e;
    e.kind = kind;
    e.at = at;
    e.mods = randomMods();
    return e;
}

Event RandomRun::buttonEvent(TButton* b)
{
    Event e;
    e.kind = Kind::ButtonClick;
    e.target = b;
    return e;
}

Event RandomRun::keyEvent(Qt::Key key, Qt::KeyboardModifiers mods)
{
    Event e;
    e.kind = Kind::Key;
    e.key = key;
    e.mods = mods;
    return e;
}

Event RandomRun::resizeEvent()
{
    Event e;
    e.kind = Kind::Resize;
    if (f().size() != DesignSize && chance(0.4)) {
        e.size = DesignSize;
        return e;
    }
    static const QSize sizes[] = {{50, 100}, {60, 90}, {71, 682}, {944, 95}, {944, 120}, {200, 300},
                                  {500, 400}, {944, 682}, {1280, 960}, {944, 137}};
    int i = uniform(0, int(std::size(sizes)));
    e.size = i < int(std::size(sizes)) ? sizes[i] : QSize(uniform(40, 1300), uniform(60, 1000));
    return e;
}

// Any input at all; mayEnd allows the give-up button and its key.
Event RandomRun::chaosEvent(bool mayEnd)
{
    const int kind = pick({140, 120, 200, 70, 60, 50, 15, 10, 10, 40, 20});
    switch (kind) {
    case 0: {  // press a button that is not held yet
        Qt::MouseButton b = randomButton();
        if (held & b) {
            Event e = pointerEvent(Kind::Release, randomPoint());
            e.button = b;
            return e;
        }
        Event e = pointerEvent(Kind::Press, randomPoint());
        e.button = b;
        return e;
    }
    case 1: {  // release, mostly a held button
        Event e = pointerEvent(Kind::Release, chance(0.5) ? pointer : randomPoint());
        e.button = randomButton();
        if (held != Qt::NoButton && chance(0.85)) {
            for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
                if (held & b) {
                    e.button = b;
                    break;
                }
        }
        return e;
    }
    case 2: return pointerEvent(Kind::Move, randomPoint());
    case 3: {
        Qt::MouseButton b = randomButton();
        if (held & b)
            b = Qt::LeftButton;
        if (held & b)
            return pointerEvent(Kind::Move, randomPoint());
        Event e = pointerEvent(Kind::DoubleClick, randomPoint());
        e.button = b;
        return e;
    }
    case 4: {
        if (held != Qt::NoButton) {  // a button click wants the mouse free
            Event e = pointerEvent(Kind::Release, pointer);
            e.button = firstHeld();
            return e;
        }
        TButton* choices[] = {f().ButtonStart, f().ButtonNewGame, f().ButtonGiveUp, f().ButtonAuto, f().ButtonRule};
        TButton* b = choices[uniform(0, 4)];
        if (b == f().ButtonGiveUp && !mayEnd)
            b = f().ButtonRule;
        return buttonEvent(b);
    }
    case 5: return randomKey(mayEnd);
    case 6:
    case 7: {
        if (held != Qt::NoButton)
            return pointerEvent(Kind::Move, randomPoint());
        QWidget* part = kind == 6 ? f().MemoRule->viewport() : static_cast<QWidget*>(f().MemoRule->verticalScrollBar());
        QRect area = rectIn(part).intersected(windowRect());
        if (area.isEmpty())  // the window is too small to show that part
            return Event{};
        Event e;
        e.kind = kind == 6 ? Kind::MemoText : Kind::MemoScroll;
        e.at = pointIn(area);
        return e;
    }
    case 8: return resizeEvent();
    case 10: {  // a button clicked from the keyboard, the mouse held or not
        TButton* choices[] = {f().ButtonStart, f().ButtonNewGame, f().ButtonGiveUp, f().ButtonAuto, f().ButtonRule};
        TButton* b = choices[uniform(0, 4)];
        if (b == f().ButtonGiveUp && !mayEnd)
            b = f().ButtonAuto;
        Event e;
        e.kind = Kind::KeyboardClick;
        e.target = b;
        return e;
    }
    default: return Event{};  // a tick
    }
}

// Access keys, Tab and Space, the table's keys; never the close button's key.
Event RandomRun::randomKey(bool mayEnd)
{
    switch (uniform(0, 20)) {
    case 0: return keyEvent(Qt::Key_S, Qt::AltModifier);
    case 1: return keyEvent(Qt::Key_N, Qt::AltModifier);
    case 2: return mayEnd ? keyEvent(Qt::Key_G, Qt::AltModifier) : keyEvent(Qt::Key_Tab);
    case 3: return keyEvent(Qt::Key_R, Qt::AltModifier);
    case 4: return keyEvent(Qt::Key_Tab);
    case 5: return keyEvent(Qt::Key_Backtab, Qt::ShiftModifier);
    case 6: break;
    // Taking back, making again, a hint, the table's menu.
    case 7: return keyEvent(Qt::Key_Z, Qt::ControlModifier);
    case 8: return keyEvent(Qt::Key_Backspace);
    case 9: return keyEvent(Qt::Key_Y, Qt::ControlModifier);
    case 10: return keyEvent(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    case 11: return keyEvent(Qt::Key_H);
    case 12: return keyEvent(Qt::Key_Menu);
    case 13: return keyEvent(Qt::Key_F10, Qt::ShiftModifier);
    // Playing by keyboard: choosing, taking up and putting down, sending home.
    case 14: return keyEvent(chance(0.5) ? Qt::Key_Left : Qt::Key_Right);
    case 15: return keyEvent(chance(0.5) ? Qt::Key_Up : Qt::Key_Down);
    case 16: return keyEvent(chance(0.5) ? Qt::Key_Right : Qt::Key_Down);
    case 17: return keyEvent(Qt::Key_Return);
    case 18: return keyEvent(Qt::Key_Escape);
    case 19: return keyEvent(Qt::Key_G);
    default: break;
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus == f().ButtonClose || (!mayEnd && focus == f().ButtonGiveUp))
        return keyEvent(Qt::Key_Tab);
    return keyEvent(Qt::Key_Space);
}

// Between games: mostly ticks of the attract mode, and in time a new game.
Event RandomRun::attractEvent()
{
    switch (pick({55, 5, 3, 37})) {
    case 0: return Event{};
    case 1:
        if (held != Qt::NoButton)
            return chaosEvent(true);
        return buttonEvent(chance(0.5) ? f().ButtonStart : f().ButtonNewGame);
    case 2: return keyEvent(chance(0.5) ? Qt::Key_S : Qt::Key_N, Qt::AltModifier);
    default: return chaosEvent(true);
    }
}

// A player's move: the useful legal moves first, found with the game's rules
// as the rules text states them, then dragged or double-clicked by pointer.
void RandomRun::planMove()
{
    auto top = [&](int p) { return int(f().Game.Piles()[p].Items[f().Game.Piles()[p].Count]); };
    auto suit = [&](int c) { return int(IdentityOf(card(c)).Suit); };
    auto rank = [&](int c) { return int(IdentityOf(card(c)).Rank); };
    auto up = [&](int c) { return faceState[c] == 1; };
    const int hand = f().Game.Piles()[HandPile].Count;

    struct Move { int pile, slot, target, priority; };
    std::vector<Move> moves;
    for (int p = HandPile; p <= LastTableauPile; ++p) {
        const TPile pile = f().Game.Piles()[p];
        if (pile.Count == 0)
            continue;
        int first = IsTableauPile(p) ? 1 : int(pile.Count);
        for (int s = first; s <= pile.Count; ++s) {
            int b = pile.Items[s];
            if (!up(b) || (IsTableauPile(p) && s == 1 && hand != 0))
                continue;
            if (s == pile.Count && f().Game.Piles()[suit(b)].Count == rank(b) - 1)
                moves.push_back({p, s, suit(b), 3});
            for (int q = FirstTableauPile; q <= LastTableauPile; ++q) {
                if (q == p)
                    continue;
                const TPile t = f().Game.Piles()[q];
                bool fits = t.Count == 0 || (!(t.Count == 1 && hand != 0) && suit(top(q)) != suit(b) &&
                                             rank(top(q)) == rank(b) + 1);
                if (!fits)
                    continue;
                int priority = 0;
                if (!IsTableauPile(p))
                    priority = 2;
                else if (s > 1 && !up(pile.Items[s - 1]))
                    priority = 2;
                else if (s == 1 && t.Count != 0)
                    priority = 1;
                moves.push_back({p, s, q, priority});
            }
        }
    }
    if (hand != 0)
        moves.push_back({HandPile, hand, -1, 1});
    int best = 0;
    for (const Move& m : moves)
        best = std::max(best, m.priority);
    std::vector<Move> chosen;
    for (const Move& m : moves)
        if (m.priority == best)
            chosen.push_back(m);
    if (chosen.empty() || (best == 0 && chance(0.7))) {
        // Stuck: the player gives up, by button or by key.
        plan.push_back(chance(0.5) ? buttonEvent(f().ButtonGiveUp) : keyEvent(Qt::Key_G, Qt::AltModifier));
        return;
    }
    Move m = chosen[uniform(0, int(chosen.size()) - 1)];
    if (chance(0.3)) {
        planKeys(m.pile, m.slot, m.target);
        return;
    }
    const TPile from = f().Game.Piles()[m.pile];
    TCard* c = card(from.Items[m.slot]);
    bool covered = m.slot < from.Count && IsTableauPile(m.pile);
    QPoint grab(uniform(2, CardWidth - 3), covered ? uniform(2, 13) : uniform(2, CardHeight - 3));
    QPoint at(c->Left() + grab.x(), c->Top() + grab.y());
    Event press = pointerEvent(Kind::Press, at);
    press.mods = Qt::NoModifier;
    if (m.target < 0) {  // turn the hand over: a click on its top card
        plan.push_back(press);
        Event release = press;
        release.kind = Kind::Release;
        plan.push_back(release);
        return;
    }
    if (IsGoalPile(m.target) && m.pile != HandPile && chance(0.5)) {
        Event d = press;
        d.kind = Kind::DoubleClick;
        plan.push_back(d);
        return;
    }
    press.button = randomButton();
    plan.push_back(press);
    for (int i = uniform(0, 2); i > 0; --i)
        plan.push_back(pointerEvent(Kind::Move, pointIn(rectIn(f().ImageTable))));
    const TPile to = f().Game.Piles()[m.target];
    int targetTop = IsTableauPile(m.target) ? to.Y + 15 * to.Count : int(to.Y);
    QPoint drop(to.X + grab.x(), targetTop + grab.y() - 10);
    plan.push_back(pointerEvent(Kind::Move, drop));
    Event release = pointerEvent(Kind::Release, drop);
    release.button = press.button;
    plan.push_back(release);
}

// The move typed on the keyboard: arrows to the card, Space, arrows to the
// target, Enter; Enter on the hand; G, now and then, for a card going home.
// The arrows go as the piles lie on screen: along a row, round from end to
// end; up and down along a fan and between the rows, whose left ends (the
// hand, the first tableau pile) lie one above the other.
void RandomRun::planKeys(int pile, int slot, int target)
{
    auto key = [&](Qt::Key k) {
        Event e = keyEvent(k);
        e.forTable = true;
        plan.push_back(e);
    };
    const Model::TKeySelection& keys = f().Game.Play().Keys();
    int at = keys.Pile;
    // The card chosen there once the selection shows: the top card, unless a
    // face-up card of a fan is chosen.
    const int count = f().Game.Piles()[at].Count;
    int atSlot = keys.Slot;
    if (!IsTableauPile(at) || atSlot > count || atSlot < f().Game.Play().FirstFaceUp(at))
        atSlot = count;
    bool taken = false;
    if (keys.Taken)
        key(Qt::Key_Escape);
    if (!f().Game.Marks().SelectionFrame->Shown())
        key(Qt::Key_Right);  // only shows the selection, when the table has the keyboard
    auto alongRow = [&](int p) {
        const std::vector<int> row = ScreenRow(p);
        const int n = int(row.size());
        auto index = [&](int q) { return int(std::ranges::find(row, q) - row.begin()); };
        const int right = (index(p) - index(at) + n) % n;
        for (int i = 0; i < std::min(right, n - right); ++i)
            key(right <= n / 2 ? Qt::Key_Right : Qt::Key_Left);
        if (p != at)
            atSlot = f().Game.Piles()[p].Count;
        at = p;
    };
    auto toPile = [&](int p) {
        if (PlaceOf(p).Y != PlaceOf(at).Y) {
            alongRow(ScreenRow(at).front());
            const int ups = IsTableauPile(at) ? (taken ? 1 : atSlot - f().Game.Play().FirstFaceUp(at) + 1) : 0;
            for (int i = 0; i < ups; ++i)
                key(Qt::Key_Up);
            if (!IsTableauPile(at))
                key(Qt::Key_Down);
            at = ScreenRow(p).front();
            atSlot = f().Game.Piles()[at].Count;
        }
        alongRow(p);
    };
    toPile(pile);
    if (target < 0) {
        key(Qt::Key_Return);
        return;
    }
    for (int s = atSlot; IsTableauPile(pile) && s != slot; s += s > slot ? -1 : 1)
        key(s > slot ? Qt::Key_Up : Qt::Key_Down);
    if (IsGoalPile(target) && chance(0.5)) {
        key(Qt::Key_G);
        return;
    }
    key(Qt::Key_Space);
    taken = true;
    toPile(target);
    key(Qt::Key_Return);
}

void RandomRun::planRelease()
{
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (held & b) {
            Event e = pointerEvent(Kind::Release, pointer);
            e.button = b;
            plan.push_back(e);
        }
}

Event RandomRun::nextEvent()
{
    if (!inGame) {
        plan.clear();
        return attractEvent();
    }
    if (style == Style::Chaos)
        return chaosEvent(true);
    // A player: mostly planned moves, with some noise that does not end the game.
    if (chance(0.15)) {
        Event e = chaosEvent(false);
        if (e.kind == Kind::Resize && chance(0.8))
            return Event{};
        return e;
    }
    if (plan.empty()) {
        if (f().size() != DesignSize) {  // a player first gives the window its size back
            Event e;
            e.kind = Kind::Resize;
            e.size = DesignSize;
            plan.push_back(e);
        } else if (held != Qt::NoButton) {
            planRelease();
        } else if (++plannedMoves > 400) {  // going round in circles
            plan.push_back(buttonEvent(f().ButtonGiveUp));
        } else {
            planMove();
        }
    }
    Event e = plan.front();
    // A planned key for the table finds a control with the keyboard: Escape
    // first gives it back to the table (or puts the rules away).
    if (e.forTable && (f().ActiveControl() || f().MemoRule->Visible())) {
        plan.front().forTable = false;
        return keyEvent(Qt::Key_Escape);
    }
    if (e.kind == Kind::Press && (held & e.button)) {  // noise holds that button already
        Event release = pointerEvent(Kind::Release, pointer);
        release.button = e.button;
        return release;
    }
    plan.pop_front();
    return e;
}

QString RandomRun::describe(const Event& e)
{
    auto button = [&] {
        return QLatin1String(e.button == Qt::LeftButton ? "left" : e.button == Qt::RightButton ? "right" : "middle");
    };
    auto mods = [&] {
        return QLatin1String(e.mods & Qt::ShiftModifier ? "+shift" : e.mods & Qt::ControlModifier ? "+ctrl" : "");
    };
    QString at = QStringLiteral("(%1, %2)").arg(e.at.x()).arg(e.at.y());
    switch (e.kind) {
    case Kind::Press: return QStringLiteral("press %1%2 at %3").arg(button(), mods(), at);
    case Kind::Release: return QStringLiteral("release %1%2 at %3").arg(button(), mods(), at);
    case Kind::Move: return QStringLiteral("move to %1").arg(at);
    case Kind::DoubleClick: return QStringLiteral("double-click %1%2 at %3").arg(button(), mods(), at);
    case Kind::ButtonClick: return QStringLiteral("click %1 at %2").arg(e.target->objectName(), at);
    case Kind::KeyboardClick: return QStringLiteral("Tab to %1 and Space").arg(e.target->objectName());
    case Kind::Key: return QStringLiteral("key %1").arg(QKeySequence(QKeyCombination(e.mods, e.key)).toString());
    case Kind::MemoText: return QStringLiteral("click in the rules text at %1").arg(at);
    case Kind::MemoScroll: return QStringLiteral("click on the rules scroll bar at %1").arg(at);
    case Kind::Resize: return QStringLiteral("resize to %1 x %2").arg(e.size.width()).arg(e.size.height());
    case Kind::Tick: return QStringLiteral("tick");
    case Kind::Nothing: return QStringLiteral("nothing");
    }
    return {};
}

// The game's state as a failure leaves it, pile by pile, bottom card first;
// a card is written number:suit.rank, with a minus when it lies face down.
QStringList RandomRun::stateSummary()
{
    QStringList lines;
    if (!f().Game.Deck().Ready())
        return {QStringLiteral("deck not built")};
    auto name = [&](int n) {
        const Model::TIdentity id = IdentityOf(card(n));
        return QStringLiteral("%1%2:%3.%4").arg(faceOf(n) == 1 ? "" : "-").arg(n).arg(int(id.Suit)).arg(int(id.Rank));
    };
    for (int p = 0; p < PileCount; ++p) {
        QStringList cards;
        for (int s = 1; s <= f().Game.Piles()[p].Count; ++s)
            cards << name(f().Game.Piles()[p].Items[s]);
        lines << QStringLiteral("  pile %1: %2").arg(p).arg(cards.join(QLatin1Char(' ')));
    }
    QStringList carried;
    for (int i = 1; i <= f().Game.Carried().Count; ++i)
        carried << name(f().Game.Carried().Items[i]);
    lines << QStringLiteral("  dragging %1 from pile %2, carried %3; picked %4; auto %5; "
                            "window %6 x %7; buttons held %8")
                 .arg(f().Game.Drag().Dragging).arg(int(f().Game.Drag().SourcePile)).arg(carried.join(QLatin1Char(' ')))
                 .arg(int(f().Game.Drag().PickedCard)).arg(f().Game.Play().AutoMode()).arg(f().width()).arg(f().height()).arg(held.toInt());
    return lines;
}

// A digest of everything a run's course depends on and leaves behind: the
// table picture with its stamps, the random source, the position with every
// card's identity and face, the drag, the modes, the keyboard's selection,
// what can be taken back, the solver's answers kept, the run's own counts
// and where its generator stands. Two runs of one seed agree on it at every
// point, or something else than the seed decided one of them.
std::uint64_t RandomRun::digest(std::vector<std::uint64_t>* marks)
{
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    auto bytes = [&](const void* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            h ^= static_cast<const unsigned char*>(data)[i];
            h *= 1099511628211ull;
        }
    };
    auto number = [&](std::int64_t v) { bytes(&v, sizeof v); };
    // Where each part ends, for a trace that shows which part two runs first differ in.
    auto mark = [&] {
        if (marks)
            marks->push_back(h);
    };
    const TFormMain& m = f();
    const TGame& g = m.Game;
    number(eventNo);
    number(RandomSeed());
    number(std::mt19937(rng)());
    for (long v : {count.games, count.wins, count.giveUps, count.ticks, count.stamps, count.rangeErrors, count.keyMoves})
        number(v);
    mark();
    for (bool v : {m.Game.Deck().Ready(), g.Play().Playing(), g.Play().AutoMode(), g.Drag().Dragging, g.Play().Lifted(), g.Play().Keys().Shown, g.Play().Keys().Taken, inGame})
        number(v);
    for (int v : {m.width(), m.height(), int(g.Play().Keys().Pile), int(g.Play().Keys().Slot), int(g.Play().LiftedFrom()), int(g.Play().LiftedSlot())})
        number(v);
    mark();
    for (int p = 0; p < PileCount; ++p) {
        const Model::TStack& pile = g.Play().Position().Piles[p];
        number(pile.Count);
        for (int s = 1; s <= pile.Count; ++s) {
            const int n = pile.Items[s];
            const Model::TIdentity id = g.Play().Position().Identity(n);
            for (int v : {n, int(id.Suit), int(id.Rank), int(g.Play().Position().FaceUp[n])})
                number(v);
        }
    }
    mark();
    number(std::int64_t(g.Play().History().Undo.size()));
    number(std::int64_t(g.Play().History().Redo.size()));
    mark();
    for (const auto& [asked, answer] : g.Play().Hints().Known) {
        number(int(answer.Verdict));
        number(std::int64_t(answer.Moves.size()));
        number(answer.States);
    }
    mark();
    const QImage& table = m.ImageTable->Picture();
    for (int y = 0; y < table.height(); ++y)
        bytes(table.constScanLine(y), std::size_t(table.bytesPerLine()));
    mark();
    return h;
}

// The state after an event as the trace shows it: the digest's parts (each
// the digest so far: the first that differs between two runs says where
// they parted), the modes and the piles' sizes.
QString RandomRun::traceState()
{
    std::vector<std::uint64_t> marks;
    digest(&marks);
    QStringList parts;
    const char* names[] = {"counts", "modes", "sizes", "piles", "history", "hints", "picture"};
    for (std::size_t i = 0; i < marks.size() && i < std::size(names); ++i)
        parts << QStringLiteral("%1 %2").arg(QLatin1String(names[i])).arg(marks[i] & 0xffff, 4, 16, QLatin1Char('0'));
    const TGame& g = f().Game;
    QStringList piles;
    for (int p = 0; p < PileCount; ++p)
        piles << QString::number(g.Play().Position().Piles[p].Count);
    return QStringLiteral("  = %1; playing %2 auto %3 dragging %7 answering %8 rules %9 keys %4/%5; piles %6")
        .arg(parts.join(QLatin1String(", ")))
        .arg(int(g.Play().Playing()))
        .arg(int(g.Play().AutoMode()))
        .arg(int(g.Play().Keys().Pile))
        .arg(int(g.Play().Keys().Slot))
        .arg(piles.join(QLatin1Char(' ')))
        .arg(int(g.Drag().Dragging))
        .arg(int(Answering()))
        .arg(int(f().MemoRule->Visible()));
}

// Fires the timer ticks the test holds back: one tick, if the timer runs.
void RandomRun::tick()
{
    if (!f().Timer->Enabled())
        return;
    clock->Tick();
    ++count.ticks;
}

// An access key presses its button and clicks it 100 ms later from a timer of
// the button's own; that time is let pass at once.
void RandomRun::fireClickAnimations()
{
    auto* dispatcher = QAbstractEventDispatcher::instance();
    for (TButton* b : buttons()) {
        if (!b->isDown() || b == f().ButtonClose)
            continue;
        for (const auto& t : dispatcher->registeredTimers(b)) {
            if (t.interval != 100)
                continue;
            timers->Fire(b, t.timerId);
        }
    }
}

void RandomRun::execute(const Event& e)
{
    switch (e.kind) {
    case Kind::Press:
        QTest::mousePress(window(), e.button, e.mods, e.at);
        held |= e.button;
        pointer = e.at;
        ++count.pointer;
        break;
    case Kind::Release:
        QTest::mouseRelease(window(), e.button, e.mods, e.at);
        held &= ~Qt::MouseButtons(e.button);
        pointer = e.at;
        ++count.pointer;
        break;
    case Kind::Move:
        QTest::mouseMove(window(), e.at);
        pointer = e.at;
        ++count.pointer;
        break;
    case Kind::DoubleClick:
        QTest::mouseDClick(window(), e.button, e.mods, e.at);
        pointer = e.at;
        ++count.pointer;
        break;
    case Kind::ButtonClick:
    case Kind::MemoText:
    case Kind::MemoScroll:
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, e.at);
        pointer = e.at;
        ++count.clicks;
        break;
    case Kind::Key:
        if (!f().isActiveWindow()) {  // a box that closed may have left another window active
            f().activateWindow();
            QCoreApplication::processEvents();
        }
        QTest::keyClick(window(), e.key, e.mods);
        fireClickAnimations();
        ++count.keys;
        break;
    case Kind::KeyboardClick:
        if (!f().isActiveWindow()) {
            f().activateWindow();
            QCoreApplication::processEvents();
        }
        // Tab until the button has the focus (a disabled one never gets it), then Space.
        for (int i = 0; i < 8 && QApplication::focusWidget() != e.target; ++i)
            QTest::keyClick(window(), Qt::Key_Tab);
        if (QApplication::focusWidget() == e.target)
            QTest::keyClick(window(), Qt::Key_Space);
        ++count.keys;
        break;
    case Kind::Resize:
        f().resize(e.size);
        QCoreApplication::processEvents();
        ++count.resizes;
        break;
    case Kind::Tick:
        tick();
        QCoreApplication::processEvents();
        break;
    case Kind::Nothing:
        break;
    }
}

int RandomRun::faceOf(int n)
{
    TCard* c = card(n);
    const QImage& pic = c->Picture();
    const Model::TIdentity id = IdentityOf(c);
    if (id.Suit <= 3 && id.Rank >= 1 && id.Rank <= 13 && sameImage(pic, faceCells[13 * id.Suit + id.Rank - 1]))
        return 1;
    if (sameImage(pic, backCell))
        return 0;
    return -1;
}

void RandomRun::noteBox(QMessageBox* box)
{
    BoxSeen seen{box->text(), box->icon(), {}, f().ImageTable->size()};
    const bool playing = f().ButtonGiveUp->isEnabled();
    if (seen.icon == QMessageBox::Critical && seen.text == RangeText) {
        // Only a release of a run that a move on a table smaller than a card
        // left at a negative position may fail, and it fails before it changes anything.
        bool negative = false;
        for (int i = 1; i <= f().Game.Carried().Count; ++i) {
            TCard* c = card(f().Game.Carried().Items[i]);
            negative = negative || c->Left() < 0 || c->Top() < 0;
        }
        if (!f().Game.Drag().Dragging)
            seen.problem = QStringLiteral("range error while no run is carried");
        else if (!negative)
            seen.problem = QStringLiteral("range error although every carried card lies at a valid position");
        else if (!smallSinceLift && !tableSmall())
            seen.problem = QStringLiteral("range error, but the table was never smaller than a card in this drag");
        ++count.rangeErrors;
        if (count.rangeTables.size() < 12)
            count.rangeTables << QStringLiteral("%1x%2").arg(seen.table.width()).arg(seen.table.height());
    } else if (seen.icon == QMessageBox::NoIcon && seen.text == WinMessage) {
        if (!goalsFull(f().Game.Piles()))
            seen.problem = QStringLiteral("win message with goal piles not full");
        else if (!playing)
            seen.problem = QStringLiteral("win message outside a game");
    } else if (seen.icon == QMessageBox::NoIcon && seen.text == GiveUpMessage) {
        if (!playing)
            seen.problem = QStringLiteral("give-up message outside a game");
    } else if (seen.icon == QMessageBox::NoIcon && WinnableTexts.contains(seen.text)) {
        if (!playing)
            seen.problem = QStringLiteral("an answer about the position outside a game");
    } else if (seen.icon == QMessageBox::NoIcon && seen.text.startsWith(RecordHeading)) {
        // The record of games, during a game or between games; closed with OK, never reset.
        if (!hook->chosen.contains(QStringLiteral("成績")))
            seen.problem = QStringLiteral("the record of games shown without its menu entry");
    } else {
        seen.problem = QStringLiteral("unexpected message box (icon %1): %2").arg(int(seen.icon)).arg(seen.text);
    }
    if (box->windowTitle() != FormMain->Caption())
        seen.problem = QStringLiteral("message box title %1").arg(box->windowTitle());
    boxes << seen;
}

Before RandomRun::snapshot(const Event& e)
{
    Before b;
    b.piles = f().Game.Piles();
    b.dragging = f().Game.Drag().Dragging;
    b.carried = f().Game.Carried();
    b.seed = RandomSeed();
    b.deckReady = f().Game.Deck().Ready();
    b.timerEnabled = f().Timer->Enabled();
    b.memoVisible = f().MemoRule->Visible();
    auto bs = buttons();
    for (int i = 0; i < 6; ++i)
        b.enabled[i] = bs[i]->isEnabled();
    b.focus = QApplication::focusWidget();
    b.windowFocus = f().focusWidget();
    auto* focusButton = qobject_cast<QAbstractButton*>(b.windowFocus);
    b.focusPressed = focusButton && focusButton->isDown();
    b.memoText = f().MemoRule->toPlainText();
    if (f().Game.Offers(TCommand::Undo))
        b.undo = pilesOf(f().Game.Play().History().Undo.back());
    if (f().Game.Offers(TCommand::Redo))
        b.redo = pilesOf(f().Game.Play().History().Redo.back());
    QRect memo = rectIn(f().MemoRule);
    bool pointerKind = e.kind == Kind::Press || e.kind == Kind::Release || e.kind == Kind::Move ||
                       e.kind == Kind::DoubleClick || e.kind == Kind::ButtonClick || e.kind == Kind::MemoText ||
                       e.kind == Kind::MemoScroll;
    // A point in the memo's place may reach it even while it is hidden (the
    // first click of a double-click on the rules button may show it), and a
    // press in the memo grabs the pointer, so its release counts wherever it is.
    b.memoTouched = pointerKind && (memo.contains(e.at) || (b.memoVisible && held != Qt::NoButton));
    return b;
}

QString RandomRun::checkStamp(const Before& b)
{
    // The first tick builds and shuffles the deck (51 draws) before its stamp.
    RandomCopy g{b.seed};
    if (!b.deckReady)
        g.Skip(51);
    int n = int(g.Below(52));
    int x = int(g.Below(std::uint32_t(f().width())));
    int y = int(g.Below(std::uint32_t(f().height())));
    const QImage& table = f().ImageTable->Picture();
    QRect stamp(x - CardWidth / 2, y - CardHeight / 2, CardWidth, CardHeight);
    QRect shown = stamp.intersected(table.rect());
    if (shown.isEmpty())
        return {};
    const Model::TIdentity id = IdentityOf(card(n));
    const QImage& face = faceCells[13 * id.Suit + id.Rank - 1];
    ++count.stamps;
    if (!sameImageArea(table, shown.topLeft(), face, shown.topLeft() - stamp.topLeft(), shown.size()))
        return QStringLiteral("the tick did not stamp card %1 centred on (%2, %3)").arg(n).arg(x).arg(y);
    return {};
}

// Taking back brings the piles from before the last action, making again
// those from after the last action taken back; a hint changes nothing. Keys
// typed into the rules text are the text's own.
QString RandomRun::checkHistory(const Event& e, const Before& b)
{
    // Two entries taken in one event (a double-click into the open menu):
    // only a hint with one other entry can be told apart.
    QStringList taken = hook->chosen;
    taken.removeAll(QStringLiteral("ヒント"));
    if (taken.size() > 1)
        return {};
    QString asked = taken.isEmpty() ? (hook->chosen.isEmpty() ? QString() : QStringLiteral("ヒント")) : taken.front();
    // A double-click whose first press opened the table's menu: the entry
    // taken may lay a card under the pointer (taking back brings it again),
    // which the second press then plays, as a double-click does.
    if (e.kind == Kind::DoubleClick && !hook->chosen.isEmpty())
        return {};
    // The solver's answer may open its box while a key is handled; the key
    // then goes to the box, not to the table.
    if (e.kind == Kind::Key && !boxes.isEmpty())
        return {};
    // While the rules are shown the table's keys wait (see checkRulesText).
    if (e.kind == Kind::Key && b.focus != f().MemoRule && !b.memoVisible) {
        const bool ctrl = e.mods == Qt::ControlModifier;
        const bool ctrlShift = e.mods == (Qt::ControlModifier | Qt::ShiftModifier);
        if ((e.key == Qt::Key_Z && ctrl) || e.key == Qt::Key_Backspace)
            asked = QStringLiteral("元に戻す");
        else if ((e.key == Qt::Key_Y && ctrl) || (e.key == Qt::Key_Z && ctrlShift))
            asked = QStringLiteral("やり直し");
        else if (e.key == Qt::Key_H)
            asked = QStringLiteral("ヒント");
    }
    if (asked.isEmpty())
        return {};
    const std::array<TPile, 13>* want = &b.piles;
    if (asked == QStringLiteral("元に戻す") && b.undo)
        want = &*b.undo;
    else if (asked == QStringLiteral("やり直し") && b.redo)
        want = &*b.redo;
    for (int p = 0; p < PileCount; ++p)
        if (!samePile(f().Game.Piles()[p], (*want)[p]))
            return QStringLiteral("%1 left pile %2 other than it should").arg(asked).arg(p);
    if (f().Game.Drag().Dragging != b.dragging)
        return QStringLiteral("%1 changed the drag").arg(asked);
    return {};
}

// The keyboard's frame shows only in a game with the keyboard on the table,
// around the chosen cards as they lie now; a run taken up by key lies where
// it was taken up.
QString RandomRun::checkSelection(const Event& e, const Before& b)
{
    TFormMain& m = f();
    const bool played = e.kind == Kind::Key && (e.key == Qt::Key_Return || e.key == Qt::Key_G) && e.mods == Qt::NoModifier;
    for (int p = 0; played && p < PileCount; ++p)
        if (!samePile(m.Game.Piles()[p], b.piles[p])) {
            ++count.keyMoves;
            break;
        }
    const TSelectionFrame* frame = m.Game.Marks().SelectionFrame;
    if (!frame->Shown())
        return {};
    if (!m.Game.Play().Playing() || !m.Game.Play().Keys().Shown || m.ActiveControl() || !m.hasFocus() || m.MemoRule->Visible())
        return QStringLiteral("the selection shows with the keyboard off the table, under the rules or between games");
    const TPile taken = m.Game.Piles()[m.Game.Play().Keys().TakenPile];
    if (m.Game.Play().Keys().Taken && (m.Game.Play().Keys().TakenSlot > taken.Count || taken.Items[m.Game.Play().Keys().TakenSlot] != m.Game.Play().Keys().TakenCard ||
                         !card(m.Game.Play().Keys().TakenCard)->Enabled()))
        return QStringLiteral("the run taken up by key left pile %1").arg(int(m.Game.Play().Keys().TakenPile));
    const TSlot chosen = m.Game.Play().Keys().Taken ? TSlot(m.Game.Piles()[m.Game.Play().Keys().Pile].Count) : m.Game.Play().Keys().Slot;
    if (frame->Chosen() != CardsArea(m.Game.Deck(), m.Game.Play().Shown(), m.Game.Play().Keys().Pile, chosen))
        return QStringLiteral("the frame lies elsewhere than pile %1, slot %2").arg(int(m.Game.Play().Keys().Pile)).arg(int(chosen));
    return {};
}

// With automatic goal-in on, no top card may be left that fits its goal pile.
QString RandomRun::checkAutoGoalDone()
{
    const int hand = f().Game.Piles()[HandPile].Count;
    for (int p = HandPile; p <= LastTableauPile; ++p) {
        const TPile pile = f().Game.Piles()[p];
        if (pile.Count == 0 || (IsTableauPile(p) && pile.Count == 1 && hand != 0))
            continue;
        const Model::TIdentity id = IdentityOf(card(pile.Items[pile.Count]));
        if (f().Game.Piles()[id.Suit].Count == id.Rank - 1)
            return QStringLiteral("automatic goal-in left card %1 on pile %2, which fits goal pile %3")
                .arg(int(pile.Items[pile.Count])).arg(p).arg(int(id.Suit));
    }
    return {};
}

QString RandomRun::checkCards()
{
    if (!f().Game.Deck().Ready()) {
        for (TCard* c : f().Game.Deck().Cards)
            if (c)
                return QStringLiteral("a card exists before the first tick");
        return {};
    }
    for (auto named : {&RandomRun::checkDeck, &RandomRun::checkEveryCardOnce})
        if (QString failure = (this->*named)(); !failure.isEmpty())
            return failure;
    if (!inGame) {
        if (f().Game.Drag().Dragging)
            return QStringLiteral("a run is carried outside a game");
        return {};
    }
    for (auto named : {&RandomRun::checkPiles, &RandomRun::checkCarriedRun})
        if (QString failure = (this->*named)(); !failure.isEmpty())
            return failure;
    if (goalsFull(f().Game.Piles()))
        return QStringLiteral("all goal piles are full but the game goes on");
    return {};
}

// The deck: 52 cards with their numbers, each identity once, each showing
// its face or the back, shown during a game and hidden outside one.
QString RandomRun::checkDeck()
{
    std::array<int, 52> identities{};
    for (int n = 0; n < CardCount; ++n) {
        TCard* c = card(n);
        if (!c)
            return QStringLiteral("card %1 is missing").arg(n);
        if (c->Tag() != n)
            return QStringLiteral("card %1 has tag %2").arg(n).arg(c->Tag());
        const Model::TIdentity id = IdentityOf(c);
        if (id.Suit > 3 || id.Rank < 1 || id.Rank > 13)
            return QStringLiteral("card %1 has suit %2 rank %3").arg(n).arg(int(id.Suit)).arg(int(id.Rank));
        if (identities[13 * id.Suit + id.Rank - 1]++)
            return QStringLiteral("two cards are suit %1 rank %2").arg(int(id.Suit)).arg(int(id.Rank));
        if (c->size() != QSize(CardWidth, CardHeight))
            return QStringLiteral("card %1 is %2 x %3").arg(n).arg(c->width()).arg(c->height());
        if (c->Transparent())
            return QStringLiteral("card %1 is left transparent").arg(n);
        faceState[n] = faceOf(n);
        if (faceState[n] < 0)
            return QStringLiteral("card %1 shows neither its face nor the back").arg(n);
        if (c->Visible() != inGame)
            return QStringLiteral("card %1 is %2 %3 a game")
                .arg(n)
                .arg(either(c->Visible(), "visible", "hidden"), either(inGame, "during", "outside"));
    }
    return {};
}

// Every card in one pile, or carried while dragging; during a game, none lost.
QString RandomRun::checkEveryCardOnce()
{
    TFormMain& m = f();
    std::array<int, 52> seen{};
    for (int p = 0; p < PileCount; ++p) {
        if (m.Game.Piles()[p].Count > 24)
            return QStringLiteral("pile %1 holds %2 cards").arg(p).arg(int(m.Game.Piles()[p].Count));
        for (int s = 1; s <= m.Game.Piles()[p].Count; ++s)
            ++seen[m.Game.Piles()[p].Items[s]];
    }
    if (m.Game.Drag().Dragging)
        for (int i = 1; i <= m.Game.Carried().Count; ++i)
            ++seen[m.Game.Carried().Items[i]];
    for (int n = 0; n < CardCount; ++n) {
        if (seen[n] > 1)
            return QStringLiteral("card %1 lies in %2 places").arg(n).arg(seen[n]);
        if (inGame && seen[n] == 0)
            return QStringLiteral("card %1 lies in no pile").arg(n);
    }
    return {};
}

// Each pile at its place, each card at its slot's place with the face,
// enabled state and stacking order its pile gives it.
QString RandomRun::checkPiles()
{
    TFormMain& m = f();
    std::array<int, 52> z{};
    z.fill(-1);
    const QObjectList& layer = m.GraphicLayer()->children();
    for (int i = 0; i < layer.size(); ++i)
        if (auto* c = qobject_cast<TCard*>(layer[i]))
            z[c->Tag()] = i;
    for (int p = 0; p < PileCount; ++p) {
        const TPile pile = m.Game.Piles()[p];
        if (pile.X != PlaceOf(p).X || pile.Y != PlaceOf(p).Y)
            return QStringLiteral("pile %1 lies at (%2, %3)").arg(p).arg(int(pile.X)).arg(int(pile.Y));
        bool faceDownAllowed = p == HandPile || IsTableauPile(p);
        for (int s = 1; s <= pile.Count; ++s) {
            int n = pile.Items[s];
            TCard* c = card(n);
            QPoint want(CardPlace(p, s).X, CardPlace(p, s).Y);
            QString where = QStringLiteral("card %1 at slot %2 of pile %3").arg(n).arg(s).arg(p);
            if (c->pos() != want)
                return QStringLiteral("%1 lies at (%2, %3), not (%4, %5)")
                    .arg(where).arg(c->Left()).arg(c->Top()).arg(want.x()).arg(want.y());
            bool up = faceState[n] == 1;
            if (IsGoalPile(p)) {
                if (!up)
                    return where + QStringLiteral(" is face down on a goal pile");
                if (c->Enabled())
                    return where + QStringLiteral(" is enabled on a goal pile");
                if (const Model::TIdentity id = IdentityOf(c); id.Suit != p || id.Rank != s)
                    return QStringLiteral("%1 is suit %2 rank %3 on a goal pile")
                        .arg(where)
                        .arg(int(id.Suit))
                        .arg(int(id.Rank));
            } else {
                if (c->Enabled() != up)
                    return QStringLiteral("%1 is %2 but %3")
                        .arg(where, either(up, "face up", "face down"), either(c->Enabled(), "enabled", "disabled"));
                if (!up && !faceDownAllowed)
                    return where + QStringLiteral(" is face down");
                bool top = s == pile.Count;
                // While a run is carried, the card it uncovered may still lie face down.
                bool uncovered = m.Game.Drag().Dragging && top && p == m.Game.Drag().SourcePile;
                if (top && !up && !uncovered)
                    return where + QStringLiteral(" is the top card but face down");
                if (p == HandPile && !top && up)
                    return where + QStringLiteral(" is face up inside the hand");
                if (IsTableauPile(p) && s > 1 && !up && faceState[pile.Items[s - 1]] == 1)
                    return where + QStringLiteral(" is face down on a face-up card");
            }
            if (s > 1 && z[n] < z[pile.Items[s - 1]])
                return where + QStringLiteral(" lies beneath the card under it");
        }
    }
    return {};
}

// A carried run holds cards, every one face up and enabled.
QString RandomRun::checkCarriedRun()
{
    TFormMain& m = f();
    if (!m.Game.Drag().Dragging)
        return {};
    for (int i = 1; i <= m.Game.Carried().Count; ++i) {
        int n = m.Game.Carried().Items[i];
        if (faceState[n] != 1 || !card(n)->Enabled())
            return QStringLiteral("carried card %1 is face down or disabled").arg(n);
    }
    if (m.Game.Carried().Count == 0)
        return QStringLiteral("an empty run is carried");
    return {};
}

QString RandomRun::check(const Event& e, const Before& b)
{
    if (!strayMessages.isEmpty())
        return QStringLiteral("Qt reported: %1").arg(strayMessages.join(QStringLiteral(" | ")));
    Acted acted;
    const std::function<QString()> checks[] = {
        [&] { return checkBoxesAndButtons(b, acted); },
        [&] { return checkRandomSource(e, b, acted); },
        [&] { return checkPhase(); },
        [&] { return checkAutoCaption(); },
        [&] { return checkRulesText(e, b, acted); },
        [&] { return checkTabCycle(e, b); },
        [&] { return checkFocus(e, b); },
        [&] { return checkLayout(); },
        [&] { return checkCarriedPlace(e, b, acted); },
        [&] { return checkCards(); },
        [&] { return checkHistory(e, b); },
        [&] { return checkAutoGoal(e, b, acted); },
        [&] { return checkSelection(e, b); },
    };
    for (const auto& named : checks)
        if (QString failure = named(); !failure.isEmpty())
            return failure;
    return {};
}

// Message boxes and the buttons that acted; a game that started or ended
// moves the model on.
QString RandomRun::checkBoxesAndButtons(const Before& b, Acted& acted)
{
    TFormMain& m = f();
    bool started = false, ended = false, gaveUp = false;
    int endBoxes = 0;
    for (const BoxSeen& box : boxes) {
        if (!box.problem.isEmpty())
            return QStringLiteral("%1 (table %2 x %3)").arg(box.problem).arg(box.table.width()).arg(box.table.height());
        if (box.text == RangeText) {
            acted.rangeError = true;
        } else if (WinnableTexts.contains(box.text) || box.text.startsWith(RecordHeading)) {
            continue;  // the answers to the table's menu
        } else {
            ++endBoxes;
            ended = true;
            if (box.text == GiveUpMessage) {
                gaveUp = true;
                ++count.giveUps;
            } else {
                ++count.wins;
            }
        }
    }
    if (endBoxes > 1)
        return QStringLiteral("%1 end-of-game messages in one event").arg(endBoxes);
    auto bs = buttons();
    int giveUpClicks = 0;
    for (QAbstractButton* a : activations) {
        int i = int(std::find(bs.begin(), bs.end(), a) - bs.begin());
        if (a == m.ButtonClose)
            return QStringLiteral("the close button was clicked");
        if (!b.enabled[i])
            return QStringLiteral("%1 acted while disabled").arg(a->objectName());
        if ((a == m.ButtonStart || a == m.ButtonNewGame) && b.deckReady && !started) {
            started = true;
            acted.newGames += a == m.ButtonNewGame;
        }
        acted.autoClicks += a == m.ButtonAuto;
        acted.ruleClicks += a == m.ButtonRule;
        giveUpClicks += a == m.ButtonGiveUp;
    }
    if (gaveUp != (giveUpClicks > 0))
        return QStringLiteral("give-up clicked %1 times, give-up message shown %2")
            .arg(giveUpClicks)
            .arg(either(gaveUp, "once", "never"));
    if (started && ended)
        return QStringLiteral("a game started and ended in one event");
    if (started) {
        inGame = true;
        ++count.games;
        style = chance(0.65) ? Style::Player : Style::Chaos;
        count.playerGames += style == Style::Player;
        plan.clear();
        plannedMoves = 0;
    }
    if (ended)
        inGame = false;
    autoToggles += acted.autoClicks;
    return {};
}

// The random source: three draws a tick, a shuffle of 51 on the first tick
// and for every new game, nothing else; each tick's stamp where its draws put it.
QString RandomRun::checkRandomSource(const Event& e, const Before& b, const Acted& acted)
{
    TFormMain& m = f();
    const bool ticked = e.kind == Kind::Tick && b.timerEnabled;
    if (RandomSeed() != SeedAfter(b.seed, (ticked ? 3 : 0) + (ticked && !b.deckReady ? 51 : 0) + 51 * acted.newGames))
        return QStringLiteral("the random source moved on unexpectedly");
    if (ticked && !b.deckReady && !m.Game.Deck().Ready())
        return QStringLiteral("the first tick did not build the deck");
    if (m.Game.Deck().Ready() && !tablePicture.isValid())
        tablePicture = m.ImageTable->Picture().size();
    if (tablePicture.isValid() && m.ImageTable->Picture().size() != tablePicture)
        return QStringLiteral("the table picture changed its size");
    if (ticked)
        return checkStamp(b);
    return {};
}

// The phase: buttons and timer.
QString RandomRun::checkPhase()
{
    TFormMain& m = f();
    struct { TButton* b; bool on; const char* name; } phase[] = {
        {m.ButtonStart, !inGame, "start"}, {m.ButtonNewGame, !inGame, "new-game"}, {m.ButtonGiveUp, inGame, "give-up"},
        {m.ButtonAuto, inGame, "auto"},    {m.ButtonRule, true, "rules"},         {m.ButtonClose, true, "close"}};
    for (auto& p : phase)
        if (p.b->isEnabled() != p.on)
            return QStringLiteral("the %1 button is %2 %3 a game")
                .arg(QLatin1String(p.name), either(p.on, "disabled", "enabled"), either(inGame, "during", "outside"));
    if (m.Timer->Enabled() == inGame || FrameClock::Joined(m.Timer) != m.Timer->Enabled() || m.Timer->Interval() != 1)
        return QStringLiteral("the timer is %1 %2 a game")
            .arg(either(m.Timer->Enabled(), "on", "off"), either(inGame, "during", "outside"));
    return {};
}

// Automatic goal-in: its mode and caption follow its clicks.
QString RandomRun::checkAutoCaption()
{
    TFormMain& m = f();
    const bool autoOn = autoToggles % 2 == 1;
    const QString caption = autoToggles == 0 ? AutoCaptionAtStart : autoOn ? AutoCaptionOn : AutoCaptionOff;
    if (m.Game.Play().AutoMode() != autoOn || m.ButtonAuto->Caption() != caption)
        return QStringLiteral("automatic goal-in is %1 with caption %2")
            .arg(either(m.Game.Play().AutoMode(), "on", "off"), m.ButtonAuto->Caption());
    return {};
}

// The rules text: its button switches it, a click in its text hides it, its
// scroll bar leaves it shown.
QString RandomRun::checkRulesText(const Event& e, const Before& b, const Acted& acted)
{
    TFormMain& m = f();
    std::optional<bool> memoExpected = acted.ruleClicks % 2 ? !b.memoVisible : b.memoVisible;
    if (e.kind == Kind::MemoText && b.memoVisible && rectIn(m.MemoRule->viewport()).contains(e.at))
        memoExpected = false;
    else if (e.kind == Kind::MemoScroll && b.memoVisible && rectIn(m.MemoRule->verticalScrollBar()).contains(e.at))
        memoExpected = true;
    else if (e.kind == Kind::Key && e.key == Qt::Key_Escape && b.memoVisible && boxes.isEmpty() && !b.focusPressed)
        memoExpected = false;  // Escape puts the rules away, wherever the keyboard is
    else if (e.kind == Kind::Key && e.key == Qt::Key_Escape && b.focusPressed)
        memoExpected = b.memoVisible;  // but a button held down by the pointer takes it, to cancel the press
    else if (b.memoTouched)
        memoExpected.reset();
    if (memoExpected && m.MemoRule->Visible() != *memoExpected)
        return QStringLiteral("the rules text is %1").arg(QLatin1String(m.MemoRule->Visible() ? "shown" : "hidden"));
    // It is read-only, whatever reaches it.
    if (m.MemoRule->toPlainText() != b.memoText)
        return QStringLiteral("the rules text changed");
    // Shown, it has the keys: none reaching it or the window plays on the table beneath.
    const bool keyForRules = e.kind == Kind::Key && !(e.mods & Qt::AltModifier) && b.memoVisible &&
                             (b.windowFocus == m.MemoRule || b.windowFocus == &m) && boxes.isEmpty();
    for (int p = 0; keyForRules && p < PileCount; ++p)
        if (!samePile(m.Game.Piles()[p], b.piles[p]))
            return QStringLiteral("a key played on the table under the rules");
    return {};
}

// Tab cycles through the enabled game buttons, the rules button and the
// shown memo, never reaching the close button; from the memo it moves on.
QString RandomRun::checkTabCycle(const Event& e, const Before& b)
{
    TFormMain& m = f();
    if (e.kind != Kind::Key || (e.key != Qt::Key_Tab && e.key != Qt::Key_Backtab))
        return {};
    // The solver's answer may open its box while the key is handled; the box
    // then has the keyboard, and the window gets it back only when activated.
    if (!boxes.isEmpty())
        return {};
    auto bs = buttons();
    QWidget* now = QApplication::focusWidget();
    bool inCycle = (now == m.MemoRule && m.MemoRule->Visible()) ||
                   (now && now != m.ButtonClose && std::find(bs.begin(), bs.end(), now) != bs.end() && now->isEnabled());
    if (!inCycle)
        return QStringLiteral("Tab left the focus on %1").arg(now ? now->objectName() : QStringLiteral("nothing"));
    if (b.focus == m.MemoRule && now == m.MemoRule)
        return QStringLiteral("Tab does not leave the rules text");
    if (m.MemoRule->toPlainText() != b.memoText)
        return QStringLiteral("Tab changed the rules text");
    return {};
}

// The focus never rests on a disabled button or on hidden rules: a control
// that loses it that way leaves it with the window itself. A button takes
// it by Tab only, never by the pointer.
QString RandomRun::checkFocus(const Event& e, const Before& b)
{
    TFormMain& m = f();
    QWidget* focus = m.focusWidget();
    const bool pointer = e.kind == Kind::Press || e.kind == Kind::Release || e.kind == Kind::DoubleClick ||
                         e.kind == Kind::ButtonClick;
    if (pointer && focus != b.windowFocus && qobject_cast<TButton*>(focus))
        return QStringLiteral("the pointer gave %1 the focus").arg(focus->objectName());
    auto gone = [](QWidget* w) { return !w->isEnabled() || !w->isVisible(); };
    if (focus && focus != &m && gone(focus))
        return QStringLiteral("the focus rests on %1, which is disabled or hidden").arg(focus->objectName());
    if (b.windowFocus && b.windowFocus != &m && b.windowFocus != focus && gone(b.windowFocus) && focus != &m)
        return QStringLiteral("the focus went on from %1 to %2")
            .arg(b.windowFocus->objectName(), focus ? focus->objectName() : QStringLiteral("nothing"));
    return {};
}

// The window never shrinks below its design size; the layout follows it: the
// bar along the bottom, the table above it.
QString RandomRun::checkLayout()
{
    TFormMain& m = f();
    const QSize w = m.size();
    if (w.width() < DesignSize.width() || w.height() < DesignSize.height())
        return QStringLiteral("the window shrank to %1 x %2").arg(w.width()).arg(w.height());
    if (w.height() >= BarHeight &&
        (m.PanelMain->geometry() != QRect(0, w.height() - BarHeight, w.width(), BarHeight) ||
         m.ImageTable->geometry() != QRect(0, 0, w.width(), w.height() - BarHeight)))
        return QStringLiteral("the bar or the table is out of place in a %1 x %2 window")
            .arg(w.width())
            .arg(w.height());
    return {};
}

// The drag state, where a carried run may lie, and a release that failed
// with the range error changing nothing.
QString RandomRun::checkCarriedPlace(const Event& e, const Before& b, const Acted& acted)
{
    TFormMain& m = f();
    if (!m.Game.Drag().Dragging)
        smallSinceLift = false;
    else if (!b.dragging)
        smallSinceLift = tableSmall();
    else
        smallSinceLift = smallSinceLift || tableSmall();
    if (m.Game.Drag().Dragging && !smallSinceLift)
        for (int i = 1; i <= m.Game.Carried().Count; ++i) {
            TCard* c = card(m.Game.Carried().Items[i]);
            if (c->Left() < 0 || c->Top() < 0)
                return QStringLiteral("carried card %1 lies at (%2, %3)")
                    .arg(int(m.Game.Carried().Items[i]))
                    .arg(c->Left())
                    .arg(c->Top());
        }
    if (acted.rangeError && e.kind == Kind::Release) {
        if (!m.Game.Drag().Dragging || !samePile(m.Game.Carried(), b.carried))
            return QStringLiteral("a release that failed changed the carried run");
        for (int p = 0; p < PileCount; ++p)
            if (!samePile(m.Game.Piles()[p], b.piles[p]))
                return QStringLiteral("a release that failed changed pile %1").arg(p);
    }
    return {};
}

// After a release that ended a drag, and after switching automatic goal-in
// on, no card that fits its goal pile may be left. Switched on while a run
// is carried, the goal-in waits for the drop.
QString RandomRun::checkAutoGoal(const Event& e, const Before& b, const Acted& acted)
{
    TFormMain& m = f();
    if (inGame && m.Game.Play().AutoMode()) {
        bool dropped = e.kind == Kind::Release && b.dragging && !m.Game.Drag().Dragging;
        bool switchedOn = acted.autoClicks == 1 && e.kind != Kind::DoubleClick && !m.Game.Drag().Dragging;
        if (dropped || switchedOn)
            if (QString left = checkAutoGoalDone(); !left.isEmpty())
                return left;
    }
    int goalCards = 0;
    for (int p = 0; p < 4; ++p)
        goalCards += m.Game.Piles()[p].Count;
    count.goalCards = std::max<long>(count.goalCards, inGame ? goalCards : 0);
    return {};
}

long environmentNumber(const char* name, long fallback);

QString RandomRun::Run()
{
    TGameTuning::FlightStepFloor = std::chrono::microseconds{0};
    TWorker::RunInPlace = true;
    TGameTuning::SolverBudget = RunSolverBudget;
    MainWindowFixture fixture(true);  // the timer is held until the test's clock is in place
    TFormMain& m = f();

    clock.emplace();
    m.Timer->SetEnabled(true);  // as the window starts: the timer on, no tick yet
    m.activateWindow();
    if (!QTest::qWaitForWindowActive(&m))
        return QStringLiteral("the main window does not become active");
    m.resize(DesignSize);
    QCoreApplication::processEvents();

    const QImage& sheet = FormTrump->ImageTrump->Picture();
    for (int s = 0; s < 4; ++s)
        for (int r = 1; r <= 13; ++r)
            faceCells[13 * s + r - 1] = sheet.copy((r - 1) * CardWidth, s * CardHeight, CardWidth, CardHeight)
                                            .convertToFormat(QImage::Format_RGB32);
    backCell = sheet.copy(0, 384, CardWidth, CardHeight).convertToFormat(QImage::Format_RGB32);

    BoxHook hook;
    this->hook = &hook;
    hook.onShown = [this](QMessageBox* box) { noteBox(box); };
    const Model::TRecord recordBefore = RecordOfGames();
    qApp->installEventFilter(&hook);
    std::vector<QMetaObject::Connection> connections;
    for (TButton* b : buttons())
        connections.push_back(QObject::connect(b, &QAbstractButton::clicked, b, [this, b] { recordActivation(b); }));
    MessageFilter messages;
    TimerGate gate(&m);
    timers = &gate;
    long stalls = environmentNumber("LANTERN_RANDOM_STALLS", 0);
    CrashNote crash(seed);
    strayMessages.clear();

    auto cleanUp = [&] {
        clock.reset();
        timers = nullptr;
        TWorker::RunInPlace = false;
        TGameTuning::SolverBudget = Model::DefaultBudget;
        qApp->removeEventFilter(&hook);
        for (auto& c : connections)
            QObject::disconnect(c);
        // Let go of any button still held, so that the next suite starts clean.
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (held & b)
                QTest::mouseRelease(window(), b, Qt::NoModifier, QPoint(-5, -5));
    };

    Event none;
    none.kind = Kind::Nothing;
    Before initial = snapshot(none);
    activations.clear();
    boxes.clear();
    QString failure = check(none, initial);
    for (eventNo = 0; failure.isEmpty() && eventNo < events; ++eventNo) {
        crashEvent = std::sig_atomic_t(eventNo);
        Event e = nextEvent();
        if (e.kind == Kind::ButtonClick)
            e.at = rectIn(e.target).center();
        if (e.kind != Kind::Resize && e.kind != Kind::Tick && e.kind != Kind::Key && e.kind != Kind::KeyboardClick)
            e.at = safe(e.at);
        QString text = describe(e);
        if (trace)
            std::fprintf(stderr, "%ld: %s\n", eventNo, qPrintable(text));
        recent.push_back(QStringLiteral("%1: %2").arg(eventNo).arg(text));
        if (recent.size() > 30)
            recent.pop_front();
        // A copy that checks the gate lets real time pass where it matters.
        if (const std::chrono::milliseconds stall(600); stalls > 0 && timers->Waiting(stall)) {
            --stalls;
            std::this_thread::sleep_for(stall);
        }
        timers->Elapse();
        Before b = snapshot(e);
        activations.clear();
        boxes.clear();
        hook.chosen.clear();
        execute(e);
        failure = check(e, b);
        if (trace)
            std::fprintf(stderr, "%s\n", qPrintable(traceState()));
        if (!failure.isEmpty())
            break;
        if (digestEvents > 0 && (eventNo + 1) % digestEvents == 0)
            qInfo("%ld events: %ld games, %ld won; digest %016llx", eventNo + 1, count.games, count.wins,
                  static_cast<unsigned long long>(digest()));
    }
    const std::uint64_t finalDigest = digest();
    if (!failure.isEmpty()) {
        QStringList lines;
        lines << QStringLiteral("seed %1 event %2: %3").arg(seed).arg(eventNo).arg(failure);
        lines << QStringLiteral("replay: LANTERN_RANDOM_SEED=%1 LANTERN_RANDOM_EVENTS=%2 (digest %3)")
                     .arg(seed)
                     .arg(eventNo + 1)
                     .arg(finalDigest, 16, 16, QLatin1Char('0'));
        lines << stateSummary();
        lines << QStringLiteral("last events:");
        for (const QString& r : recent)
            lines << QStringLiteral("  ") + r;
        cleanUp();
        return lines.join(QLatin1Char('\n'));
    }
    cleanUp();
    // The record of games counted every deal, win and give-up of the run.
    const Model::TRecord record = RecordOfGames();
    if (record.Started - recordBefore.Started != count.games || record.Won - recordBefore.Won != count.wins ||
        record.GivenUp - recordBefore.GivenUp != count.giveUps)
        return QStringLiteral("the record of games counted %1 started, %2 won, %3 given up")
            .arg(record.Started - recordBefore.Started)
            .arg(record.Won - recordBefore.Won)
            .arg(record.GivenUp - recordBefore.GivenUp);
    qInfo("seed %u: %ld events; %ld games (%ld played by rule), %ld won, %ld given up; most goal cards %ld; "
          "%ld ticks, %ld stamps checked; %ld pointer events, %ld clicks, %ld keys (%ld moves), %ld resizes, %ld context menus; "
          "%ld range errors (tables %s); digest %016llx",
          seed, events, count.games, count.playerGames, count.wins, count.giveUps, count.goalCards, count.ticks,
          count.stamps, count.pointer, count.clicks, count.keys, count.keyMoves, count.resizes, hook.menus, count.rangeErrors,
          qPrintable(count.rangeTables.join(QLatin1Char(' '))), static_cast<unsigned long long>(finalDigest));
    return {};
}

long environmentNumber(const char* name, long fallback)
{
    QByteArray v = qgetenv(name);
    if (v.isEmpty())
        return fallback;
    bool ok = false;
    long n = v.toLong(&ok);
    return ok ? n : fallback;
}

}  // namespace

class TestRandom : public QObject {
    Q_OBJECT

public:
    // A long run outlasts QtTest's five-minute watchdog: unless told
    // otherwise, it gets 10 ms an event, and never less than the five minutes.
    static void initMain()
    {
        if (qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
            return;
        long events = environmentNumber("LANTERN_RANDOM_EVENTS", DefaultEvents);
        qint64 ms = std::max<qint64>(300000, qint64(events) * 10);
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(ms));
    }

private slots:
    void randomInputKeepsTheGameWhole()
    {
        auto seed = std::uint32_t(environmentNumber("LANTERN_RANDOM_SEED", DefaultSeed));
        long events = environmentNumber("LANTERN_RANDOM_EVENTS", DefaultEvents);
        bool trace = qEnvironmentVariableIntValue("LANTERN_RANDOM_TRACE") != 0;
        QVERIFY(events > 0);
        RandomRun run(seed, events, trace, environmentNumber("LANTERN_RANDOM_DIGEST", DefaultDigestEvents));
        QString failure = run.Run();
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
    }

    // A seed decides its run: two runs of it, each a process of its own and
    // both at once (so each runs under the other's load), print the same
    // digests all along and end alike, also where the second stops for a
    // while of real time with a widget's timer running. This seed's run drags
    // a selection of the rules text past its edge (event 1407), where the
    // text scrolls on a timer of its own, and later presses in what it
    // selected.
    void aSeedReplaysTheSameRun()
    {
        auto start = [](QProcess& run, int stalls) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("LANTERN_RANDOM_SEED"), QStringLiteral("8675309"));
            env.insert(QStringLiteral("LANTERN_RANDOM_EVENTS"), QStringLiteral("2000"));
            env.insert(QStringLiteral("LANTERN_RANDOM_DIGEST"), QStringLiteral("250"));
            env.insert(QStringLiteral("LANTERN_RANDOM_STALLS"), QString::number(stalls));
            env.remove(QStringLiteral("LANTERN_RANDOM_TRACE"));
            run.setProcessEnvironment(env);
            run.setProcessChannelMode(QProcess::MergedChannels);
            run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("randomInputKeepsTheGameWhole")});
        };
        QProcess first, second;
        start(first, 0);
        start(second, 12);
        auto digests = [](QProcess& run) {
            run.waitForFinished(-1);
            QStringList lines;
            for (const QString& line : QString::fromUtf8(run.readAll()).split(QLatin1Char('\n')))
                if (line.contains(QLatin1String("digest ")))
                    lines << line.section(QLatin1String("QINFO  : "), -1).trimmed();
            return std::pair(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, lines);
        };
        const auto [firstPassed, firstDigests] = digests(first);
        const auto [secondPassed, secondDigests] = digests(second);
        QVERIFY2(firstPassed && secondPassed, "a run of the seed failed");
        QCOMPARE(firstDigests.size(), 2000 / 250 + 1);  // every 250 events, and the summary
        QCOMPARE(secondDigests, firstDigests);
    }
};

QTEST_MAIN(TestRandom)
#include "test_random.moc"
