// Hints and the question whether the game can still be won, as the table
// shows them. The session (Model::TPlay) keeps the answers and chooses the
// hint; the solver runs on a worker thread on a copy of the position, so
// the window never waits for it; an answer that comes after the player has
// moved on is dropped.
#include "table/Game.h"

#include "model/Move.h"
#include "model/Spoken.h"

#include <memory>

namespace {

// A hint stays marked until the next action, or for a few seconds.
constexpr int HintMs = 5000;
constexpr int NoteMs = 1500;

}  // namespace

void TGame::ShowHint()
{
    Ask(Model::THints::Hint);
}

// H, pressed by a player who last used the mouse, also brings back the
// keyboard's frame, which the hint then puts on its cards.
void TGame::ShowHintByKey()
{
    if (Settled() && !play.Keys().Shown) {
        play.ShowKeys();
        ShowSelection();
    }
    ShowHint();
}

void TGame::AskWinnable()
{
    Ask(Model::THints::Winnable);
}

void TGame::Ask(Model::THints::TQuestion question)
{
    if (!Settled())
        return;
    if (play.Ask(question))
        Answer(question);
    else
        StartSolver();
}

// Has the solver look at the table after every settled action, so that its
// answer is at hand when the player opens the menu or asks for a hint.
void TGame::Foresee()
{
    if (Settled() && play.Foresee())
        StartSolver();
}

void TGame::StartSolver()
{
    // A solver still busy with an older position starts on this one when it ends.
    if (marks.Solver->Busy())
        return;
    auto solution = std::make_shared<Model::TSolution>();
    const Model::TSolverQuestion question = play.Asked();
    std::int64_t budget = TGameTuning::SolverBudget;
    std::function<void()> before = TGameTuning::BeforeSolving;
    std::function<void(const Model::TSolution&)> after = TGameTuning::AfterSolving;
    marks.Solver->Start(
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

void TGame::Solved(const Model::TSolverQuestion& question, const Model::TSolution& solution)
{
    bool lookAgain = false;
    const Model::THints::TQuestion answer = play.Solved(question, solution, Settled(), lookAgain);
    if (answer != Model::THints::None)
        Answer(answer);
    else if (lookAgain)
        StartSolver();
}

bool TGame::ProvenWon() const
{
    return Settled() && play.KnowsWin();
}

void TGame::ShowNote(const QString& text)
{
    marks.Highlight->Note(text, ImageTable->Width() / 2, ImageTable->Height() / 2, NoteMs);
    Tell(text);
}

// Answers about the table as it is, which the last answer is about: a note,
// or the move marked on the table, its cards chosen by key when the
// keyboard's frame is shown.
void TGame::Answer(Model::THints::TQuestion question)
{
    const Model::TAnswer answer = play.Answer(question);
    if (!answer.Move) {
        ShowNote(QString::fromStdString(answer.Note));
        return;
    }
    const std::vector<TRect> areas = HintAreas(play.Position(), *answer.Move);
    marks.Highlight->ShowMove(areas.front(), areas.back(), HintMs);
    if (play.Keys().Shown)
        ShowSelection();
    Tell(Model::Spoken::Hint(play.Position(), *answer.Move));
}

std::vector<TRect> HintAreas(const Model::TPosition& position, const Model::TMove& m)
{
    const TPlace low = CardPlace(m.From, m.Slot);
    const TPlace top = CardPlace(m.From, position.Piles[m.From].Count);
    const TPlace landing = CardPlace(m.To, position.Piles[m.To].Count + 1);
    return {Rect(low.X, low.Y, top.X + CardWidth, top.Y + CardHeight),
            Rect(landing.X, landing.Y, landing.X + CardWidth, landing.Y + CardHeight)};
}
