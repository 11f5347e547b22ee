// Hints and the question whether the game can still be won. The solver runs
// on a worker thread on a copy of the position, so the window never waits
// for it; an answer that comes after the player has moved on is dropped.
#include "table/Game.h"

#include "model/AutoGoal.h"
#include "model/Move.h"

#include <algorithm>
#include <memory>

namespace {

// A hint stays marked until the next action, or for a few seconds.
constexpr int HintMs = 5000;
constexpr int NoteMs = 1500;

}  // namespace

const Model::TSolution* THints::Find(const TSolverQuestion& question) const
{
    for (const auto& [asked, answer] : Known)
        if (asked == question)
            return &answer;
    return nullptr;
}

void THints::Keep(const TSolverQuestion& question, const Model::TSolution& answer)
{
    std::erase_if(Known, [&](const auto& known) { return known.first == question; });
    if (Known.size() >= KnownAnswers)
        Known.erase(Known.begin());
    Known.emplace_back(question, answer);
}

Model::TPosition AfterMove(const Model::TPosition& position, const Model::TMove& move, bool autoGoal)
{
    Model::TPosition after = position;
    Model::Apply(after, move);
    if (autoGoal)
        Model::AutoGoal(after);
    return after;
}

namespace {

// A fixed order of positions, pile by pile.
bool Earlier(const Model::TPosition& a, const Model::TPosition& b)
{
    for (int p = 0; p < PileCount; ++p) {
        const Model::TStack &x = a.Piles[p], &y = b.Piles[p];
        if (!(x == y))
            return std::lexicographical_compare(x.Items.begin() + 1, x.Items.begin() + 1 + x.Count,
                                                y.Items.begin() + 1, y.Items.begin() + 1 + y.Count);
    }
    return a.FaceUp < b.FaceUp;
}

// How a move gets the game on, best first: 0 a card home, 1 or 2 a card
// turned up (onto a card, onto an empty pile), 3 a card from the hand or
// the discard pile built onto the tableau, 4 the hand click. None of these
// can be undone by play. -1: the move only puts a run elsewhere.
int Progress(const Model::TPosition& position, const Model::TMove& m)
{
    const bool ontoACard = position.Piles[m.To].Count > 0;
    Model::TPosition after = position;
    if (IsGoalPile(m.To))
        return 0;
    if (Model::Apply(after, m).SourceTurned >= 0)
        return ontoACard ? 1 : 2;
    if ((m.From == HandPile || m.From == DiscardPile) && ontoACard)
        return 3;
    if (m.From == HandPile && m.To == DiscardPile)
        return 4;
    return -1;
}

bool CanProgress(const Model::TPosition& position)
{
    return std::ranges::any_of(Model::PossibleMoves(position),
                               [&](const Model::TMove& m) { return Progress(position, m) >= 0; });
}

}  // namespace

// A run only put elsewhere is hinted when it opens a move that gets the
// game on, which is then the next hint; or else when it leads to a table
// earlier in a fixed order, so that such moves, followed, never lead round
// in a circle. Among them: onto a card, then onto an empty pile, a whole
// pile moved last of all.
std::optional<Model::TMove> SimpleMove(const Model::TPosition& position, bool autoGoal)
{
    auto rank = [&](const Model::TMove& m) {
        if (const int progress = Progress(position, m); progress >= 0)
            return progress;
        const int kind = position.Piles[m.To].Count > 0 ? 0 : m.Slot > 1 || !IsTableauPile(m.From) ? 1 : 2;
        const Model::TPosition after = AfterMove(position, m, autoGoal);
        if (CanProgress(after))
            return 5 + kind;
        if (Earlier(after, position))
            return 8 + kind;
        return -1;
    };
    std::optional<Model::TMove> best;
    int bestRank = -1;
    for (const Model::TMove& m : Model::PossibleMoves(position))
        if (const int r = rank(m); r >= 0 && (!best || r < bestRank)) {
            best = m;
            bestRank = r;
        }
    return best;
}

void TGame::ShowHint()
{
    Ask(THints::Hint);
}

// H, pressed by a player who last used the mouse, also brings back the
// keyboard's frame, which the hint then puts on its cards.
void TGame::ShowHintByKey()
{
    if (Settled() && !Keys.Shown) {
        Keys.Shown = true;
        ShowSelection();
    }
    ShowHint();
}

void TGame::AskWinnable()
{
    Ask(THints::Winnable);
}

void TGame::Ask(THints::TQuestion question)
{
    if (!Settled())
        return;
    const TSolverQuestion now{Position, AutoMode()};
    TakeLine();
    if (Hints.Find(now)) {
        Hints.Pending = THints::None;
        Answer(question);
        return;
    }
    Hints.Pending = question;
    Hints.PendingFor = now;
    StartSolver();
}

// Where the player has followed a hint from a winning line, the rest of that
// line is the answer: hints followed one after another follow one line to the
// win and never come back to a table.
void TGame::TakeLine()
{
    const TSolverQuestion now{Position, AutoMode()};
    if (Hints.LineGoesTo == now)
        Hints.Keep(now, {Model::TVerdict::Won, Hints.LineRest, 0});
}

