// Dragging runs of cards, double-clicking a card home, and the flight.
#include "app/FormMain.h"

void TFormMain::CardMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TFormMain::CardMouseMove(TObject*, TShiftState, int, int) {}
void TFormMain::CardMouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
