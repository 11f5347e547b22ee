// Playing by keyboard. With the keyboard on the table itself (no button or
// text has it), the arrow keys choose a pile or a card as they lie on
// screen: ← and → along a row, ↑ and ↓ along a fan and between the rows.
// Enter or Space takes up the chosen card with the cards on it, the arrows
// then choose where it goes and a second Enter or Space puts it down there,
// through the same move a drag and a release make. Enter on the hand turns
// its top card over, as a click does; G sends the chosen card to its goal
// pile in a flight, as a double-click does. Nothing shows until the first
// key: a player who only uses the mouse sees the table as ever.
#include "table/Game.h"

#include "model/Rules.h"
#include "model/Spoken.h"
#include "platform/Accessible.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The pile next to the pile in its row, to the right (step 1) or to the
// left (step -1), round from one end of the row to the other.
int PileBeside(int pile, int step)
{
    const std::vector<int> row = ScreenRow(pile);
    const int at = int(std::ranges::find(row, pile) - row.begin());
    const int count = int(row.size());
    return row[(at + count + step) % count];
}

// The pile of the next row down (step 1) or up (step -1) whose left edge
// lies nearest the column, the left one of two as near; -1 where there is
// no row.
int PileAcross(int pile, int step, int column)
{
    int inRow = -1;  // a pile of that row
    for (int p = 0; p < PileCount; ++p) {
        const int beyond = (PlaceOf(p).Y - PlaceOf(pile).Y) * step;
        if (beyond > 0 && (inRow < 0 || beyond < (PlaceOf(inRow).Y - PlaceOf(pile).Y) * step))
            inRow = p;
    }
    if (inRow < 0)
        return -1;
    int nearest = -1;
    for (int p : ScreenRow(inRow))
        if (nearest < 0 || std::abs(PlaceOf(p).X - column) < std::abs(PlaceOf(nearest).X - column))
            nearest = p;
    return nearest;
}

}  // namespace

void TGame::AddKeyboardPlay()
{
    marks.SelectionFrame = new TSelectionFrame(Form);
    Form->OnEnter = [this](TObject*) { ShowSelection(); };
    Form->OnExit = [this](TObject*) { ShowSelection(); };
    // The pointer takes over: the frame goes, and a run taken up by key stays where it lies.
    marks.SelectionFrame->OnPointer = [this](TObject*) {
        play.PointerTakesOver();
        marks.SelectionFrame->Hide();
    };
    TTableReader reader;
    reader.Playing = [this] { return play.Playing(); };
    reader.PileCount = [] { return PileCount; };
    reader.CardCount = [this](int pile) { return play.Playing() ? int(play.Shown().Piles[pile].Count) : 0; };
    reader.Name = [this](int pile, int slot) {
        return QString::fromStdString(Model::Spoken::Place(play.Shown(), play.Playing(), pile, slot));
    };
    reader.Place = [this](int pile, int slot) { return CardsArea(trump, play.Shown(), pile, slot); };
    reader.Chosen = [this] {
        if (!play.Playing() || !play.Keys().Shown)
            return std::pair{-1, -1};
        return std::pair{int(play.Keys().Pile), int(play.Keys().Slot)};
    };
    reader.Between = QStringLiteral("。");
    MakeTableAccessible(Form, reader);
}

void TGame::TableKeyDown(TObject*, unsigned short& Key, TShiftState Shift)
{
    // Escape on a button of the bar gives the keys back to the table.
    if (Key == VK_ESCAPE && play.Playing() && Form->ActiveControl()) {
        Form->SetActiveControl(nullptr);
        Key = 0;
        return;
    }
    const bool ours = Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN || Key == VK_RETURN ||
                      Key == VK_SPACE || Key == VK_ESCAPE || Key == 'G';
    if (!ours || !play.Playing() || Form->ActiveControl() || (Shift & (ssCtrl | ssAlt)))
        return;
    const unsigned short key = std::exchange(Key, 0);
    // A drag of the pointer or an action under way has the table.
    if (Busy())
        return;
    // The first key only shows where the selection lies.
    if (!play.Keys().Shown) {
        play.ShowKeys();
        ShowSelection();
        return;
    }
    switch (key) {
    case VK_LEFT: ChooseBeside(-1); break;
    case VK_RIGHT: ChooseBeside(1); break;
    case VK_UP: ChooseAlong(-1); break;
    case VK_DOWN: ChooseAlong(1); break;
    case VK_ESCAPE:
        if (play.LetGoTaken())
            Tell(Model::Spoken::PutBack(play.Position(), play.Keys().TakenPile, play.Keys().TakenSlot));
        break;
    case 'G': SendChosenHome(); break;
    default: TakeOrPut(key); break;
    }
    ShowSelection();
}

