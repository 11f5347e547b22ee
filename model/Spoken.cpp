/*
 * Builds Japanese sentences from positions, without changing them or keeping any state. Small
 * helpers name a card, a pile or a run, and the public functions join those pieces with particles
 * and verbs. Most sentences need one position, but a whole action is worked out by comparing the
 * table before it with the table after it. An empty string means there is nothing to say.
 */
#include "model/Spoken.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Model::Spoken {

namespace {

const char* const SuitNames[SuitCount] = {"クラブ", "ダイヤ", "ハート", "スペード"};
// Ranks run from 1 to 13 and index this table directly, so index 0 only fills the gap.
const char* const RankNames[RankCount + 1] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

std::string Count(int cards)
{
    return std::to_string(cards) + " 枚";
}

std::string CardOf(const TPosition& position, int card)
{
    return Card(position.Identity(card));
}

// "ハートの7", or "ハートの7 から 3 枚": a run by its lowest card.
std::string RunFrom(const std::string& card, int count)
{
    return count == 1 ? card : card + " から " + Count(count);
}

// A run and what was done with it: a count is followed at once, a card
// after a space ("ハートの7 を取りました", "ハートの8 から 2 枚を取りました").
std::string Did(const TPosition& position, TPileNumber pile, TSlot slot, const char* done)
{
    // Slots count from 1 at the bottom, so with 5 cards in the pile a run from slot 4 has 5 - 4 +
    // 1 = 2 cards.
    const int count = position.Piles[pile].Count - slot + 1;
    return Run(position, pile, slot) + (count == 1 ? " を" : "を") + done;
}

}  // namespace

std::string Card(const TIdentity& card)
{
    return std::string(SuitNames[card.Suit]) + "の" + RankNames[card.Rank];
}

std::string Pile(TPileNumber pile)
{
    if (IsGoalPile(pile))
        return std::string(SuitNames[pile - FirstGoalPile]) + "のゴール";
    if (pile == HandPile)
        return "手札";
    if (pile == DiscardPile)
        return "捨て札";
    // Whatever is left is taken for a tableau pile: pile 8 gives 8 - 6 + 1 = 3.
    return "山札 " + std::to_string(pile - FirstTableauPile + 1);
}

std::string Run(const TPosition& position, TPileNumber pile, TSlot slot)
{
    const TStack& p = position.Piles[pile];
    return RunFrom(CardOf(position, p.Items[slot]), p.Count - slot + 1);
}

std::string Place(const TPosition& shown, bool playing, TPileNumber pile, TSlot slot)
{
    const TStack& p = shown.Piles[pile];
    // Between games the count is 0 whatever the position holds, so no slot above 0 gets past the
    // check below.
    const int count = playing ? int(p.Count) : 0;
    if (slot == 0)
        return Pile(pile) + "、" + Count(count);
    if (slot > count)
        return {};
    const int card = p.Items[slot];
    // Tested before the card is named, so that a hidden card's suit and rank are never spoken.
    if (!shown.FaceUp[card])
        return "裏向きのカード";
    // Only on a tableau pile do the cards above belong to the run; elsewhere the card is named
    // alone, whatever lies on it.
    return RunFrom(CardOf(shown, card), IsTableauPile(pile) ? count - slot + 1 : 1);
}

std::string Taken(const TPosition& position, TPileNumber pile, TSlot slot)
{
    return Did(position, pile, slot, "取りました");
}

std::string PutBack(const TPosition& position, TPileNumber pile, TSlot slot)
{
    return Did(position, pile, slot, "戻しました");
}

std::string Hint(const TPosition& position, const TMove& move)
{
    // The position is the one before the move, so the top card here is the one the run would land
    // on.
    const TStack& to = position.Piles[move.To];
    const std::string where = !IsTableauPile(move.To) ? Pile(move.To)
                              : to.Count > 0          ? CardOf(position, to.Top())
                                                      : "空いた" + Pile(move.To);
    return Run(position, move.From, move.Slot) + " を " + where + " へ";
}

std::string Put(const TPosition& after, const TApplied& applied)
{
    if (!applied.Lifted)
        return {};
    // A run let go over its own pile, or the hand's card clicked over, was put nowhere else.
    if (applied.Target != applied.Move.To && applied.Move.To != applied.Move.From)
        return "置けません";
    if (IsGoalPile(applied.Target)) {
        // The table already holds the cards put down, so the lowest of them is found by counting
        // back from the top: with 7 cards on the goal and 1 applied, slot 7. They must still be
        // the topmost cards there.
        const TStack& goal = after.Piles[applied.Target];
        return CardOf(after, goal.Items[goal.Count - applied.Count + 1]) + " をゴールへ";
    }
    return {};
}

std::string TurnedUp(const TPosition& position, TCardNumber card)
{
    return CardOf(position, card) + " が表になりました";
}

std::string Dealt(const TPosition& position)
{
    return "配りました：手札 " + Count(position.Piles[HandPile].Count);
}

std::string Action(const TPosition& before, const TPosition& after)
{
    // Turns the later table inside out, from card number to pile, so each card's new place is a
    // single lookup in the loop below.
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
            // Cards sharing both source and destination form one group. Slots are scanned upwards,
            // so the group's first card is its lowest, the one a run is named by.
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
    const std::string cards = RunFrom(CardOf(before, first.Cards.front()), int(first.Cards.size()));
    std::string said = IsGoalPile(first.To) ? cards + " をゴールへ" : cards + " を " + Pile(first.To) + " へ";
    // The remaining groups are only counted, and all are said to have gone to the goal. This
    // relies on an action having at most one group that went elsewhere.
    std::size_t others = 0;
    for (std::size_t g = 1; g < groups.size(); ++g)
        others += groups[g].Cards.size();
    if (others > 0)
        said += "、ほか " + Count(int(others)) + "をゴールへ";
    return said;
}

std::string ActionAgain(const TPosition& from, const TPosition& to, bool undone)
{
    // When undoing, the table before the action is the one arrived at, so the two are swapped to
    // describe the action in its original direction.
    const std::string action = undone ? Action(to, from) : Action(from, to);
    if (action.empty())
        return {};
    return "「" + action + "」を" + (undone ? "元に戻しました" : "やり直しました");
}

std::string AutoMode(bool on)
{
    return on ? "自動にしました" : "手動にしました";
}

std::string DemonstrationStopped()
{
    return "解いてみせるのを止めました";
}

}  // namespace Model::Spoken
