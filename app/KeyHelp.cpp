// キー操作: every key of the game in one box, from the table's menu or F1.
// The rules text, which the game keeps as it was written, tells the mouse
// only; this tells the keys.
#include "app/FormMain.h"
#include "platform/Application.h"

namespace {

const char* const KeyHelpText =
    "キー操作\r"
    "\r"
    "ボタン\r"
    "　Alt+S　ゲーム開始　　Alt+N　新しいゲーム\r"
    "　Alt+G　ギブアップ（すぐにギブアップします）\r"
    "　Alt+R　ルール　　Alt+X　終了\r"
    "　Tab、Shift+Tab　ボタンを順に選ぶ：ゲーム開始、新しいゲーム、ギブアップ、\r"
    "　　手動⇒自動、ルール、表示中のルールの文\r"
    "　　台からは、ルールのボタン（ルールの表示中はその文）に入ります\r"
    "　　終了は Tab では選べません（Alt+X）\r"
    "　Space　選んだボタンを押す\r"
    "　Escape　ボタンから台に戻る\r"
    "\r"
    "ゲーム中の台\r"
    "　←　→　段の中で隣の山へ\r"
    "　↑　↓　山札の表のカードを上下に、その先は上下の段の山へ\r"
    "　Enter、Space　選んだカードを取る、取ったカードを選んだ山に置く\r"
    "　Enter（手札で）　手札をめくる\r"
    "　Escape　取ったカードを元に戻す\r"
    "　G　選んだカードをゴールへ\r"
    "　H　ヒント（動かすカードと行き先を示します）\r"
    "　Ctrl+Z、Backspace　元に戻す\r"
    "　Ctrl+Y、Ctrl+Shift+Z　やり直し\r"
    "\r"
    "台の上で（ゲームの間も）\r"
    "　Menu、Shift+F10　台のメニュー\r"
    "　F1　このキー操作（ルールの表示中も）\r"
    "\r"
    "ルールの表示中\r"
    "　↑　↓　PageUp　PageDown　読み進める\r"
    "　Escape　ルールを閉じる\r"
    "\r"
    "解いてみせる の間は、どのキーでも止まります。";

}  // namespace

void TFormMain::ShowKeys()
{
    ShowMessage(QString::fromUtf8(KeyHelpText));
}