// The next pile to the right or to the left in the row, as on screen.
void TGame::ChooseBeside(int step)
{
    play.ChoosePile(PileBeside(play.Keys().Pile, step), -1);
}

// Up and down the face-up cards of a tableau pile; beyond them, or with a
// run taken up, to the pile nearest above or beneath in the other row.
void TGame::ChooseAlong(int step)
{
    if (play.ChooseAlong(step))
        return;
    const Model::TKeySelection& keys = play.Keys();
    const int column = keys.Column >= 0 ? keys.Column : PlaceOf(keys.Pile).X;
    const int pile = PileAcross(keys.Pile, step, column);
    if (pile >= 0)
        play.ChoosePile(pile, column);
}

// Takes up the chosen card with the cards on it, as a press of the pointer
// would lift them; or puts a run taken up on the chosen pile, as a release
// there would. On the hand, Enter is the click that turns its top card over.
void TGame::TakeOrPut(unsigned short key)
{
    const Model::TKeySelection& keys = play.Keys();
    if (play.LetGoTaken()) {
        PlayMove(keys.TakenPile, keys.TakenSlot, keys.Pile);
        play.ChoosePile(keys.Pile, keys.Column);
        return;
    }
    const Model::TStack& p = play.Position().Piles[keys.Pile];
    if (keys.Slot < 1 || keys.Slot > p.Count)
        return;
    if (keys.Pile == HandPile && key == VK_RETURN) {
        PlayMove(HandPile, p.Count, HandPile);
        return;
    }
    if (play.TakeChosen())
        Tell(Model::Spoken::Taken(play.Position(), keys.Pile, keys.Slot));
}

// The chosen top card flies to the goal pile of its suit, as a double-click
// sends it; a card that does not fit there stays where it is.
void TGame::SendChosenHome()
{
    const bool taken = play.LetGoTaken();
    const Model::TKeySelection& keys = play.Keys();
    const TPileNumber pile = taken ? keys.TakenPile : keys.Pile;
    const TSlot slot = taken ? keys.TakenSlot : keys.Slot;
    const Model::TPosition& position = play.Position();
    const Model::TStack& p = position.Piles[pile];
    if (slot < 1 || slot != p.Count || !play.Pressable(pile, slot))
        return;
    const int card = p.Items[slot];
    if (!Model::CanDrop(position, card, 1, GoalPileOf(position.Identity(card).Suit)) || !LiftRunFrom(pile, slot))
        return;
    SendCarriedHome();
}

// Shows the selection where it lies now, or hides it when the keyboard is
// not on the table of a game (the rules, shown, have it); tells assistive
// technology what is chosen.
void TGame::ShowSelection()
{
    const Model::TKeySelection& keys = play.Keys();
    if (!play.Playing() || !keys.Shown || Form->ActiveControl() || !Form->hasFocus() || window->TableCovered()) {
        marks.SelectionFrame->Hide();
        return;
    }
    // The piles may have changed since the last key: keep the choice on a card that can be chosen.
    play.KeepChoiceOnTable();
    // A run taken up marks its target pile's top card, where it would land on.
    const TSlot chosen = keys.Taken ? TSlot(play.Position().Piles[keys.Pile].Count) : keys.Slot;
    const Model::TPosition shown = play.Shown();
    marks.SelectionFrame->Frame(CardsArea(trump, shown, keys.Pile, chosen),
                                keys.Taken ? CardsArea(trump, shown, keys.TakenPile, keys.TakenSlot) : TRect{});
    TableFocusMoved(Form);
}

// A new game starts with nothing shown, at the first pile.
void TGame::DropKeySelection()
{
    play.ForgetKeys();
    marks.SelectionFrame->Hide();
}

// The cards of a pile from a slot up, as the table shows them; the pile's
// own place for slot 0.
TRect CardsArea(const TTrump& deck, const Model::TPosition& shown, TPileNumber pile, TSlot slot)
{
    const Model::TStack& p = shown.Piles[pile];
    if (slot < 1 || slot > p.Count)
        return Rect(PlaceOf(pile).X, PlaceOf(pile).Y, PlaceOf(pile).X + CardWidth, PlaceOf(pile).Y + CardHeight);
    const TCard* low = deck.Cards[p.Items[slot]];
    const TCard* top = deck.Cards[p.Items[p.Count]];
    return Rect(low->Left(), low->Top(), top->Left() + CardWidth, top->Top() + CardHeight);
}
