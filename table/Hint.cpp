// Hints and the question whether the game can still be won. The solver runs
// on a worker thread on a copy of the position, so the window never waits
// for it; an answer that comes after the player has moved on is dropped.
#include "table/Game.h"

#include "model/AutoGoal.h"
#include "model/Move.h"

#include <memory>

namespace {

// A hint flashes twice within about a second.
constexpr int FlashTimes = 2, FlashLitMs = 250, FlashDarkMs = 200;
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

std::optional<Model::TMove> SimpleMove(const Model::TPosition& position, const std::optional<TSolverQuestion>& avoid)
{
    std::vector<Model::TMove> moves = Model::PossibleMoves(position);
    if (avoid)
        std::erase_if(moves, [&](const Model::TMove& m) {
            return AfterMove(position, m, avoid->AutoGoal) == avoid->Position;
        });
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
    const TSolverQuestion now{Position, AutoMode};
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
    const TSolverQuestion now{Position, AutoMode};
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
    if (Hints.Find({Position, AutoMode}))
        return;
    if (Hints.Pending == THints::None)
        Hints.PendingFor = {Position, AutoMode};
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
    const TSolverQuestion now{Position, AutoMode};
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
    const Model::TSolution* known = Hints.Find({Position, AutoMode});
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
    const TSolverQuestion now{Position, AutoMode};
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
    if (s.Verdict == Model::TVerdict::Won && !s.Moves.empty() &&
        (!Hints.LastHintFor || AfterMove(now.Position, s.Moves.front(), now.AutoGoal) != Hints.LastHintFor->Position)) {
        move = s.Moves.front();
        Hints.LineGoesTo = TSolverQuestion{AfterMove(now.Position, *move, now.AutoGoal), now.AutoGoal};
        Hints.LineRest.assign(s.Moves.begin() + 1, s.Moves.end());
    } else {
        // No winning line known (the budget ran out), or its move would lead
        // back: the simple rule, which knows nothing of a win and never leads
        // back to where the last hint was given.
        const bool sameMode = Hints.LastHintFor && Hints.LastHintFor->AutoGoal == now.AutoGoal;
        move = SimpleMove(now.Position, sameMode ? Hints.LastHintFor : std::nullopt);
        Hints.LineGoesTo.reset();
    }
    if (!move) {
        ShowNote(QStringLiteral("もう動かせるカードはありません"));
        return;
    }
    Hints.LastHintFor = now;
    Highlight->Flash(HintAreas(*move), FlashTimes, FlashLitMs, FlashDarkMs);
    // A player at the keys finds the hinted cards chosen, ready to be taken up.
    if (Keys.Shown) {
        Keys.Taken = false;
        ChoosePile(move->From, -1);
        Keys.Slot = move->Slot;
        ShowSelection();
    }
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
