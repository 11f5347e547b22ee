// Attract mode: between games the table is stamped with card faces, one a tick.
#include "app/FormMain.h"

void TFormMain::TimerTimer(TObject*)
{
}
