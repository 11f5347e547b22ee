// The card sheet's layout, shared by the game and by the tool that draws it:
// 13 columns (ace to king) by 5 rows (clubs, diamonds, hearts, spades, then
// the row whose first cell is the card back), one card to a cell.
#pragma once

constexpr int CardWidth = 72;
constexpr int CardHeight = 96;

constexpr int SheetColumns = 13;
constexpr int SheetRows = 5;
constexpr int SheetWidth = SheetColumns * CardWidth;
constexpr int SheetHeight = SheetRows * CardHeight;

constexpr int BackColumn = 0;
constexpr int BackRow = 4;

// Screens of high density get a second sheet, the same layout with every cell
// drawn at this many device pixels per table pixel.
constexpr int FineSheetScale = 2;
