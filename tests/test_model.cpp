// The model of a position without any window: the deal, the rules, applying
// and taking back every kind of move, the moves possible in a position, and
// the solver.
#include "support/ModelSupport.h"
#include "support/CodeSpellings.h"
#include "support/RuleCases.h"

#include "model/AutoGoal.h"
#include "model/DealCode.h"
#include "model/Deck.h"
#include "model/Endgame.h"
#include "model/Rules.h"
#include "model/Solver.h"
#include "model/Text.h"

#include <QtTest>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <unordered_set>

using namespace Model;

class TestModel : public QObject {
    Q_OBJECT

private slots:
    void aDealsCodeGivesBackItsDeck()
    {
        // Sampled decks, the new deck (number 0) and its reverse (the last
        // number, 52! - 1) come back from their codes, in either case and
        // with or without hyphens; different decks have different codes.
        std::vector<TDeck> decks = {NewDeck(), FirstDeck()};
        std::reverse_copy(decks[0].begin(), decks[0].end(), decks.emplace_back().begin());
        std::mt19937 pick(7);
        for (int i = 0; i < 300; ++i) {
            TRandom random{std::uint32_t(pick())};
            Shuffle(decks.emplace_back(decks[1]), random);
        }
        std::set<std::string> codes;
        for (const TDeck& deck : decks) {
            const std::string code = DealCode(deck);
            QVERIFY(code.size() <= MaxDealCodeLength);
            codes.insert(code);
            std::string plain;
            for (char c : code)
                if (c != '-')
                    plain += char(std::tolower(static_cast<unsigned char>(c)));
            for (const std::string& text : {code, plain}) {
                TDeck back = NewDeck();
                QCOMPARE(int(ParseDealCode(text, back)), int(TCodeFault::None));
                QVERIFY2(back == deck, text.c_str());
            }
        }
        QCOMPARE(codes.size(), decks.size());  // these decks are all different
        QCOMPARE(DealCode(NewDeck()).substr(0, 6), std::string("00000-"));
        // Letters that look like digits are read as those digits.
        std::string code = DealCode(NewDeck());
        std::replace(code.begin(), code.end(), '0', 'O');
        TDeck back;
        QCOMPARE(int(ParseDealCode(code, back)), int(TCodeFault::None));
        QVERIFY(back == NewDeck());
    }

    void aMalformedCodeDealsNothing_data()
    {
        const std::string good = DealCode(FirstDeck());
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<int>("fault");
        auto row = [](const char* name, const std::string& code, TCodeFault fault) {
            QTest::newRow(name) << QByteArray::fromStdString(code) << int(fault);
        };
        row("empty", "", TCodeFault::Length);
        row("a character short", good.substr(0, good.size() - 1), TCodeFault::Length);
        row("a character over", good + "0", TCodeFault::Length);
        row("over 60 characters, with more separators", good + std::string(5, '-') + "0", TCodeFault::Length);
        std::string unknown = good;
        unknown[2] = 'U';  // U stands only as the check character
        row("U among the digits", unknown, TCodeFault::CheckOnly);
        std::string sign = good;
        sign[7] = '#';
        row("a sign", sign, TCodeFault::Character);
        std::string typo = good;
        typo[8] = typo[8] == 'X' ? 'Y' : 'X';
        row("one digit mistyped", typo, TCodeFault::Check);
        std::string swapped = good;
        const std::size_t at = swapped.find_first_not_of(swapped[0], 1);  // two different neighbours
        std::swap(swapped[at - 1], swapped[at]);
        if (swapped[at - 1] != '-' && swapped[at] != '-')
            row("two neighbours swapped", swapped, TCodeFault::Check);
        // The largest number the digits hold, past 52! - 1, with whichever
        // check character fits it.
        std::string past(46, 'Z');
        for (char check : std::string("0123456789ABCDEFGHJKMNPQRSTVWXYZ*~$=U")) {
            TDeck deck;
            if (ParseDealCode(past + check, deck) != TCodeFault::Check) {
                row("past the last deck", past + check, TCodeFault::NotADeck);
                break;
            }
        }
    }
    void aMalformedCodeDealsNothing()
    {
        QFETCH(QByteArray, code);
        QFETCH(int, fault);
        TDeck deck = FirstDeck();
        QCOMPARE(int(ParseDealCode(code.toStdString(), deck)), fault);
        QVERIFY(deck == FirstDeck());
    }

    // Every spelling of a code that the window and lantern-solve take, and
    // what each wrong one is found to be, in the terms it was typed in.
    void aCodeIsReadHoweverItIsSpelled_data() { AddCodeSpellingRows(); }
    void aCodeIsReadHoweverItIsSpelled()
    {
        QFETCH(int, row);
        const TCodeSpelling spelling = CodeSpellings()[std::size_t(row)];
        const TCodeReading reading = ReadDealCode(spelling.Text);
        QCOMPARE(int(reading.Fault), int(spelling.Fault));
        if (spelling.Fault == TCodeFault::None)
            QVERIFY(reading.Deck == FirstDeck());
        QCOMPARE(reading.Place, spelling.Place);
        QCOMPARE(reading.Character, spelling.Character);
        if (spelling.Fault == TCodeFault::Length)
            QCOMPARE(reading.Count, spelling.Count);
    }

