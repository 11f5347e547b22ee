// The keys and the menu of the table during a game: take an action back,
// make it again, ask for a hint, ask whether the game can still be won; and,
// during a game and between games, the record of games.
#include "app/FormMain.h"
#include "platform/Menus.h"

void TFormMain::AddTableKeys()
{
    auto key = [this](const char* keys, void (TFormMain::*what)()) {
        AddShortCut(this, keys, [this, what](TObject*) { (this->*what)(); });
    };
    key("Ctrl+Z", &TFormMain::Undo);
    key("Backspace", &TFormMain::Undo);
    key("Ctrl+Y", &TFormMain::Redo);
    key("Ctrl+Shift+Z", &TFormMain::Redo);
    key("H", &TFormMain::ShowHint);
    // From the keyboard the menu opens in the middle of the table.
    auto menuKey = [this](TObject*) { PopupTableMenu(ImageTable->Width() / 2, ImageTable->Height() / 2); };
    AddShortCut(this, "Menu", menuKey);
    AddShortCut(this, "Shift+F10", menuKey);
    ImageTable->OnContextPopup = std::bind_front(&TFormMain::ImageTableContextPopup, this);
}

void TFormMain::ImageTableContextPopup(TObject*, int X, int Y)
{
    PopupTableMenu(X, Y);
}

void TFormMain::PopupTableMenu(int X, int Y)
{
    // Not while a run is carried or cards fly; between games only the record.
    if (Dragging || History.Open)
        return;
    TPopupMenu menu;
    menu.Items = {
        {QStringLiteral("元に戻す\tCtrl+Z"), CanUndo(), [this](TObject*) { Undo(); }},
        {QStringLiteral("やり直し\tCtrl+Y"), CanRedo(), [this](TObject*) { Redo(); }},
        {QStringLiteral("ヒント\tH"), Playing, [this](TObject*) { ShowHint(); }},
        {QStringLiteral("この局面は勝てるか"), Playing, [this](TObject*) { AskWinnable(); }},
        {QStringLiteral("成績"), true, [this](TObject*) { ShowRecord(); }},
    };
    menu.Popup(ImageTable, X, Y);
}
