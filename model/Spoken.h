// What a screen reader is told of the play, worded as the player would say
// it, in UTF-8: the cards and piles by the names the rules text gives them,
// and a short sentence for each thing that happened on the table. The
// table's view says them; which of them it says, and when, is its own.
#pragma once

#include "model/Checked.h"
#include "model/Move.h"
#include "model/Position.h"

#include <string>

namespace Model::Spoken {

// "ハートの7": a card by its suit and rank.
std::string Card(const TIdentity& card);
// "手札", "捨て札", "山札 3", "クラブのゴール".
std::string Pile(TPileNumber pile);
// "ハートの7", or "ハートの7 から 2 枚" for the card with cards on it.
std::string Run(const TPosition& position, TPileNumber pile, TSlot slot);
// One place of the table as the screen reader walks it: a pile by its name
// and count ("山札 3、5 枚", slot 0), "裏向きのカード" for a card whose face
// does not show, a card of a tableau pile with cards on it by the run it
// begins ("ハートの7 から 3 枚"), or the card. Between games the piles are
// empty; nothing for a slot beyond the pile's top.
std::string Place(const TPosition& shown, bool playing, TPileNumber pile, TSlot slot);

// "ハートの7 を取りました", "ハートの8 から 2 枚を取りました".
std::string Taken(const TPosition& position, TPileNumber pile, TSlot slot);
// A run taken up by key and put back where it lies: "…を戻しました".
std::string PutBack(const TPosition& position, TPileNumber pile, TSlot slot);
// A hint as the move it is, "ダイヤの3 を スペードの4 へ": the cards, then
// the card they go onto, or the pile ("ハートのA を ハートのゴール へ",
// "ハートのK を 空いた山札 3 へ").
std::string Hint(const TPosition& position, const TMove& move);
// Where a run put down went, from the table after it: "置けません" when it
// was refused, "クラブのA をゴールへ" when it went home, nothing otherwise.
std::string Put(const TPosition& after, const TApplied& applied);
// "スペードの5 が表になりました".
std::string TurnedUp(const TPosition& position, TCardNumber card);
// "配りました：手札 24 枚".
std::string Dealt(const TPosition& position);
// What an action did, from the table before it to the table after it:
// "ハートの7 を 山札 2 へ", "クラブのA をゴールへ", "ハートの3 を 捨て札 へ";
// cards that automatic goal-in sent home with it are counted after the move
// they followed ("、ほか 2 枚をゴールへ"). Nothing when no card moved.
std::string Action(const TPosition& before, const TPosition& after);
// "「ハートの7 を 山札 2 へ」を元に戻しました", "…をやり直しました": the
// action between the two tables, taken back or made again; nothing when no
// card moved.
std::string ActionAgain(const TPosition& from, const TPosition& to, bool undone);
// Automatic goal-in switched: "自動にしました", "手動にしました".
std::string AutoMode(bool on);
// The demonstration stopped by the player.
std::string DemonstrationStopped();

}  // namespace Model::Spoken
