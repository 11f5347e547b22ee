// The card back drawn at a screen density that neither card sheet was drawn
// for (150 % on a plain screen, a desktop scale of 1.25 or 1.5): its bands
// and its lattice one device pixel wide everywhere, where a smooth scaling
// of a sheet would make lines of one and two pixels and blends of colours.
#pragma once

#include <QImage>

// Draws the back's cell of a sheet in device pixels (at the sheet's own
// device pixel ratio, above 1), in the colours of the sheet at 100 %.
void DrawBackCell(QImage& fineSheet, const QImage& plainSheet);
