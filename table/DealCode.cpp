// The deal's code: the deck's order when it was dealt, written so that a
// person can read it aloud or paste it, and a game dealt from such a code.
#include "table/Game.h"

#include "model/DealCode.h"
#include "platform/Application.h"
#include "platform/Boxes.h"

void TGame::ShowDealCode()
{
    if (!Playing)
        return;
    const QString code = QString::fromStdString(Model::DealCode(DealtDeck));
    CopyText(code);
    ShowMessage(QStringLiteral("このゲームのコード\r\r%1\r\rクリップボードにコピーしました。").arg(code));
}

void TGame::DealFromCode()
{
    if (Playing || !DeckReady)
        return;
    const std::optional<QString> code =
        AskText(QStringLiteral("配りたいゲームのコードを入力してください。"), int(Model::MaxDealCodeLength));
    if (code)
        DealCode(*code);
}

bool TGame::DealCode(const QString& code)
{
    Model::TDeck deck = Deck();
    switch (Model::ParseDealCode(code.toStdString(), deck)) {
    case Model::TCodeFault::None:
        break;
    case Model::TCodeFault::Length:
        ShowMessage(QStringLiteral("コードの長さが違います。\rコードは、ハイフンと空白を除いて47文字です。"));
        return false;
    case Model::TCodeFault::Character:
        ShowMessage(QStringLiteral("コードに使えない文字があります。\r"
                                   "使えるのは数字と、I・L・O・U を除く英字です。"));
        return false;
    case Model::TCodeFault::Check:
        ShowMessage(QStringLiteral("コードの確かめの文字が合いません。\rどこかの文字が違っています。"));
        return false;
    case Model::TCodeFault::NotADeck:
        ShowMessage(QStringLiteral("このコードに当たる配り方はありません。"));
        return false;
    }
    // The deck takes the code's order, then is dealt as ゲーム開始 deals it:
    // the next 新しいゲーム shuffles this deck.
    for (int n = 0; n < CardCount; ++n) {
        Trump->Cards[n]->Suit = deck[n].Suit;
        Trump->Cards[n]->Rank = deck[n].Rank;
    }
    StartGame(false);
    return true;
}
