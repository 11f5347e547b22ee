// Starts exactly as the game does (app/LanternP.cpp) and watches it from
// inside: the time from the start of the process to the first painted table
// and the memory then; with "attract SECONDS", also the attract mode's tick
// rate and CPU over that many seconds, after one second to settle.
//
// The start of the process is taken from LANTERN_PROBE_T0 (seconds since the
// epoch, as bash's $EPOCHREALTIME gives it just before exec), else from the
// kernel's start time of the process (10 ms resolution).
// With LANTERN_XSERVER_PID set, the X server's CPU is reported as well.
//
// With "layout", it prints instead where a player clicks, as shell
// assignments in the main window's client coordinates: the centre of each
// button and of a card lying on each pile, as the layout and the table place
// them (NAME_x=... NAME_y=...). scripts/leakcheck clicks there.
#include "app/FormMain.h"
#include "cards/FormTrump.h"
#include "platform/Application.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include <time.h>
#include <unistd.h>

namespace {

// Seconds since the process started.
double sinceStart()
{
    if (const char* t0 = std::getenv("LANTERN_PROBE_T0")) {
        double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        return now - std::atof(t0);
    }
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22)
            startTicks = std::stoull(field);
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    return double(boot.tv_sec) + double(boot.tv_nsec) / 1e9 - double(startTicks) / double(sysconf(_SC_CLK_TCK));
}

// CPU time the process has used so far, in seconds.
double cpuUsed()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A field of /proc/self/status, in KiB.
long statusKiB(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + std::strlen(key) + 1);
    return -1;
}

double cpuSeconds(const std::string& pid)
{
    std::ifstream in("/proc/" + pid + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (stat.empty())
        return 0;
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long ticks = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i)
        if (i == 14 || i == 15)
            ticks += std::stoull(field);
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

std::string xserverPid()
{
    const char* pid = std::getenv("LANTERN_XSERVER_PID");
    return pid ? pid : "";
}

struct TProbe : QObject {
    double mainEntered = 0;
    double appMade = 0;     // the application object, with its window system connection
    double formsMade = 0;   // both windows created, just before the loop starts
    double windowPainted = -1;  // the first paint of the table picture at all
    double firstTick = -1;
    // CPU time used by then: at main, with the application object, with both windows, at the first tick.
    double cpuMain = 0, cpuApp = 0, cpuForms = 0, cpuTick = 0;
    double tablePainting = -1;  // the first paint of the table picture after the first tick
    long ticks = 0;
    int attractSeconds = 0;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (windowPainted < 0)
            windowPainted = sinceStart();
        if (FormMain->Game.Deck().Ready() && tablePainting < 0) {
            tablePainting = sinceStart();
            // Runs once the whole window, this paint included, is on its way
            // to the screen.
            QTimer::singleShot(0, this, [this] { tablePainted(); });
        }
        return false;
    }

    void tablePainted()
    {
        double painted = sinceStart();
        double cpu = cpuUsed();
        std::printf("startup_ms main=%.1f app=%.1f forms=%.1f window_painted=%.1f first_tick=%.1f table_painted=%.1f "
                    "cpu=%.1f cpu_main=%.1f cpu_app=%.1f cpu_forms=%.1f cpu_first_tick=%.1f "
                    "rss_kib=%ld rss_hwm_kib=%ld platform=%s clock=%s\n",
                    mainEntered * 1000, appMade * 1000, formsMade * 1000, windowPainted * 1000, firstTick * 1000,
                    painted * 1000, cpu * 1000, cpuMain * 1000, cpuApp * 1000, cpuForms * 1000, cpuTick * 1000,
                    statusKiB("VmRSS:"),
                    statusKiB("VmHWM:"), qPrintable(QGuiApplication::platformName()),
                    std::getenv("LANTERN_PROBE_T0") ? "exec" : "kernel");
        std::fflush(stdout);
        if (attractSeconds <= 0) {
            QCoreApplication::quit();
            return;
        }
        QTimer::singleShot(1000, Qt::PreciseTimer, this, [this] { measureAttract(); });
    }

    void measureAttract()
    {
        const std::string x = xserverPid();
        const long ticks0 = ticks;
        const double self0 = cpuSeconds("self");
        const double x0 = x.empty() ? 0 : cpuSeconds(x);
        const auto t0 = std::chrono::steady_clock::now();
        QTimer::singleShot(attractSeconds * 1000, Qt::PreciseTimer, this, [=, this] {
            double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            double self = (cpuSeconds("self") - self0) / wall * 100;
            double xs = x.empty() ? -1 : (cpuSeconds(x) - x0) / wall * 100;
            std::printf("attract seconds=%.2f ticks=%ld ticks_per_s=%.0f game_cpu_pct=%.1f xserver_cpu_pct=%.1f "
                        "rss_kib=%ld\n",
                        wall, ticks - ticks0, double(ticks - ticks0) / wall, self, xs, statusKiB("VmRSS:"));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
};

// Prints the points scripts/leakcheck clicks, from the window as it is built.
int printLayout()
{
    FormMain->Game.DrawTable();  // gives every pile its place
    auto print = [](const char* name, QPoint p) { std::printf("%s_x=%d %s_y=%d\n", name, p.x(), name, p.y()); };
    const std::pair<const char*, QWidget*> buttons[] = {
        {"start", FormMain->ButtonStart}, {"newgame", FormMain->ButtonNewGame}, {"giveup", FormMain->ButtonGiveUp},
        {"auto", FormMain->ButtonAuto},   {"rule", FormMain->ButtonRule},       {"close", FormMain->ButtonClose}};
    for (const auto& [name, button] : buttons)
        print(name, button->mapTo(FormMain, button->rect().center()));
    for (int p = 0; p <= 12; ++p) {
        std::string name = "pile" + std::to_string(p);
        print(name.c_str(), QPoint(FormMain->Game.Piles()[p].X + CardWidth / 2, FormMain->Game.Piles()[p].Y + CardHeight / 2));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    TProbe probe;
    probe.mainEntered = sinceStart();
    probe.cpuMain = cpuUsed();
    if (argc >= 3 && std::strcmp(argv[1], "attract") == 0)
        probe.attractSeconds = std::atoi(argv[2]);

    // As app/LanternP.cpp does.
    QGuiApplication::setDesktopFileName(QStringLiteral(LANTERN_APP_ID));
    TApplication app(argc, argv);
    probe.appMade = sinceStart();
    probe.cpuApp = cpuUsed();
    Application->Initialize();
    Application->CreateForm(FormMain);
    Application->CreateForm(FormTrump);
    probe.formsMade = sinceStart();
    probe.cpuForms = cpuUsed();
    if (argc >= 2 && std::strcmp(argv[1], "layout") == 0)
        return printLayout();

    // The watch: each tick is counted, and the table picture's paints seen.
    TNotifyEvent tick = FormMain->Timer->OnTimer;
    FormMain->Timer->OnTimer = [&probe, tick](TObject* sender) {
        tick(sender);
        if (probe.ticks++ == 0) {
            probe.firstTick = sinceStart();
            probe.cpuTick = cpuUsed();
        }
    };
    FormMain->ImageTable->installEventFilter(&probe);

    return Application->Run();  // as the game; the probe quits the loop itself
}
