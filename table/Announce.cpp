// What a screen reader is told of the play, in a short sentence each: a run
// taken up, a put refused, a card turned face up, a card gone home, the
// deal, an action taken back or made again, a run put back, every note the
// table shows. The outcome of every move is read from the one path all
// moves take (the model's account of what Apply did); a run taken up is told
// where it waits for its target, by the pointer's press or the key that
// takes it. While the solver's line is played for the player to watch, only
// its start and its end are told: a sentence every move would drown itself.
#include "table/Game.h"

#include "platform/Accessible.h"

#include <algorithm>

void TGame::Tell(const QString& sentence)
{
    if (marks.Demonstration && marks.Demonstration->Running())
        return;
    TableAnnounce(Form, sentence);
}

// "ハートの7", or "ハートの7 から 2 枚" for the card with cards on it.
QString TGame::RunName(TPileNumber pile, TSlot slot) const
{
    const Model::TStack& p = play.Position().Piles[pile];
    const int count = p.Count - slot + 1;
    const QString card = CardName(p.Items[slot]);
    return count == 1 ? card : QStringLiteral("%1 から %2 枚").arg(card).arg(count);
}

// "ハートの7 を取りました", "ハートの8 から 2 枚を取りました".
void TGame::TellTaken(TPileNumber pile, TSlot slot)
{
    const QString run = RunName(pile, slot);
    Tell(run + (run.endsWith(u'枚') ? QStringLiteral("を取りました") : QStringLiteral(" を取りました")));
}

// A run taken up by key and put back where it lies.
void TGame::TellPutBack(TPileNumber pile, TSlot slot)
{
    const QString run = RunName(pile, slot);
    Tell(run + (run.endsWith(u'枚') ? QStringLiteral("を戻しました") : QStringLiteral(" を戻しました")));
}

// A hint as the move it is, "ダイヤの3 を スペードの4 へ": the cards, then the
// card they go onto, or the pile: a goal pile, the discard pile, an empty
// tableau pile ("ハートのA を ハートのゴール へ", "ハートのK を 空いた山札 3 へ").
void TGame::TellHint(const Model::TMove& move)
{
    const Model::TStack& to = play.Position().Piles[move.To];
    const QString where = !IsTableauPile(move.To) ? PileName(move.To)
                          : to.Count > 0          ? CardName(to.Top())
                                                  : QStringLiteral("空いた") + PileName(move.To);
    Tell(QStringLiteral("%1 を %2 へ").arg(RunName(move.From, move.Slot), where));
}

void TGame::TellMove(const Model::TApplied& applied)
{
    if (!applied.Lifted)
        return;
    // A run let go over its own pile, or the hand's card clicked over, was put nowhere else.
    if (applied.Target != applied.Move.To && applied.Move.To != applied.Move.From)
        Tell(QStringLiteral("置けません"));
    else if (IsGoalPile(applied.Target)) {
        const Model::TStack& goal = play.Position().Piles[applied.Target];
        Tell(QStringLiteral("%1 をゴールへ").arg(CardName(goal.Items[goal.Count - applied.Count + 1])));
    }
    for (int card : {applied.HandTurned, applied.SourceTurned})
        if (card >= 0 && !ChosenOnTop(card))
            Tell(QStringLiteral("%1 が表になりました").arg(CardName(card)));
}

// Whether the keyboard's choice lies on the card, on top of its pile, where
// the focus names it: the hand's next card after Enter on the hand, the card
// beneath one sent home by G. Said once, by the focus.
bool TGame::ChosenOnTop(TCardNumber card) const
{
    return !Form->ActiveControl() && Form->hasFocus() && !window->TableCovered() && play.ChosenOnTop(card);
}

// "配りました：手札 24 枚": the hand's count after the deal.
void TGame::TellDealt()
{
    Tell(QStringLiteral("配りました：手札 %1 枚").arg(int(play.Position().Piles[HandPile].Count)));
}

// What an action did, from the table before it to the table after it, as
// the player would say it: "ハートの7 を 山札 2 へ", "クラブのA をゴールへ",
// "ハートの3 を 捨て札へ"; cards that automatic goal-in sent home with it are
// counted after the move they followed.
QString TGame::ActionName(const Model::TPosition& before, const Model::TPosition& after) const
{
    std::array<int, CardCount> pileAfter{};
    for (int pile = 0; pile < PileCount; ++pile)
        for (int slot = 1; slot <= after.Piles[pile].Count; ++slot)
            pileAfter[after.Piles[pile].Items[slot]] = pile;
    // The cards that changed piles, by where they went from and to.
    struct TGroup {
        int From, To;
        std::vector<int> Cards;  // bottom first, as they lay
    };
    std::vector<TGroup> groups;
    for (int from = 0; from < PileCount; ++from)
        for (int slot = 1; slot <= before.Piles[from].Count; ++slot) {
            const int card = before.Piles[from].Items[slot];
            const int to = pileAfter[card];
            if (to == from)
                continue;
            auto group = std::ranges::find_if(groups, [&](const TGroup& g) { return g.From == from && g.To == to; });
            if (group == groups.end())
                groups.push_back({from, to, {card}});
            else
                group->Cards.push_back(card);
        }
    if (groups.empty())
        return {};
    // The player's own move first: the one that did not go home.
    std::ranges::stable_partition(groups, [](const TGroup& g) { return !IsGoalPile(g.To); });
    const TGroup& first = groups.front();
    const QString cards = first.Cards.size() == 1
                              ? CardName(first.Cards.front())
                              : QStringLiteral("%1 から %2 枚").arg(CardName(first.Cards.front())).arg(first.Cards.size());
    QString said = IsGoalPile(first.To) ? QStringLiteral("%1 をゴールへ").arg(cards)
                                        : QStringLiteral("%1 を %2 へ").arg(cards, PileName(first.To));
    int others = 0;
    for (std::size_t g = 1; g < groups.size(); ++g)
        others += int(groups[g].Cards.size());
    if (others > 0)
        said += QStringLiteral("、ほか %1 枚をゴールへ").arg(others);
    return said;
}

// "「ハートの7 を 山札 2 へ」を元に戻しました", "…をやり直しました".
void TGame::TellActionAgain(const Model::TPosition& from, const Model::TPosition& to, bool undone)
{
    const QString action = undone ? ActionName(to, from) : ActionName(from, to);
    if (action.isEmpty())
        return;
    Tell(QStringLiteral("「%1」を%2").arg(action, undone ? QStringLiteral("元に戻しました") : QStringLiteral("やり直しました")));
}
