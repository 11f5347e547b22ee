// A game in play without any window: the position, the actions that can be
// taken back and made again, the run lifted off a pile, the keyboard's
// choice, the solver's answers and the hint they give, the line played for
// the player to watch, and what is said of each as text. The table on the
// window (table/) shows it, animates it and hands it the player's input;
// everything here is decided without a widget and tested so.
#pragma once

#include "model/Checked.h"
#include "model/Hints.h"
#include "model/Move.h"
#include "model/Position.h"

#include <optional>
#include <string>
#include <vector>

namespace Model {

// The actions a player can take back and make again, as the positions
// before and after them.
struct THistory {
    std::vector<TPosition> Undo;     // the position before each action, the last action last
    std::vector<TPosition> Redo;     // the position after each action taken back, the last taken back last
    std::optional<TPosition> Open;  // the position when the action under way began
};

// Where the keyboard's selection lies on the table, and the run a player
// has taken up by key to move it.
struct TKeySelection {
    bool Shown = false;           // a key has asked for the frame since the pointer was last used
    TPileNumber Pile = HandPile;  // the pile chosen; it starts at the hand, the first pile on screen
    TSlot Slot;                   // the card chosen in it, 0 on an empty pile
    // The left edge of the column the player follows up and down: it stays
    // while ↑ and ↓ go between the rows, so that they lead back to the
    // pile they came from where the rows do not line up.
    int Column = -1;              // -1: the chosen pile's own
    bool Taken = false;           // a run is taken up and waits for its target
    TPileNumber TakenPile;        // where the run taken up lies: it stays there until put down
    TSlot TakenSlot;
    TCardNumber TakenCard;
};

// What the solver's answers say to a question of the player: a note, or a
// move to show (with its words).
struct TAnswer {
    std::string Note;
    std::optional<TMove> Move;
};

class TPlay {
public:
    // ---- The table.
    const TPosition& Position() const { return position; }
    // A game with these piles (and, given, these actions to take back and
    // make again): the position taken as it is, nothing else changed.
    // Tests lay out a table so.
    void Arrange(const TPosition& laidOut) { position = laidOut; }
    void Arrange(const TPosition& laidOut, const THistory& history);
    // The deck dealt as the game deals it; the deck is kept for its code.
    void Deal(const TDeck& deck);
    const TDeck& DealtDeck() const { return dealtDeck; }

    // ---- The game's phase and mode.
    bool Playing() const { return playing; }
    // A game dealt: nothing of the last one's demonstration or hinted line
    // holds in it.
    void Begin();
    // Whether a game was in play; none is now.
    bool End();
    bool AutoMode() const { return autoMode; }
    void SetAutoMode(bool on) { autoMode = on; }

    // ---- The run lifted off a pile: the cards of pile LiftedFrom() from
    // LiftedSlot() up. They stay in the position, held apart from it in
    // what the table shows (Shown), until they are put down.
    bool Lifted() const { return lifted; }
    TPileNumber LiftedFrom() const { return liftedFrom; }
    TSlot LiftedSlot() const { return liftedSlot; }
    void Lift(TPileNumber pile, TSlot slot);
    void DropLifted() { lifted = false; }
    // Puts the lifted run on the pile if the rules let it go there, else
    // back where it came from: what the move did.
    TApplied PutLifted(TPileNumber pile);
    // The top card of a pile onto its goal pile, as automatic goal-in sends it.
    TApplied SendTopHome(TPileNumber pile);
    // What the table shows: the position with a lifted run held apart.
    TPosition Shown() const;

    // ---- The rules, asked of the table as it shows itself.
    bool CanDrop(TCardNumber bottom, int count, TPileNumber pile) const;
    bool IsLocked(TPileNumber pile, TSlot slot) const;
    // A face-up card on any pile but a goal pile takes the pointer's press.
    bool Pressable(TPileNumber pile, TSlot slot) const;
    // The lowest card of the face-up cards on top of a pile, 0 on an empty pile.
    TSlot FirstFaceUp(TPileNumber pile) const;
    // The card's slot in the pile as shown, one past the top when it is not there.
    TSlot FindInPile(TCardNumber card, TPileNumber pile) const;

    // ---- Actions taken back and made again.
    const THistory& History() const { return history; }
    // An action begins (unless one is under way) and ends; an action that
    // changed the table can be taken back.
    void BeginAction();
    bool ActionOpen() const { return history.Open.has_value(); }
    void EndAction();
    void ForgetHistory() { history = THistory{}; }
    bool HasUndo() const { return !history.Undo.empty(); }
    bool HasRedo() const { return !history.Redo.empty(); }
    // The table before the last action, or after the last taken back; a
    // run taken up by key goes back to its pile with the rest of the table.
    void Undo();
    void Redo();

    // ---- The keyboard's choice.
    const TKeySelection& Keys() const { return keys; }
    void ShowKeys() { keys.Shown = true; }
    // The pointer takes over: nothing chosen is shown, nothing taken up.
    void PointerTakesOver();
    void ForgetKeys() { keys = TKeySelection{}; }
    // Chooses a pile's top card, or its place when it is empty.
    void ChoosePile(TPileNumber pile, int column);
    // Up and down the face-up cards of a tableau pile; false beyond them,
    // or with a run taken up (the window then goes to the other row).
    bool ChooseAlong(int step);
    // Takes up the chosen card with the cards on it, as a press would lift
    // them; false for what the pointer could not lift.
    bool TakeChosen();
    // Lets go a run taken up; whether one was.
    bool LetGoTaken();
    // The piles may have changed since the last key: the choice kept on a
    // card that can be chosen, a run taken up that is gone let go.
    void KeepChoiceOnTable();
    // The choice lies on the card, on top of its pile.
    bool ChosenOnTop(TCardNumber card) const;

    // ---- The solver's answers and the hints they give.
    const THints& Hints() const { return hints; }
    TSolverQuestion Now() const { return {position, autoMode}; }
    // The question asked of the solver, or about to be.
    const TSolverQuestion& Asked() const { return hints.PendingFor; }
    // The player asks: true when the answer is at hand, else the question
    // waits for the solver, who is to look at the table.
    bool Ask(THints::TQuestion question);
    // After a settled action: whether the solver is to look at the table.
    bool Foresee();
    // The solver's answer. Returns the question to answer now (None when
    // there is none); `lookAgain` says whether the solver is to look at
    // the table as it is now.
    THints::TQuestion Solved(const TSolverQuestion& question, const TSolution& solution, bool settled, bool& lookAgain);
    void ForgetAnswers() { hints.Known.clear(); }
    // A winning line from the table as it is, known.
    bool KnowsWin() const;
    // The answer about the table as it is, whose answer is known: the note
    // to show, or the move to hint (the keyboard's choice put on its cards
    // when it is shown).
    TAnswer Answer(THints::TQuestion question);

    // ---- The winning line played for the player to watch.
    bool Demonstrated() const { return demonstrated; }
    void StartLine();
    bool LineLeft() const { return !line.empty(); }
    TMove NextOfLine();

private:
    void TakeLine();

    TPosition position;
    TDeck dealtDeck{};
    bool playing = false;
    bool autoMode = false;
    bool lifted = false;
    TPileNumber liftedFrom;
    TSlot liftedSlot;
    THistory history;
    TKeySelection keys;
    THints hints;
    bool demonstrated = false;
    std::vector<TMove> line;
};

}  // namespace Model
