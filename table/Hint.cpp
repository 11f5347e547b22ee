// Hints and the question whether the game can still be won. The solver runs
// on a worker thread on a copy of the position, so the window never waits
// for it; an answer that comes after the player has moved on is dropped.
#include "table/Game.h"

#include "model/Move.h"

#include <memory>

namespace {

// A hint flashes twice within about a second.
constexpr int FlashTimes = 2, FlashLitMs = 250, FlashDarkMs = 200;
constexpr int NoteMs = 1500;

}  // namespace

std::optional<Model::TMove> SimpleMove(const Model::TPosition& position)
{
    std::vector<Model::TMove> moves = Model::PossibleMoves(position);
    auto rank = [&](const Model::TMove& m) {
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
        if (ontoACard)
            return 5;
        if (m.Slot > 1 || !IsTableauPile(m.From))
            return 6;
        return 7;  // the same pile in another place
    };
    std::optional<Model::TMove> best;
    for (const Model::TMove& m : moves)
        if (!best || rank(m) < rank(*best))
            best = m;
    return best;
}

void TGame::ShowHint()
{
    Ask(THints::Hint);
}

void TGame::AskWinnable()
{
    Ask(THints::Winnable);
}

void TGame::Ask(THints::TQuestion question)
{
    if (!Settled())
        return;
    const Model::TPosition& now = Position;
    if (Hints.SolvedFor && *Hints.SolvedFor == now) {
        Hints.Pending = THints::None;
        Answer(question);
        return;
    }
    Hints.Pending = question;
    Hints.PendingFor = now;
    StartSolver();
}

void TGame::StartSolver()
{
    // A solver still busy with an older position starts on this one when it ends.
    if (Solver->Busy())
        return;
    auto solution = std::make_shared<Model::TSolution>();
    Model::TPosition position = Hints.PendingFor;
    std::int64_t budget = SolverBudget;
    std::function<void()> before = BeforeSolving;
    std::function<void(const Model::TSolution&)> after = AfterSolving;
    Solver->Start(
        // Closing the window sets `stop`: the solver gives up within a few
        // thousand positions, so the window never waits for the budget.
        [=](const std::atomic<bool>& stop) {
            if (before)
                before();
            *solution = Model::Solve(position, budget, &stop);
            if (after)
                after(*solution);
        },
        [this, solution, position] { Solved(position, *solution); });
}

void TGame::Solved(const Model::TPosition& position, const Model::TSolution& solution)
{
    Hints.SolvedFor = position;
    Hints.Answer = solution;
    if (Hints.Pending == THints::None)
        return;
    // The player has moved since asking: the question is void.
    if (!Settled() || Position != Hints.PendingFor) {
        Hints.Pending = THints::None;
        return;
    }
    if (position != Hints.PendingFor) {
        StartSolver();  // asked again about a later position meanwhile
        return;
    }
    THints::TQuestion question = Hints.Pending;
    Hints.Pending = THints::None;
    Answer(question);
}

// Answers about the table as it is, which the last answer is about.
void TGame::Answer(THints::TQuestion question)
{
    const Model::TSolution& s = Hints.Answer;
    if (question == THints::Winnable) {
        ShowMessage(s.Verdict == Model::TVerdict::Won    ? QStringLiteral("勝てます")
                    : s.Verdict == Model::TVerdict::Lost ? QStringLiteral("勝てません")
                                                         : QStringLiteral("わかりません"));
        return;
    }
    std::optional<Model::TMove> move;
    if (s.Verdict == Model::TVerdict::Won && !s.Moves.empty())
        move = s.Moves.front();
    else
        move = SimpleMove(*Hints.SolvedFor);
    if (!move) {
        Highlight->Note(QStringLiteral("もう動かせるカードはありません"), ImageTable->Width() / 2,
                        ImageTable->Height() / 2, NoteMs);
        return;
    }
    Highlight->Flash(HintAreas(*move), FlashTimes, FlashLitMs, FlashDarkMs);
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
