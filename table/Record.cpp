// The player's record of games, kept in the configuration folder for every
// copy of the game to count in. A game is started at each deal, and ends won
// or given up; a game left unfinished, by closing the window, is given up.
// Taking moves back and hints change nothing here.
#include "table/Record.h"
#include "table/GameFiles.h"
#include "platform/Application.h"
#include "platform/Boxes.h"

namespace {

TLockedFile RecordFile()
{
    return TLockedFile(GameFile(QStringLiteral("record")));
}

// Applies an update to the record as the file holds it now, so that what
// another copy of the game counted meanwhile stays counted.
TLockedFile::TChange Update(std::function<void(Model::TRecord&)> update)
{
    return [update](const std::optional<std::string_view>& text) -> std::optional<std::string> {
        Model::TRecord record;
        if (text) {
            std::optional<Model::TRecord> read = Model::ReadRecord(*text);
            if (!read)
                return std::nullopt;
            record = *read;
        }
        update(record);
        return Model::WriteRecord(record);
    };
}

QString TroubleWith(const TLockedFile::TResult& result)
{
    if (result.Problem)
        return CannotRecord(RecordFile(), result);
    if (!result.SetAside.isEmpty())
        return QStringLiteral("成績のファイルを読めなかったので、新しく記録を始めました。\r"
                              "（%1）\r"
                              "元のファイルは次の名前で残してあります。\r%2")
            .arg(result.Damage ? FileTrouble(result.Damage) : QStringLiteral("中身が成績の形になっていません"),
                 result.SetAside);
    return {};
}

// A count at the largest the record holds: the record stays as it is, and
// the player can start it again from nothing.
const QString CountsFull = QStringLiteral("成績の数が数えられる上限に達したので、このゲームは数えません。\r"
                                          "成績の「リセット」で０から数え直せます。");

QString RecordText(const Model::TRecord& r)
{
    const std::optional<int> share = Model::SharePercent(r);
    return QStringLiteral("成績\r\r"
                          "始めたゲーム：%1\r"
                          "勝ち：%2\r"
                          "ギブアップ：%3\r"
                          "勝率：%4\r"
                          "いまの連勝：%5\r"
                          "最長の連勝：%6\r\r"
                          "勝率は、勝ちとギブアップを合わせた数のうちの勝ちの割合です。\r"
                          "元に戻すやヒントを使っても、勝てば勝ちに数えます。\r"
                          "解いてみせるを使ったゲームは、ギブアップに数えます。\r"
                          "ゲームの途中でウィンドウを閉じるとギブアップに数えます。")
        .arg(r.Started)
        .arg(r.Won)
        .arg(r.GivenUp)
        .arg(share ? QStringLiteral("%1%").arg(*share) : QStringLiteral("―"))
        .arg(r.Streak)
        .arg(r.LongestStreak);
}

}  // namespace

void TGameRecord::Count(Model::TOutcome outcome)
{
    bool full = false;
    QString now = TroubleWith(RecordFile().Change(Update([&](Model::TRecord& r) {
        // A game that ends uncounted is one whose start was not counted, or
        // one begun before the record was wiped: nothing to tell.
        full = !Model::Count(r, outcome) && outcome == Model::TOutcome::Started;
    })));
    if (now.isEmpty() && full)
        now = CountsFull;
    if (trouble.isEmpty())
        trouble = now;
}

// What went wrong with the record is told once a run; the game goes on
// without it.
void TGameRecord::TellTrouble()
{
    const QString now = std::exchange(trouble, QString());
    if (now.isEmpty() || told)
        return;
    told = true;
    ShowMessage(now);
}

void TGameRecord::Show()
{
    const TLockedFile::TResult now = RecordFile().Change(Update([](Model::TRecord&) {}));
    if (trouble.isEmpty())
        trouble = TroubleWith(now);
    TellTrouble();
    const Model::TRecord record = Model::ReadRecord(now.Text).value_or(Model::TRecord{});
    if (!ShowMessageOr(RecordText(record), QStringLiteral("リセット")))
        return;
    if (!AskYesNo(QStringLiteral("成績をすべて消して、０から数え直しますか？")))
        return;
    if (trouble.isEmpty())
        trouble = TroubleWith(RecordFile().Change(Update([](Model::TRecord& r) { r = {}; })));
    TellTrouble();
    Show();
}
