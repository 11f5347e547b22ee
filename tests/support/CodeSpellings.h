// The ways a deal's code reaches the game: typed, pasted from a mail with its
// line break, typed with the Japanese input method on, mistyped. One table,
// read by the model, by the window's code entry and by lantern-solve alike.
#pragma once

#include "model/DealCode.h"
#include "model/Deck.h"

#include <QtTest>

#include <string>
#include <vector>

struct TCodeSpelling {
    std::string Name;
    std::string Text;  // UTF-8
    Model::TCodeFault Fault = Model::TCodeFault::None;
    // For a wrong character: where it stands and what it is; for a wrong
    // length: how many characters were given.
    std::size_t Place = 0;
    std::string Character;
    std::size_t Count = 0;
};

namespace CodeSpellingDetail {

inline std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The full-width form of an ASCII letter, digit or sign, in UTF-8.
inline std::string FullWidth(char c)
{
    const unsigned code = 0xFF01u + unsigned(c - '!');
    return {char(0xE0 | (code >> 12)), char(0x80 | ((code >> 6) & 0x3F)), char(0x80 | (code & 0x3F))};
}

}  // namespace CodeSpellingDetail

// The spellings of the code of the first deal after start-up; those
// without a fault deal that deck.
inline std::vector<TCodeSpelling> CodeSpellings()
{
    const std::string good = Model::DealCode(Model::FirstDeck());  // 1AW73-HQK70-...
    using namespace CodeSpellingDetail;
    using F = Model::TCodeFault;
    std::vector<TCodeSpelling> rows;
    auto bad = [&](const char* name, const std::string& text, F fault, std::size_t place = 0,
                   const std::string& character = {}, std::size_t count = 0) {
        rows.push_back({name, text, fault, place, character, count});
    };
    auto ok = [&](const char* name, const std::string& text) { bad(name, text, F::None); };
    auto at = [&](std::size_t index, const std::string& character) {
        return good.substr(0, index) + character + good.substr(index + 1);
    };
    std::string lower, plain, full, fullHyphens;
    for (char c : good) {
        lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (c != '-')
            plain += lower.back();
        full += c == '-' ? std::string("ー") : FullWidth(c);
        fullHyphens += FullWidth(c);
    }
    ok("as the game writes it", good);
    ok("lower case without hyphens", plain);
    ok("pasted with its line break", good + "\r\n");
    ok("white space around it", " \t" + good + " \t");
    ok("tabs between the groups", Replaced(good, "-", "\t"));
    ok("spaces between the groups", Replaced(good, "-", " "));
    ok("spaces around the hyphens", Replaced(good, "-", " - "));
    ok("full-width, ー between the groups", full);
    ok("full-width hyphens", fullHyphens);
    ok("the hyphen sign ‐", Replaced(good, "-", "‐"));
    ok("ideographic spaces between the groups", Replaced(good, "-", "　"));
    std::string looksAlike = Replaced(good, "0", "O");
    looksAlike[looksAlike.find('1')] = 'I';
    looksAlike[looksAlike.find('1')] = 'l';
    ok("O for 0, I and l for 1", looksAlike);

    // Index 7 is the third character of the second group: place 8.
    bad("a sign", at(7, "#"), F::Character, 8, "#");
    bad("a full-width sign", at(7, "＃"), F::Character, 8, "＃");
    bad("a sign after white space", "  " + at(7, "#"), F::Character, 8, "#");
    bad("a kana first", "あ" + good, F::Character, 1, "あ");
    bad("an escape character", at(7, "\x1b"), F::Character, 8, "\x1b");
    bad("U among the digits", at(2, "U"), F::CheckOnly, 3, "U");
    bad("a character short", good.substr(0, good.size() - 1), F::Length, 0, "", 46);
    bad("a character over", good + "0", F::Length, 0, "", 48);
    bad("a full-width character over", full + "０", F::Length, 0, "", 48);
    bad("one character mistyped", at(8, good[8] == 'X' ? "Y" : "X"), F::Check);
    return rows;
}

// A test's data: one row a spelling, its index into CodeSpellings().
inline void AddCodeSpellingRows()
{
    QTest::addColumn<int>("row");
    const std::vector<TCodeSpelling> rows = CodeSpellings();
    for (std::size_t i = 0; i < rows.size(); ++i)
        QTest::newRow(rows[i].Name.c_str()) << int(i);
}
