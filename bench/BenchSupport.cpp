/*
 * Builds a running game for benchmarks, puts it into chosen positions and measures what it costs.
 * The constructor leaves a shown, idle window with a built deck; Arrange relies on that deck to
 * turn suits and ranks into card numbers, and Settle then lets the pending events run. CPU time
 * comes from the kernel's process table, so it can be read for the X server as well as for this
 * process. The message box closer works on its own, through an event filter on the application.
 */
#include "BenchSupport.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

BenchTable::BenchTable()
{
    // The game ignores its command line; so do the windows made here.
    static int argc = 1;
    static char name[] = "lantern";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<TApplication>(argc, argv);
    Application->Initialize();
    Application->CreateForm(FormMain);
    Application->CreateForm(FormTrump);

    TFormMain& f = Form();
    // The form's constructor leaves the timer running, so it is stopped before the first events
    // are processed; otherwise extra stamps would draw random numbers and paint.
    f.Timer->SetEnabled(false);
    f.move(0, 0);
    f.show();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds{10};
    while (!(f.windowHandle() && f.windowHandle()->isExposed())) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the main window was never exposed");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The first tick, as the timer would run it: deck, shuffle, table, one stamp.
    f.TimerTimer(f.Timer);
    Settle(std::chrono::milliseconds{50});
}

BenchTable::~BenchTable()
{
    // TApplication closes both windows, which free the cards with them.
    app.reset();
    FormMain = nullptr;
    FormTrump = nullptr;
}

// Card numbers index the deck's present order, so a number found here holds only until that order
// changes.
int BenchTable::CardOf(TIdentity id)
{
    for (int n = 0; n < 52; ++n) {
        const Model::TIdentity shown = Form().Game.Deck().Order()[n];
        if (shown.Suit == id.Suit && shown.Rank == id.Rank)
            return n;
    }
    throw std::logic_error("no such card");
}

void BenchTable::Arrange(const std::vector<TPileLayout>& position)
{
    TGame& game = Form().Game;
    game.DrawTable();
    Model::TPosition arranged;
    arranged.Cards = game.Deck().Order();
    for (const TPileLayout& layout : position) {
        const int count = int(layout.Cards.size());
        const bool stacksFaceUp = layout.Pile == DiscardPile || IsGoalPile(layout.Pile);
        for (int i = 0; i < count; ++i) {
            int n = CardOf(layout.Cards[i]);
            arranged.Piles[layout.Pile].Push(n);
            // Of three cards on an ordinary pile, 0 and 1 lie face down and 2 face up.
            arranged.FaceUp[n] = stacksFaceUp || i == count - 1;
        }
    }
    game.Arrange(arranged);
    game.Place();
}

void BenchTable::Settle(std::chrono::milliseconds atLeast)
{
    auto until = std::chrono::steady_clock::now() + atLeast;
    // The body runs before the test, so even a wait of zero handles events once.
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    while (std::chrono::steady_clock::now() < until);
    QCoreApplication::processEvents();
}

std::vector<TIdentity> Run(int suit, int fromRank, int toRank)
{
    std::vector<TIdentity> cards;
    int step = fromRank <= toRank ? 1 : -1;
    // The end is tested after the push, so both ranks are included: 13 to 11 gives 13, 12, 11, and
    // equal ranks give one card.
    for (int r = fromRank;; r += step) {
        cards.push_back({suit, r});
        if (r == toRank)
            break;
    }
    return cards;
}

std::vector<TIdentity> Join(std::initializer_list<std::vector<TIdentity>> parts)
{
    std::vector<TIdentity> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

double ProcessCpuSeconds(long pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may itself hold spaces and parentheses, so fields are counted from the last
    // one.
    auto close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    // After the command come the state (field 3) and so on; utime and stime
    // are fields 14 and 15.
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    // Both times are in clock ticks: at 100 a second, 250 ticks are 2.5 seconds.
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

long XServerPid()
{
    const char* pid = std::getenv("LANTERN_XSERVER_PID");
    return pid ? std::atol(pid) : 0;
}

MessageBoxCloser::MessageBoxCloser()
{
    qApp->installEventFilter(this);
}

MessageBoxCloser::~MessageBoxCloser()
{
    qApp->removeEventFilter(this);
}

bool MessageBoxCloser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            ++Shown;
            LastShown = std::chrono::steady_clock::now();
            // Accepting waits for the event loop, after the show event is delivered; a box
            // destroyed sooner cancels the call.
            QTimer::singleShot(0, box, [box] { box->accept(); });
        }
    }
    return false;
}