    // Text that is not UTF-8 is read a byte at a time, and quoted safely.
    void badBytesAreCharactersOfTheirOwn()
    {
        const std::string code = DealCode(FirstDeck());
        const TCodeReading reading = ReadDealCode(code.substr(0, 7) + "\xff" + code.substr(8));
        QCOMPARE(int(reading.Fault), int(TCodeFault::Character));
        QCOMPARE(reading.Place, std::size_t(8));
        QCOMPARE(reading.Character, std::string("\xff"));
        // A character cut short, an overlong slash, a surrogate: each byte alone.
        for (const char* bad : {"\xe3\x81", "\xc0\xaf", "\xed\xa0\x80"})
            QCOMPARE(int(ReadDealCode(std::string(bad) + code).Place), 1);
    }

    void messagesQuoteTextEscapedAndShortened_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("quoted");
        QTest::newRow("plain") << QByteArray("X5") << QByteArray("X5");
        QTest::newRow("a terminal's escape") << QByteArray("\x1b[2J") << QByteArray("\\x1b[2J");
        QTest::newRow("NUL") << QByteArray("a\0b", 3) << QByteArray("a\\x00b");
        QTest::newRow("DEL and a C1 control") << QByteArray("\x7f\xc2\x9b") << QByteArray("\\x7f\\u009b");
        QTest::newRow("an invalid byte") << QByteArray("\xff") << QByteArray("\\xff");
        QTest::newRow("writing turned right to left") << QByteArray("\xe2\x80\xae") << QByteArray("\\u202e");
        QTest::newRow("quotes and backslashes") << QByteArray("\"\\") << QByteArray("\\\"\\\\");
        QTest::newRow("Japanese stays as it is") << QByteArray("あ＃") << QByteArray("あ＃");
        QTest::newRow("a long word, shortened")
            << QByteArray(4096, 'A') << QByteArray(32, 'A') + "...";
        QTest::newRow("shortened by characters, not bytes")
            << QByteArray("あ").repeated(40) << QByteArray("あ").repeated(32) + "...";
    }
    void messagesQuoteTextEscapedAndShortened()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, quoted);
        QCOMPARE(QByteArray::fromStdString(Quoted(text.toStdString())), quoted);
    }

    void dealsTheTableauAndTheHandInCardNumberOrder()
    {
        TPosition p = Deal(NewDeck());
        // A new deck: card number n is rank n % 13 + 1 of suit n / 13.
        QCOMPARE(PositionText(p),
                 QStringLiteral("4: #H3 #H4 #H5 #H6 #H7 #H8 #H9 #H10 #HJ #HQ #HK #SA #S2 #S3 #S4 #S5 #S6 #S7 #S8 #S9 #S10 "
                                "#SJ #SQ SK; 6: CA; 7: #C2 C3; 8: #C4 #C5 C6; 9: #C7 #C8 #C9 C10; "
                                "10: #CJ #CQ #CK #DA D2; 11: #D3 #D4 #D5 #D6 #D7 D8; "
                                "12: #D9 #D10 #DJ #DQ #DK #HA H2"));
    }

    void theFirstDeckIsTheShuffleOfTheStartValue()
    {
        TRandom after;
        TDeck deck = FirstDeck(&after);
        const char* expected =
            "S8 H4 HQ S10 D8 D3 H5 H2 DK S4 S7 SQ SK CQ DJ S6 SJ S9 C6 D5 S3 HK DQ S2 C7 H9 "
            "H3 C5 C9 D9 H10 D10 HJ HA CK H8 CJ SA H7 C3 D7 C4 D6 D4 C8 D2 H6 DA C10 S5 C2 CA";
        QStringList names;
        for (TIdentity id : deck)
            names << QString::fromStdString(CardName(id));
        QCOMPARE(names.join(QLatin1Char(' ')), QString::fromLatin1(expected));
        // The shuffle leaves the seed at 2394477743; the first tick's stamp draws three more.
        TRandom stamp{2394477743u};
        for (int k = 0; k < 3; ++k)
            stamp.Below(52);
        QCOMPARE(after.Seed, stamp.Seed);
    }

    // Skipping draws lands where drawing them one by one does, and a skip
    // back returns to the seed before them, wrapping through every seed.
    void randomSkipsOnAndBackByAnyCount_data()
    {
        QTest::addColumn<std::uint32_t>("seed");
        QTest::addColumn<int>("draws");
        QTest::newRow("none") << 12345u << 0;
        QTest::newRow("one") << 0u << 1;
        QTest::newRow("a tick's three") << 2394477743u << 3;
        QTest::newRow("an odd count") << 0xFFFFFFFFu << 123457;
        QTest::newRow("a second of ticks") << 777u << 3000;
        QTest::newRow("a million") << 1u << 1000000;
    }
    void randomSkipsOnAndBackByAnyCount()
    {
        QFETCH(std::uint32_t, seed);
        QFETCH(int, draws);
        TRandom drawn{seed};
        for (int i = 0; i < draws; ++i)
            drawn.Below(52);
        TRandom skipped{seed};
        skipped.Skip(draws);
        QCOMPARE(skipped.Seed, drawn.Seed);
        skipped.Skip(-draws);
        QCOMPARE(skipped.Seed, seed);
        // Counts beyond 32 bits: the generator repeats after 2^32 draws.
        skipped.Skip(std::int64_t(1) << 33 | draws);
        skipped.Skip(-(std::int64_t(1) << 33));
        QCOMPARE(skipped.Seed, drawn.Seed);
    }

    void cardNamesReadAsTheyAreWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("CA") << "CA" << true;
        QTest::newRow("H10") << "H10" << true;
        QTest::newRow("SK") << "SK" << true;
        QTest::newRow("D1") << "D1" << false;
        QTest::newRow("HT") << "HT" << false;
        QTest::newRow("X5") << "X5" << false;
        QTest::newRow("ca") << "ca" << false;
        QTest::newRow("C") << "C" << false;
        QTest::newRow("C100") << "C100" << false;
        QTest::newRow("empty") << "" << false;
    }
    void cardNamesReadAsTheyAreWritten()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        TIdentity id;
        QCOMPARE(ParseCardName(name.toStdString(), id), valid);
        if (valid)
            QCOMPARE(QString::fromStdString(CardName(id)), name);
    }

    void canDrop_data() { AddDropCaseRows(); }
    void canDrop()
    {
        QFETCH(QString, position);
        QFETCH(QString, run);
        QFETCH(int, pile);
        QFETCH(bool, allowed);
        TPosition p = ModelPosition(position);
        TStack r = ModelRun(run);
        QCOMPARE(CanDrop(p, r, pile), allowed);
        QCOMPARE(CanDrop(p, r.Items[1], r.Count, pile), allowed);
    }

    void isLocked_data() { AddLockCaseRows(); }
    void isLocked()
    {
        QFETCH(QString, position);
        QFETCH(int, pile);
        QFETCH(int, slot);
        QFETCH(bool, locked);
        QCOMPARE(IsLocked(ModelPosition(position), pile, slot), locked);
    }

    void canLift_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<int>("pile");
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("liftable");
        QTest::newRow("hand's top card") << "4: #C2 H6" << 4 << 2 << true;
        QTest::newRow("hand's face-down card") << "4: #C2 H6" << 4 << 1 << false;
        QTest::newRow("discard top") << "4: CK; 5: S3 H6" << 5 << 2 << true;
        QTest::newRow("discard card beneath the top") << "4: CK; 5: S3 H6" << 5 << 1 << false;
        QTest::newRow("goal card") << "0: CA C2; 4: CK" << 0 << 2 << false;
        QTest::newRow("face-up tableau card under others") << "4: CK; 8: #S5 D7 C6" << 8 << 2 << true;
        QTest::newRow("face-down tableau card") << "8: #S5 D7 C6" << 8 << 1 << false;
        QTest::newRow("locked lone card") << "4: CK; 6: D7" << 6 << 1 << false;
        QTest::newRow("lone card, hand empty") << "6: D7" << 6 << 1 << true;
        QTest::newRow("slot above the pile") << "4: CK; 8: #S5 D7" << 8 << 3 << false;
        QTest::newRow("slot 0") << "4: CK; 8: #S5 D7" << 8 << 0 << false;
    }
    void canLift()
    {
        QFETCH(QString, position);
        QFETCH(int, pile);
        QFETCH(int, slot);
        QFETCH(bool, liftable);
        QCOMPARE(CanLift(ModelPosition(position), pile, slot), liftable);
    }

    void applyAndRevert_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("after");  // empty: nothing changes
        // Tableau runs.
        QTest::newRow("run to tableau turns up the card it uncovers")
            << "4: CK; 7: #C2 S9 H8; 9: #C3 D10" << "7,2,9" << "4: CK; 7: C2; 9: #C3 D10 S9 H8";
        QTest::newRow("part of a run leaves a face-up card")
            << "4: CK; 7: #C2 S9 H8 C7; 9: #C3 D9" << "7,3,9" << "4: CK; 7: #C2 S9; 9: #C3 D9 H8 C7";
        QTest::newRow("top card to its goal pile")
            << "1: DA; 4: CK; 8: #S5 D2" << "8,2,1" << "1: DA D2; 4: CK; 8: S5";
        QTest::newRow("whole pile to an empty tableau pile, hand empty")
            << "7: HQ SJ" << "7,1,10" << "10: HQ SJ";
        QTest::newRow("refused run goes back, face-down card stays") << "4: CK; 7: #C2 S9; 9: #C3 D9" << "7,2,9" << "";
        QTest::newRow("card that does not fit its goal stays") << "4: CK; 8: #S5 D3" << "8,2,1" << "";
        QTest::newRow("run put back on its own pile") << "4: CK; 7: #C2 D8 S7" << "7,3,7" << "";
        QTest::newRow("locked lone card lifts nothing") << "4: CK; 6: D7; 8: #S5 S8" << "6,1,8" << "";
        QTest::newRow("face-down card lifts nothing") << "7: #C2 S9; 9: D10" << "7,1,9" << "";
        QTest::newRow("goal card lifts nothing") << "2: HA; 4: CK; 6: #C3 S2" << "2,1,6" << "";
        // The hand.
        QTest::newRow("hand card onto a tableau pile turns up the next")
            << "4: #C2 #S5 H6; 8: #D4 D7" << "4,3,8" << "4: #C2 S5; 8: #D4 D7 H6";
        QTest::newRow("hand card to its goal pile") << "2: HA; 4: #C2 H2" << "4,2,2" << "2: HA H2; 4: C2";
        QTest::newRow("hand click") << "4: #C2 H6; 5: D9" << "4,2,5" << "4: C2; 5: D9 H6";
        QTest::newRow("hand card refused by a tableau pile goes to the discard pile")
            << "4: #C2 H6; 8: #D4 H7" << "4,2,8" << "4: C2; 5: H6; 8: #D4 H7";
        QTest::newRow("hand card refused by a goal pile goes to the discard pile")
            << "4: #C2 H6" << "4,2,2" << "4: C2; 5: H6";
        QTest::newRow("hand card dropped on the hand goes to the discard pile")
            << "4: #C2 H6" << "4,2,4" << "4: C2; 5: H6";
        QTest::newRow("hand's last card clicked") << "4: H6; 6: D7" << "4,1,5" << "5: H6; 6: D7";
        QTest::newRow("hand's last card builds on a lone card") << "4: H6; 6: D7" << "4,1,6" << "6: D7 H6";
        QTest::newRow("card beneath the hand's top lifts nothing") << "4: #C2 H6" << "4,1,5" << "";
        // The discard pile.
        QTest::newRow("discard top to a tableau pile")
            << "4: CK; 5: S3 H6; 8: #D4 D7" << "5,2,8" << "4: CK; 5: S3; 8: #D4 D7 H6";
        QTest::newRow("discard top to its goal pile")
            << "2: HA; 4: CK; 5: S3 H2" << "5,2,2" << "2: HA H2; 4: CK; 5: S3";
        QTest::newRow("refused discard card stays") << "4: CK; 5: H6; 8: #D4 H7" << "5,1,8" << "";
        QTest::newRow("discard card beneath the top lifts nothing") << "4: CK; 5: S3 H6; 8: D4" << "5,1,8" << "";
    }
    void applyAndRevert()
    {
        QFETCH(QString, position);
        QFETCH(QString, move);
        QFETCH(QString, after);
        TPosition p = ModelPosition(position);
        const TPosition before = p;
        TApplied applied = Apply(p, MoveOf(move));
        QCOMPARE(PositionText(p), after.isEmpty() ? position : after);
        QCOMPARE(applied.Changed(), !after.isEmpty());
        Revert(p, applied);
        QCOMPARE(PositionText(p), position);
        QVERIFY(p == before);
    }

    void possibleMoves_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QStringList>("moves");
        QTest::newRow("hand card, discard card to goal, hand click")
            << "0: CA; 4: #S3 H6; 5: C2; 6: D7; 7: #D4 C7; 8: #S9 H8 S7; 9: H2; 10: H3; 11: H4; 12: H5"
            << QStringList{"4,2,7", "4,2,8", "5,1,0", "4,2,5"};
        QTest::newRow("the hand's last card may go anywhere on the tableau")
            << "4: H6; 6: D7; 7: S8; 8: H7; 9: C5; 10: D9; 11: DK; 12: DQ"
            << QStringList{"4,1,6", "4,1,5"};
        QTest::newRow("hand's last card, empty piles take it")
            << "4: H6; 6: D7; 7: S8; 8: H7; 9: C5; 10: D9; 11: DK"
            << QStringList{"4,1,6", "4,1,12", "4,1,5"};
        QTest::newRow("runs and single cards, hand empty")
            << "1: DA; 6: #C3 S9 H8; 7: D9; 8: D2; 9: #C4 S5"
            << QStringList{"6,2,10", "6,2,11", "6,2,12", "6,3,7", "6,3,10", "6,3,11", "6,3,12", "7,1,10", "7,1,11",
                           "7,1,12", "8,1,1", "8,1,10", "8,1,11", "8,1,12", "9,2,10", "9,2,11", "9,2,12"};
        QTest::newRow("nothing but the hand click") << "4: #S3 H6; 6: H7; 7: S3; 8: D2; 9: C4; 10: S5; 11: D8; 12: HJ" << QStringList{"4,2,5"};
        QTest::newRow("nothing at all") << "6: S2; 7: #C3 C4; 8: H6; 9: D8; 10: S10; 11: CQ; 12: HQ" << QStringList{};
    }
    void possibleMoves()
    {
        QFETCH(QString, position);
        QFETCH(QStringList, moves);
        QCOMPARE(MovesText(PossibleMoves(ModelPosition(position))).join(u' '), moves.join(u' '));
    }

    // In positions of random play from shuffled decks, every move of every
    // card to every pile: the possible moves are exactly those that put the
    // run where it was let go and change the position, and revert restores it.
    void possibleMovesAreExactlyTheMovesThatLand()
    {
        TRandom random{12345};
        for (int game = 0; game < 6; ++game) {
            TDeck deck = NewDeck();
            Shuffle(deck, random);
            TPosition p = Deal(deck);
            for (int step = 0; step < 120; ++step) {
                std::vector<TMove> possible = PossibleMoves(p);
                for (int from = 0; from < PileCount; ++from)
                    for (int slot = 0; slot <= MaxPileCount + 1; ++slot)
                        for (int to = 0; to < PileCount; ++to) {
                            TMove m{std::uint8_t(from), std::uint8_t(slot), std::uint8_t(to)};
                            TPosition q = p;
                            TApplied applied = Apply(q, m);
                            bool lands = applied.Changed() && applied.Target == to;
                            bool listed = std::find(possible.begin(), possible.end(), m) != possible.end();
                            if (lands != listed)
                                QFAIL(qPrintable(QStringLiteral("game %1 step %2: move %3 in %4").arg(game).arg(step)
                                                     .arg(MoveText(m), PositionText(p))));
                            Revert(q, applied);
                            QVERIFY(q == p);
                        }
                if (possible.empty())
                    break;
                Apply(p, possible[random.Below(std::uint32_t(possible.size()))]);
            }
        }
    }

    // The three other suits home, the clubs from 7 to king alone on the
    // tableau, the rest of the clubs in the hand (and the discard pile).
    static QString ClubsLeft(const QString& hand)
    {
        return QStringLiteral("1: DA D2 D3 D4 D5 D6 D7 D8 D9 D10 DJ DQ DK; 2: HA H2 H3 H4 H5 H6 H7 H8 H9 H10 HJ HQ HK; "
                              "3: SA S2 S3 S4 S5 S6 S7 S8 S9 S10 SJ SQ SK; 4: %1; "
                              "6: CK; 7: CQ; 8: CJ; 9: C10; 10: C9; 11: C8; 12: C7")
            .arg(hand);
    }

    // Replays a line move by move; every move must land where it was let go.
    static bool Replays(TPosition p, const std::vector<TMove>& line)
    {
        for (TMove m : line) {
            TApplied applied = Apply(p, m);
            if (!applied.Changed() || applied.Target != m.To)
                return false;
        }
        return IsWon(p);
    }

    void solvesWhatCanBeWon_data()
    {
        QTest::addColumn<QString>("position");
        QTest::newRow("the ace on top of the hand") << ClubsLeft("#C6 #C5 #C4 #C3 #C2 CA");
        QTest::newRow("the two clicked away first") << ClubsLeft("#C6 #C5 #C4 #C3 #CA C2");
        QTest::newRow("the discard pile's top first") << ClubsLeft("#C6 #C5 #C4 C3; 5: C2 CA");
        QTest::newRow("the first deal after start-up") << QString();
    }
    void solvesWhatCanBeWon()
    {
        QFETCH(QString, position);
        TPosition p = position.isEmpty() ? Deal(FirstDeck()) : ModelPosition(position);
        TSolution s = Solve(p);
        QCOMPARE(int(s.Verdict), int(TVerdict::Won));
        QVERIFY(s.States > 0);
        QVERIFY(Replays(p, s.Moves));
    }

    // A deal of the game (the 15th of bench_solver's sample) whose first
    // lines leave so many cards on the discard pile that clearing it fails
    // only after every arrangement of the tableau has been tried: a search
    // that gives such lines up early finds the win within the budget.
    void winsADealWhoseFirstLinesJamTheDiscardPile()
    {
        std::istringstream names("S2 HQ H3 H8 DA D7 H10 H9 C9 S10 S5 SJ C10 CK D4 H2 HK D5 S3 SA DJ S9 D9 H6 H7 D8 "
                                 "S6 C4 C3 HJ D2 H4 S8 C6 D3 CJ SK C2 C8 C5 CQ DQ SQ D10 H5 CA C7 HA S7 S4 DK D6");
        TDeck deck;
        int n = 0;
        for (std::string name; names >> name && n < CardCount; ++n)
            QVERIFY(ParseCardName(name, deck[n]));
        QCOMPARE(n, CardCount);
        const TPosition p = Deal(deck);
        TSolution s = Solve(p);
        QCOMPARE(int(s.Verdict), int(TVerdict::Won));
        QVERIFY(s.States < DefaultBudget);
        QVERIFY(Replays(p, s.Moves));
    }

    void provesLost_data()
    {
        QTest::addColumn<QString>("position");
        // The two goes under the three on the discard pile while the ace is
        // still in the hand; nothing on the tableau takes a club.
        QTest::newRow("two buried under the three") << ClubsLeft("#C6 #C5 #C4 #CA #C3 C2");
        QTest::newRow("the ace beneath the discard pile") << ClubsLeft("; 5: CA C2 C3 C4 C5 C6");
    }
    void provesLost()
    {
        QFETCH(QString, position);
        TSolution s = Solve(ModelPosition(position));
        QCOMPARE(int(s.Verdict), int(TVerdict::Lost));
        QVERIFY(s.Moves.empty());
    }

    // Whether the position can be won, by trying every possible move from
    // every position reached, without any of the solver's shortcuts.
    static bool WinsByEveryMove(const TPosition& start, bool* decided = nullptr, std::size_t most = SIZE_MAX)
    {
        // Each position seen, as an FNV-1a hash of every pile's cards and faces.
        std::unordered_set<std::uint64_t> seen;
        std::vector<TPosition> open{start};
        if (decided)
            *decided = true;
        while (!open.empty()) {
            if (seen.size() > most) {
                *decided = false;
                return false;
            }
            TPosition p = open.back();
            open.pop_back();
            if (IsWon(p))
                return true;
            std::uint64_t key = 0xCBF29CE484222325u;
            auto add = [&](std::uint8_t byte) { key = (key ^ byte) * 0x100000001B3u; };
            for (const TStack& pile : p.Piles) {
                add(0xFF);
                for (int s = 1; s <= pile.Count; ++s)
                    add(std::uint8_t(pile.Items[s] | (p.FaceUp[pile.Items[s]] ? 0x80 : 0)));
            }
            if (!seen.insert(key).second)
                continue;
            for (TMove m : PossibleMoves(p)) {
                TPosition q = p;
                Apply(q, m);
                open.push_back(q);
            }
        }
        return false;
    }

    // Small positions: most cards home, the few left spread at random over
    // the hand (its top card face up), the discard pile and the tableau
    // (any card but a pile's top may lie face down).
    static TPosition SmallPosition(std::mt19937& random)
    {
        TPosition p;
        p.Cards = NewDeck();
        std::vector<int> left;
        for (int suit = 0; suit < SuitCount; ++suit) {
            int home = RankCount - int(random() % 4);
            for (int r = 0; r < RankCount; ++r) {
                int card = suit * RankCount + r;
                p.FaceUp[card] = r < home;
                if (r < home)
                    p.Piles[GoalPileOf(suit)].Push(std::uint8_t(card));
                else
                    left.push_back(card);
            }
        }
        std::shuffle(left.begin(), left.end(), random);
        for (int card : left) {
            int pile = random() % 3 == 0 ? HandPile : random() % 2 == 0 ? DiscardPile
                                                                        : FirstTableauPile + int(random() % TableauPileCount);
            p.Piles[pile].Push(std::uint8_t(card));
            p.FaceUp[card] = pile == DiscardPile || random() % 2 == 0;
        }
        for (int pile = HandPile; pile <= LastTableauPile; ++pile) {
            const TStack& stack = p.Piles[pile];
            for (int s = 1; s < stack.Count; ++s)
                if (pile == HandPile)
                    p.FaceUp[stack.Items[s]] = false;
            if (stack.Count > 0)
                p.FaceUp[stack.Top()] = true;
        }
        return p;
    }

    // The solver's shortcuts (moves it never tries, positions it gives up
    // early, end games it calls lost) must not change a verdict: it agrees
    // with the search of every move on many small positions, and its lines
    // win. So few cards left seldom lose once the hand is out: the lost
    // verdicts are covered by provesLost and by the end-game look's test.
    void agreesWithTheSearchOfEveryMove_data()
    {
        QTest::addColumn<bool>("endgames");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("leastWon");
        QTest::newRow("cards anywhere, faces at random") << false << 400 << 300;
        QTest::newRow("end games as play leaves them") << true << 150 << 120;
    }
    void agreesWithTheSearchOfEveryMove()
    {
        QFETCH(bool, endgames);
        QFETCH(int, count);
        QFETCH(int, leastWon);
        std::mt19937 random(endgames ? 2612 : 2026);
        int won = 0, lost = 0;
        for (int n = 0; n < count; ++n) {
            TPosition p = endgames ? Endgame(random, 5) : SmallPosition(random);
            TSolution s = Solve(p, 10'000'000);
            bool wins = WinsByEveryMove(p);
            if (s.Verdict != (wins ? TVerdict::Won : TVerdict::Lost))
                QFAIL(qPrintable(QStringLiteral("position %1: %2").arg(n).arg(PositionText(p))));
            if (wins)
                QVERIFY(Replays(p, s.Moves));
            ++(wins ? won : lost);
        }
        QVERIFY(won > leastWon);
        QCOMPARE(won + lost, count);
    }

    void fewestRuns_data()
    {
        QTest::addColumn<QString>("cards");
        QTest::addColumn<int>("runs");
        QTest::newRow("none") << "" << 0;
        QTest::newRow("one card") << "S5" << 1;
        QTest::newRow("on another suit") << "S5 H4" << 1;
        QTest::newRow("on its own suit") << "S5 S4" << 2;
        QTest::newRow("a rank apart") << "S5 H3" << 2;
        QTest::newRow("two over one") << "S5 H4 D4" << 2;
        QTest::newRow("own suits crossed") << "S5 H5 S4 H4" << 2;
        QTest::newRow("four kings") << "CK DK HK SK" << 4;
        QTest::newRow("a whole suit") << "CA C2 C3 C4 C5 C6 C7 C8 C9 C10 CJ CQ CK" << 13;
        QTest::newRow("a long run") << "SK HQ SJ H10 S9 H8 S7 H6 S5 H4 S3 H2 SA" << 1;
        QTest::newRow("a run broken by a gap") << "SK HQ SJ S9 H8" << 2;
    }
    void fewestRuns()
    {
        QFETCH(QString, cards);
        QFETCH(int, runs);
        std::uint8_t byRank[RankCount + 2] = {};
        for (const QString& name : cards.split(' ', Qt::SkipEmptyParts)) {
            TIdentity id;
            QVERIFY(ParseCardName(name.toStdString(), id));
            byRank[id.Rank] |= std::uint8_t(1 << id.Suit);
        }
        QCOMPARE(FewestRuns(byRank), runs);
    }

    // End games as play leaves them: some cards home (up to `most` of each
    // suit left), the rest on the discard pile and on the tableau, every
    // tableau pile its face-down cards, then one run built down. With
    // `hand`, some of the discard pile's cards go to the hand instead, in
    // another order, its top card face up.
    static TPosition Endgame(std::mt19937& random, int most, bool hand = false)
    {
        TPosition p;
        p.Cards = NewDeck();
        std::vector<int> left;
        for (int suit = 0; suit < SuitCount; ++suit) {
            int home = RankCount - int(random() % (most + 1));
            for (int r = 0; r < RankCount; ++r) {
                int card = suit * RankCount + r;
                p.FaceUp[card] = true;
                if (r < home)
                    p.Piles[GoalPileOf(suit)].Push(std::uint8_t(card));
                else
                    left.push_back(card);
            }
        }
        std::shuffle(left.begin(), left.end(), random);
        int dealt = 0;  // the first cards go one to each pile
        for (int card : left) {
            TStack& pile = p.Piles[FirstTableauPile + (dealt < TableauPileCount ? dealt++ : int(random() % TableauPileCount))];
            bool runStarted = pile.Count > 0 && p.FaceUp[pile.Top()];
            bool extends = runStarted && p.Identity(pile.Top()).Suit != p.Identity(card).Suit
                           && p.Identity(pile.Top()).Rank == p.Identity(card).Rank + 1;
            if ((dealt == TableauPileCount && random() % 2 == 0) || (runStarted && !extends) ||
                pile.Count == MaxPileCount) {
                TStack& discard = p.Piles[DiscardPile];
                if (discard.Count < MaxPileCount) {
                    discard.Push(std::uint8_t(card));
                    continue;
                }
                // The discard pile is full: the card goes face down beneath
                // a pile instead.
                TStack* beneath = &pile;
                while (beneath->Count == MaxPileCount)
                    beneath = &p.Piles[FirstTableauPile + int(random() % TableauPileCount)];
                p.FaceUp[card] = false;
                std::copy_backward(beneath->Items.begin() + 1, beneath->Items.begin() + beneath->Count + 1,
                                   beneath->Items.begin() + beneath->Count + 2);
                beneath->Items[1] = std::uint8_t(card);
                ++beneath->Count;
                continue;
            }
            p.FaceUp[card] = runStarted || random() % 2 == 0;
            pile.Push(std::uint8_t(card));
        }
        for (int q = FirstTableauPile; q <= LastTableauPile; ++q)
            if (p.Piles[q].Count > 0)
                p.FaceUp[p.Piles[q].Top()] = true;
        TStack& discard = p.Piles[DiscardPile];
        if (hand && discard.Count > 0) {
            int k = 1 + int(random() % discard.Count);
            std::shuffle(discard.Items.begin() + discard.Count - k + 1, discard.Items.begin() + discard.Count + 1, random);
            for (; k > 0; --k) {
                int card = discard.Items[discard.Count--];
                p.FaceUp[card] = false;
                p.Piles[HandPile].Push(card);
            }
            p.FaceUp[p.Piles[HandPile].Top()] = true;
        }
        return p;
    }

    // The optimistic look at an end game only ever calls lost what the
    // search of every move finds lost. It seldom calls a position lost, and
    // mostly where many cards are left: those are sought out, and the ones
    // the search of every move can decide are compared.
    void theEndgameLookNeverCallsAWinLost_data()
    {
        QTest::addColumn<bool>("hand");
        QTest::addColumn<int>("most");  // cards left of each suit
        QTest::newRow("the hand out") << false << 10;
        QTest::newRow("cards in the hand") << true << 11;
    }
    void theEndgameLookNeverCallsAWinLost()
    {
        QFETCH(bool, hand);
        QFETCH(int, most);
        std::mt19937 random(1612);
        int compared = 0;
        for (int n = 0; n < 10'000 && compared < 10; ++n) {
            TPosition p = Endgame(random, most, hand);
            if (!DiscardPileStuck(p))
                continue;
            bool decided = true;
            bool wins = WinsByEveryMove(p, &decided, 30'000);
            if (decided && wins)
                QFAIL(qPrintable(QStringLiteral("called lost, but wins: %1").arg(PositionText(p))));
            compared += decided;
        }
        QCOMPARE(compared, 10);
    }

    // Face-up cards that need all seven piles, however they lie, take a card
    // only where one lies free for it: here every seven holds a six and no
    // pile can be emptied, so the six of spades never leaves the discard
    // pile. The same cards with a pile to spare win.
    void aTableauThatNeedsEveryPile_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("wins");
        const QString cards = QStringLiteral(
            "0: CA C2 C3; 1: DA D2 D3; 2: HA H2 H3; 3: SA; 6: SK CQ DJ H10 C9 D8 C7 H6 D5 C4 S3; "
            "7: D9 S8 D7 C6 H5 S4; 8: CK HQ CJ; 10: DK SQ HJ C10 H9 C8 S7 D6 S5; 11: HK DQ SJ; 12: S9 H8; ");
        QTest::newRow("every pile needed") << cards + QStringLiteral("9: C5; 5: D10 S2 D4 H4 S10 H7 S6") << false;
        QTest::newRow("a pile to spare") << cards + QStringLiteral("5: C5 D10 S2 D4 H4 S10 H7 S6") << true;
    }
    void aTableauThatNeedsEveryPile()
    {
        QFETCH(QString, position);
        QFETCH(bool, wins);
        const TPosition p = ModelPosition(position);
        QCOMPARE(DiscardPileStuck(p), !wins);
        TSolution s = Solve(p);
        QCOMPARE(int(s.Verdict), int(wins ? TVerdict::Won : TVerdict::Lost));
        if (wins) {
            QVERIFY(Replays(p, s.Moves));
        }
        else {
            bool decided = false;
            QVERIFY(!WinsByEveryMove(p, &decided, 1'000'000));
            QVERIFY(decided);
        }
    }

    void automaticGoalInDecidesLikeTheGame()
    {
        // A game followed with automatic goal-in on, each move followed by
        // the goal-in, to a position where the plain solver's first move
        // turns up a card that goes home by itself and so loses the game:
        // the solver with the mode on wins from there, and its line replays
        // to a win with the goal-in after every move.
        TDeck deck;
        QCOMPARE(int(ParseDealCode(AutoGoalTrap.Code, deck)), int(TCodeFault::None));
        TPosition p = Deal(deck);
        for (const QString& move : QString::fromLatin1(AutoGoalTrap.Moves).split(QLatin1Char(' '))) {
            QVERIFY(Apply(p, MoveOf(move)).Changed());
            AutoGoal(p);
        }
        const TSolution plain = Solve(p);
        QCOMPARE(int(plain.Verdict), int(TVerdict::Won));
        TPosition trap = p;
        Apply(trap, plain.Moves.front());
        QVERIFY(!AutoGoal(trap).empty());
        QCOMPARE(int(Solve(trap, DefaultBudget, nullptr, true).Verdict), int(TVerdict::Lost));

        const TSolution withAuto = Solve(p, DefaultBudget, nullptr, true);
        QCOMPARE(int(withAuto.Verdict), int(TVerdict::Won));
        for (TMove m : withAuto.Moves) {
            QVERIFY2(Apply(p, m).Changed(), qPrintable(MoveText(m)));
            AutoGoal(p);
        }
        QVERIFY(IsWon(p));
    }

    void automaticGoalInFollowsTheGamesOrder()
    {
        // The hand first, worked down as far as it goes, then the discard
        // pile, then the tableau from the left; a card that fits only after
        // a later pile's card went home goes in the next pass; a locked
        // single card stays.
        TPosition p = ModelPosition(QStringLiteral("0: CA; 4: #DK C3 C2; 5: C5 C4; 6: #HK C7; 8: S7 C6; 9: SA"));
        QStringList sent;
        for (const TApplied& a : AutoGoal(p))
            sent << MoveText(a.Move);
        QCOMPARE(sent, (QStringList{"4,3,0", "4,2,0", "5,2,0", "5,1,0", "8,2,0", "6,2,0"}));
        QCOMPARE(p.Piles[9].Count, 1);  // the ace of spades is locked while the hand holds a card
        QVERIFY(AutoGoal(p).empty());
    }

    void saysUnknownWhenTheBudgetRunsOut()
    {
        TSolution s = Solve(Deal(FirstDeck()), 5);
        QCOMPARE(int(s.Verdict), int(TVerdict::Unknown));
        QVERIFY(s.Moves.empty());
        QVERIFY(s.States <= 6);
    }

    // Another thread stops the solver: it looks at the flag every few
    // thousand positions and answers Unknown, whatever its budget.
    void stopsWhenAskedFromAnotherThread()
    {
        const TPosition p = ModelPosition(EndlessRearranging);
        std::atomic<bool> stop{true};
        TSolution asked = Solve(p, std::int64_t{1} << 50, &stop);
        QCOMPARE(int(asked.Verdict), int(TVerdict::Unknown));
        QVERIFY(asked.Moves.empty());
        QVERIFY(asked.States <= StopCheckStates);

        stop = false;
        TSolution s;
        std::thread solver([&] { s = Solve(p, std::int64_t{1} << 50, &stop); });
        QTest::qWait(100);  // well into the search, which would take minutes
        stop = true;
        solver.join();
        QCOMPARE(int(s.Verdict), int(TVerdict::Unknown));  // a whole search would prove it lost
    }

    void aWonPositionNeedsNoMove()
    {
        TPosition p = ModelPosition(ClubsLeft(""));
        for (int g = 0; g < 4; ++g)
            for (int r = p.Piles[g].Count; r < RankCount; ++r)
                p.Piles[g].Push(g * RankCount + r);
        for (int q = HandPile; q <= LastTableauPile; ++q)
            p.Piles[q].Count = 0;
        TSolution s = Solve(p);
        QCOMPARE(int(s.Verdict), int(TVerdict::Won));
        QVERIFY(s.Moves.empty());
    }
};

QTEST_GUILESS_MAIN(TestModel)
#include "test_model.moc"
