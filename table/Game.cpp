// The game takes the window's controls and adds its own to the window: the
// marks of hints, the solver's thread, the keyboard's selection; and it makes
// its deck.
#include "table/Game.h"

void TGame::Attach(const TGameControls& controls, TGameWindow& window)
{
    static_cast<TGameControls&>(*this) = controls;
    this->window = &window;
    marks.Highlight = new THighlight(Form);
    marks.Solver = new TWorker(Form);
    marks.Demonstration = new TPlayback(Form);
    marks.DemonstrationNote = new THighlight(Form);
    AddKeyboardPlay();
}

void TGame::CreateTrump()
{
    trump = std::make_unique<TTrump>(dealer);
}

void TGame::BuildDeck(const TMouseEvent& down, const TMouseEvent& up, const TMouseMoveEvent& move, bool shuffle)
{
    trump->Build(Form);
    trump->SetMouseEvents(down, up, move);
    if (shuffle)
        trump->Shuffle();
    trump->HideAll();
    deckReady = true;
    DrawTable();
}

Model::TStamp TGame::DrawStamp(int width, int height)
{
    return Model::DrawStamp(dealer.Random, std::uint32_t(width), std::uint32_t(height));
}

Model::TRandom TGame::SkipStamps(std::int64_t ticks)
{
    dealer.Random.Skip(ticks * Model::DrawsPerAttractTick);
    return dealer.Random;
}

TGame::~TGame()
{
    // The window outlives the game by its own destructor: no key or focus
    // change may reach the game then.
    if (marks.Demonstration)
        marks.Demonstration->Stop();
    if (Form) {
        Form->OnKeyDown = nullptr;
        Form->OnEnter = nullptr;
        Form->OnExit = nullptr;
    }
}
