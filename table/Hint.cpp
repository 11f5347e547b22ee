// Hints: the next move of a winning line, or a sensible move by a simple
// rule, shown on the table without making it.
#include "app/FormMain.h"

void TFormMain::ShowHint()
{
}

void TFormMain::AskWinnable()
{
}