// Has the solver look at the table after every settled action, so that its
// answer is at hand when the player opens the menu or asks for a hint.
void TGame::Foresee()
{
    if (!Settled())
        return;
    TakeLine();
    if (Hints.Find({Position, AutoMode()}))
        return;
    if (Hints.Pending == THints::None)
        Hints.PendingFor = {Position, AutoMode()};
    StartSolver();
}

void TGame::StartSolver()
{
    // A solver still busy with an older position starts on this one when it ends.
    if (Solver->Busy())
        return;
    auto solution = std::make_shared<Model::TSolution>();
    const TSolverQuestion question = Hints.PendingFor;
    std::int64_t budget = SolverBudget;
    std::function<void()> before = BeforeSolving;
    std::function<void(const Model::TSolution&)> after = AfterSolving;
    Solver->Start(
        // Closing the window sets `stop`: the solver gives up within a few
        // thousand positions, so the window never waits for the budget.
        [=](const std::atomic<bool>& stop) {
            if (before)
                before();
            *solution = Model::Solve(question.Position, budget, &stop, question.AutoGoal);
            if (after)
                after(*solution);
        },
        [this, solution, question] { Solved(question, *solution); });
}

void TGame::Solved(const TSolverQuestion& question, const Model::TSolution& solution)
{
    Hints.Keep(question, solution);
    const TSolverQuestion now{Position, AutoMode()};
    if (Hints.Pending != THints::None) {
        // The player has moved since asking: the question is void.
        if (!Settled() || now != Hints.PendingFor)
            Hints.Pending = THints::None;
        else if (question == Hints.PendingFor) {
            Answer(std::exchange(Hints.Pending, THints::None));
            return;
        }
    }
    // Asked again about a later table meanwhile, or moved on: look at it now.
    if (Settled() && !Hints.Find(now)) {
        if (Hints.Pending == THints::None)
            Hints.PendingFor = now;
        StartSolver();
    }
}

bool TGame::ProvenWon() const
{
    const Model::TSolution* known = Hints.Find({Position, AutoMode()});
    return Settled() && known && known->Verdict == Model::TVerdict::Won && !known->Moves.empty();
}

void TGame::ShowNote(const QString& text)
{
    Highlight->Note(text, ImageTable->Width() / 2, ImageTable->Height() / 2, NoteMs);
    Tell(text);
}

// Answers about the table as it is, which the last answer is about.
void TGame::Answer(THints::TQuestion question)
{
    const TSolverQuestion now{Position, AutoMode()};
    const Model::TSolution& s = *Hints.Find(now);
    if (question == THints::Winnable) {
        ShowNote(s.Verdict == Model::TVerdict::Won    ? QStringLiteral("勝てます")
                 : s.Verdict == Model::TVerdict::Lost ? QStringLiteral("勝てません")
                                                      : QStringLiteral("わかりません"));
        return;
    }
    if (Model::PossibleMoves(now.Position).empty()) {
        ShowNote(QStringLiteral("もう動かせるカードはありません"));
        return;
    }
    if (s.Verdict == Model::TVerdict::Lost) {
        ShowNote(QStringLiteral("この局面からは勝てません"));
        return;
    }
    std::optional<Model::TMove> move;
    if (s.Verdict == Model::TVerdict::Won && !s.Moves.empty()) {
        move = s.Moves.front();
        Hints.LineGoesTo = TSolverQuestion{AfterMove(now.Position, *move, now.AutoGoal), now.AutoGoal};
        Hints.LineRest.assign(s.Moves.begin() + 1, s.Moves.end());
    } else {
        // No winning line known (the budget ran out): the simple rule, which knows nothing of a win.
        move = SimpleMove(now.Position, now.AutoGoal);
        Hints.LineGoesTo.reset();
    }
    if (!move) {
        ShowNote(QStringLiteral("先につながる手が見つかりません"));
        return;
    }
    const std::vector<TRect> areas = HintAreas(*move);
    Highlight->ShowMove(areas.front(), areas.back(), HintMs);
    // The hinted cards come chosen, ready to be taken up by key, with the
    // frame shown when the player asked by key.
    if (Keys.Shown) {
        Keys.Taken = false;
        ChoosePile(move->From, -1);
        Keys.Slot = move->Slot;
        ShowSelection();
    }
    TellHint(*move);
}

// Where a move's cards lie, from the slot up, and where they would land.
std::vector<TRect> TGame::HintAreas(const Model::TMove& m) const
{
    const TPlace low = CardPlace(m.From, m.Slot);
    const TPlace top = CardPlace(m.From, Position.Piles[m.From].Count);
    const TPlace landing = CardPlace(m.To, Position.Piles[m.To].Count + 1);
    return {Rect(low.X, low.Y, top.X + CardWidth, top.Y + CardHeight),
            Rect(landing.X, landing.Y, landing.X + CardWidth, landing.Y + CardHeight)};
}
