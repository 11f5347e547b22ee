// The keys and the menu of the table during a game: take an action back,
// make it again, ask for a hint, ask whether the game can still be won, watch
// the solver win it, see the deal's code; between games, deal from a code;
// and, during a game and between games, the record of games, the keys' help
// and the zoom.
#include "app/FormMain.h"
#include "app/Settings.h"
#include "platform/Menus.h"

namespace {

// The zooms offered, in percent, the window's own size last.
constexpr int Zooms[] = {100, 125, 150, 200, TForm::ZoomToFit};

QString ZoomCaption(int percent)
{
    return percent == TForm::ZoomToFit ? QStringLiteral("ウィンドウに合わせる") : QStringLiteral("%1 %").arg(percent);
}

QString ZoomSetting(int percent)
{
    return percent == TForm::ZoomToFit ? QStringLiteral("fit") : QString::number(percent);
}

}  // namespace

int TFormMain::KeptZoom()
{
    const QString kept = Settings::Read(QStringLiteral("zoom"));
    for (int percent : Zooms)
        if (kept == ZoomSetting(percent))
            return percent;
    return 100;
}

void TFormMain::ChooseZoom(int percent)
{
    TForm::ChooseZoom(percent);
    Settings::Write(QStringLiteral("zoom"), ZoomSetting(percent));
}

void TFormMain::OpenAsKept()
{
    SetZoom(KeptZoom());
    if (Zoom() != ZoomToFit)
        return;
    // A size no screen has is none.
    auto length = [](const char* name) {
        const int v = Settings::Read(QLatin1String(name)).toInt();
        return v > 0 && v <= 100000 ? v : 0;
    };
    const QSize size(length("width"), length("height"));
    const bool maximized = Settings::Read(QStringLiteral("maximized")) == QLatin1String("yes");
    SetFittedWindow(size.isEmpty() ? QSize() : size, maximized);
}

void TFormMain::KeepWindow()
{
    // Only where the player chose it: a zoom that a small screen forced to
    // fit stays the player's choice, for a larger screen.
    if (Zoom() != ZoomToFit || KeptZoom() != ZoomToFit)
        return;
    const bool maximized = isMaximized();
    // Maximized, the size it goes back to.
    const QSize size = maximized && normalGeometry().isValid() ? normalGeometry().size() : this->size();
    // Written only where changed: the file is rewritten whole for each.
    auto keep = [](const char* name, const QString& value) {
        if (Settings::Read(QLatin1String(name)) != value)
            Settings::Write(QLatin1String(name), value);
    };
    keep("width", QString::number(size.width()));
    keep("height", QString::number(size.height()));
    keep("maximized", maximized ? QStringLiteral("yes") : QStringLiteral("no"));
}

void TFormMain::AddTableKeys()
{
    // The rules, while shown, cover the table: its keys wait until they go.
    auto key = [this](const char* keys, TCommand command) {
        AddShortCut(this, keys, [this, command](TObject*) {
            if (!MemoRule->Visible())
                Game.Do(command);
        });
    };
    key("Ctrl+Z", TCommand::Undo);
    key("Backspace", TCommand::Undo);
    key("Ctrl+Y", TCommand::Redo);
    key("Ctrl+Shift+Z", TCommand::Redo);
    key("H", TCommand::HintByKey);
    // From the keyboard the menu opens in the middle of the table.
    auto menuKey = [this](TObject*) {
        if (!MemoRule->Visible())
            PopupTableMenu(ImageTable->Width() / 2, ImageTable->Height() / 2);
    };
    // The keys' own help, also over the rules.
    AddShortCut(this, "F1", [this](TObject*) {
        if (!Game.Busy())
            ShowKeys();
    });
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
    // Not while a run is carried or cards fly; between games only the record
    // and dealing from a code.
    if (Game.Busy())
        return;
    TPopupMenu menu;
    auto command = [this](const QString& caption, TCommand command) {
        return TMenuItem(caption, Game.Offers(command), [this, command](TObject*) { Game.Do(command); });
    };
    menu.Items = {
        command(QStringLiteral("元に戻す\tCtrl+Z"), TCommand::Undo),
        command(QStringLiteral("やり直し\tCtrl+Y"), TCommand::Redo),
        command(QStringLiteral("ヒント\tH"), TCommand::Hint),
        command(QStringLiteral("この局面は勝てるか"), TCommand::AskWinnable),
        command(QStringLiteral("成績"), TCommand::ShowRecord),
        // Offered only when the solver has found the winning line it plays.
        command(QStringLiteral("解いてみせる（勝ちに数えません）"), TCommand::Demonstrate),
        command(QStringLiteral("このゲームのコード"), TCommand::ShowDealCode),
        command(QStringLiteral("コードで配る…"), TCommand::DealFromCode),
        {QStringLiteral("キー操作\tF1"), true, [this](TObject*) { ShowKeys(); }},
        {QStringLiteral("表示倍率")},
    };
    for (int percent : Zooms) {
        TMenuItem zoom(ZoomCaption(percent), true, [this, percent](TObject*) { ChooseZoom(percent); });
        zoom.Checkable = true;
        zoom.Checked = Zoom() == percent;
        menu.Items.back().Items.push_back(zoom);
    }
    menu.Popup(ImageTable, X, Y);
}
