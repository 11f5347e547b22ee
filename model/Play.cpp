// A game in play without any window; see Play.h.
#include "model/Play.h"

#include "model/Rules.h"

#include <utility>

namespace Model {

void TPlay::Arrange(const TPosition& laidOut, const THistory& kept)
{
    position = laidOut;
    history = kept;
}

void TPlay::Deal(const TDeck& deck)
{
    dealtDeck = deck;
    position = Model::Deal(deck);
}

void TPlay::Begin()
{
    playing = true;
    demonstrated = false;
    hints.LineGoesTo.reset();
}

bool TPlay::End()
{
    return std::exchange(playing, false);
}

void TPlay::Lift(TPileNumber pile, TSlot slot)
{
    lifted = true;
    liftedFrom = pile;
    liftedSlot = slot;
}

TApplied TPlay::PutLifted(TPileNumber pile)
{
    lifted = false;
    return Apply(position, {std::uint8_t(liftedFrom), std::uint8_t(liftedSlot), std::uint8_t(pile)});
}

TApplied TPlay::SendTopHome(TPileNumber pile)
{
    const TStack& from = position.Piles[pile];
    const int goal = GoalPileOf(position.Identity(from.Top()).Suit);
    return Apply(position, {std::uint8_t(pile), from.Count, std::uint8_t(goal)});
}

TPosition TPlay::Shown() const
{
    return lifted ? Model::Lifted(position, liftedFrom, liftedSlot) : position;
}

bool TPlay::CanDrop(TCardNumber bottom, int count, TPileNumber pile) const
{
    if (lifted)
        return Model::CanDrop(Shown(), bottom, count, pile);
    return Model::CanDrop(position, bottom, count, pile);
}

bool TPlay::IsLocked(TPileNumber pile, TSlot slot) const
{
    if (lifted)
        return Model::IsLocked(Shown(), pile, slot);
    return Model::IsLocked(position, pile, slot);
}

bool TPlay::Pressable(TPileNumber pile, TSlot slot) const
{
    return !IsGoalPile(pile) && position.FaceUp[position.Piles[pile].Items[slot]];
}

TSlot TPlay::FirstFaceUp(TPileNumber pile) const
{
    const TPosition shown = Shown();
    const TStack& p = shown.Piles[pile];
    int slot = p.Count;
    while (slot > 1 && shown.FaceUp[p.Items[slot - 1]])
        --slot;
    return slot;
}

TSlot TPlay::FindInPile(TCardNumber card, TPileNumber pile) const
{
    const TStack p = Shown().Piles[pile];
    for (int i = 1;; ++i) {
        TSlot s = i;  // a full pile without the card runs out of slots here
        if (s > p.Count || p.Items[s] == card)
            return s;
    }
}

void TPlay::BeginAction()
{
    if (!history.Open)
        history.Open = position;
}

void TPlay::EndAction()
{
    if (!history.Open)
        return;
    if (position != *history.Open) {
        history.Undo.push_back(*history.Open);
        history.Redo.clear();
    }
    history.Open.reset();
}

void TPlay::Undo()
{
    history.Redo.push_back(position);
    position = history.Undo.back();
    history.Undo.pop_back();
    keys.Taken = false;
}

void TPlay::Redo()
{
    history.Undo.push_back(position);
    position = history.Redo.back();
    history.Redo.pop_back();
    keys.Taken = false;
}

void TPlay::PointerTakesOver()
{
    keys.Shown = false;
    keys.Taken = false;
}

void TPlay::ChoosePile(TPileNumber pile, int column)
{
    keys.Pile = pile;
    keys.Slot = position.Piles[pile].Count;
    keys.Column = column;
}

bool TPlay::ChooseAlong(int step)
{
    const int slot = keys.Slot + step;
    if (keys.Taken || !IsTableauPile(keys.Pile) || slot < FirstFaceUp(keys.Pile) ||
        slot > position.Piles[keys.Pile].Count || slot < 1)
        return false;
    keys.Slot = slot;
    return true;
}

bool TPlay::TakeChosen()
{
    const TStack& p = position.Piles[keys.Pile];
    // What the pointer could not lift: a face-down card, a card on a goal
    // pile, the single card the rules hold.
    if (keys.Slot < 1 || keys.Slot > p.Count || !Pressable(keys.Pile, keys.Slot) || IsLocked(keys.Pile, keys.Slot))
        return false;
    keys.Taken = true;
    keys.TakenPile = keys.Pile;
    keys.TakenSlot = keys.Slot;
    keys.TakenCard = p.Items[keys.Slot];
    return true;
}

bool TPlay::LetGoTaken()
{
    return std::exchange(keys.Taken, false);
}

void TPlay::KeepChoiceOnTable()
{
    const TSlot count = position.Piles[keys.Pile].Count;
    if (!IsTableauPile(keys.Pile) || keys.Slot > count || keys.Slot < FirstFaceUp(keys.Pile))
        keys.Slot = count;
    const TStack& from = position.Piles[keys.TakenPile];
    if (keys.Taken && (keys.TakenSlot > from.Count || from.Items[keys.TakenSlot] != keys.TakenCard))
        keys.Taken = false;
}

bool TPlay::ChosenOnTop(TCardNumber card) const
{
    const TStack& p = position.Piles[keys.Pile];
    return keys.Shown && !keys.Taken && p.Count > 0 && p.Top() == card;
}

// Where the player has followed a hint from a winning line, the rest of that
// line is the answer: hints followed one after another follow one line to the
// win and never come back to a table.
void TPlay::TakeLine()
{
    const TSolverQuestion now = Now();
    if (hints.LineGoesTo == now)
        hints.Keep(now, {TVerdict::Won, hints.LineRest, 0});
}

bool TPlay::Ask(THints::TQuestion question)
{
    const TSolverQuestion now = Now();
    TakeLine();
    if (hints.Find(now)) {
        hints.Pending = THints::None;
        return true;
    }
    hints.Pending = question;
    hints.PendingFor = now;
    return false;
}

bool TPlay::Foresee()
{
    TakeLine();
    if (hints.Find(Now()))
        return false;
    if (hints.Pending == THints::None)
        hints.PendingFor = Now();
    return true;
}

THints::TQuestion TPlay::Solved(const TSolverQuestion& question, const TSolution& solution, bool settled, bool& lookAgain)
{
    lookAgain = false;
    hints.Keep(question, solution);
    const TSolverQuestion now = Now();
    if (hints.Pending != THints::None) {
        // The player has moved since asking: the question is void.
        if (!settled || now != hints.PendingFor)
            hints.Pending = THints::None;
        else if (question == hints.PendingFor)
            return std::exchange(hints.Pending, THints::None);
    }
    // Asked again about a later table meanwhile, or moved on: look at it now.
    if (settled && !hints.Find(now)) {
        if (hints.Pending == THints::None)
            hints.PendingFor = now;
        lookAgain = true;
    }
    return THints::None;
}

bool TPlay::KnowsWin() const
{
    const TSolution* known = hints.Find(Now());
    return known && known->Verdict == TVerdict::Won && !known->Moves.empty();
}

TAnswer TPlay::Answer(THints::TQuestion question)
{
    const TSolverQuestion now = Now();
    const TSolution& s = *hints.Find(now);
    if (question == THints::Winnable)
        return {s.Verdict == TVerdict::Won ? "勝てます" : s.Verdict == TVerdict::Lost ? "勝てません" : "わかりません", {}};
    if (PossibleMoves(now.Position).empty())
        return {"もう動かせるカードはありません", {}};
    if (s.Verdict == TVerdict::Lost)
        return {"この局面からは勝てません", {}};
    std::optional<TMove> move;
    if (s.Verdict == TVerdict::Won && !s.Moves.empty()) {
        move = s.Moves.front();
        hints.LineGoesTo = TSolverQuestion{AfterMove(now.Position, *move, now.AutoGoal), now.AutoGoal};
        hints.LineRest.assign(s.Moves.begin() + 1, s.Moves.end());
    } else {
        // No winning line known (the budget ran out): the simple rule, which knows nothing of a win.
        move = SimpleMove(now.Position, now.AutoGoal);
        hints.LineGoesTo.reset();
    }
    if (!move)
        return {"先につながる手が見つかりません", {}};
    // The hinted cards come chosen, ready to be taken up by key, when the
    // keyboard's choice is shown.
    if (keys.Shown) {
        keys.Taken = false;
        ChoosePile(move->From, -1);
        keys.Slot = move->Slot;
    }
    return {{}, move};
}

void TPlay::StartLine()
{
    line = hints.Find(Now())->Moves;
    demonstrated = true;
}

TMove TPlay::NextOfLine()
{
    const TMove move = line.front();
    line.erase(line.begin());
    return move;
}

}  // namespace Model
