// The deal's code: the deck's order when it was dealt, written so that a
// person can read it aloud or paste it, and a game dealt from such a code.
#include "table/Game.h"

#include "model/DealCode.h"
#include "platform/Application.h"
#include "platform/Boxes.h"

#include <QRegularExpression>

void TGame::ShowDealCode()
{
    if (!play.Playing())
        return;
    const QString code = QString::fromStdString(Model::DealCode(play.DealtDeck()));
    CopyText(code);
    ShowMessage(QStringLiteral("このゲームのコード\r\r%1\r\rクリップボードにコピーしました。").arg(code));
}

namespace {

// A character as the player sees it in a message: in brackets, or by its
// number where it shows nothing (a control character, an invisible mark).
QString Shown(const std::string& character)
{
    const QString text = QString::fromStdString(character);
    const char32_t code = text.isEmpty() ? 0 : text.toUcs4().value(0);
    if (QChar::isPrint(code) && !QChar::isSpace(code))
        return QStringLiteral("「%1」").arg(text);
    return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
}

// What was wrong with a code, in the terms it was typed in.
QString FaultMessage(const Model::TCodeReading& r)
{
    const QString place = QString::number(r.Place);
    switch (r.Fault) {
    case Model::TCodeFault::None:
        break;
    case Model::TCodeFault::Length:
        return QStringLiteral("コードの長さが違います。\r"
                              "コードは、区切りの空白とハイフンを除いて47文字です。\r"
                              "入力されたのは%1文字です。")
            .arg(r.Count);
    case Model::TCodeFault::Character:
        return QStringLiteral("コードの%1文字目の%2は、コードに使えない文字です。\r"
                              "コードは数字と英字でできています。\r"
                              "I と L は 1 と、O は 0 と読みます。")
            .arg(place, Shown(r.Character));
    case Model::TCodeFault::CheckOnly:
        return QStringLiteral("コードの%1文字目の%2は、コードの最後の文字（確かめの文字）にだけ使える文字です。")
            .arg(place, Shown(r.Character));
    case Model::TCodeFault::Check:
        return QStringLiteral("コードの確かめの文字が合いません。\rどこかの文字が違っています。");
    case Model::TCodeFault::NotADeck:
        return QStringLiteral("このコードに当たる配り方はありません。");
    }
    return {};
}

// Where a character lies in the text, counted as the entry counts.
int EntryIndex(const QString& text, std::size_t characters)
{
    int index = 0;
    for (std::size_t n = 0; n < characters && index < text.size(); ++n)
        index += text.at(index).isHighSurrogate() && index + 1 < text.size() ? 2 : 1;
    return index;
}

}  // namespace

void TGame::DealFromCode()
{
    if (play.Playing() || !trump.Ready())
        return;
    // The entry shows the whole code at its widest; after a fault it comes
    // back with the text as typed, the wrong character selected, to be mended.
    TTextEntry entry;
    entry.Fits = QString::fromStdString(Model::DealCode(dealer.Deck))
                     .replace(QRegularExpression(QStringLiteral("\\w")), QStringLiteral("W"));
    for (;;) {
        const std::optional<QString> code =
            AskText(QStringLiteral("配りたいゲームのコードを入力してください。"), int(Model::MaxDealCodeLength), entry);
        if (!code)
            return;
        const Model::TCodeReading reading = Model::ReadDealCode(code->toStdString());
        if (reading.Fault == Model::TCodeFault::None) {
            DealDeck(reading.Deck);
            return;
        }
        ShowMessage(FaultMessage(reading));
        entry.Given = *code;
        entry.From = -1;
        entry.Length = 0;
        if (!reading.Character.empty()) {
            entry.From = EntryIndex(*code, reading.Offset);
            entry.Length = EntryIndex(*code, reading.Offset + 1) - entry.From;
        }
    }
}

bool TGame::Deal(const QString& code)
{
    const Model::TCodeReading reading = Model::ReadDealCode(code.toStdString());
    if (reading.Fault != Model::TCodeFault::None) {
        ShowMessage(FaultMessage(reading));
        return false;
    }
    DealDeck(reading.Deck);
    return true;
}

// The deck takes the code's order, then is dealt as ゲーム開始 deals it: the
// next 新しいゲーム shuffles this deck.
void TGame::DealDeck(const Model::TDeck& deck)
{
    dealer.Deck = deck;
    StartGame(false);
}
