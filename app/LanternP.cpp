// Start-up: the main window, then the hidden card-sheet window, then the loop.
#include "app/FormMain.h"
#include "cards/FormTrump.h"
#include "platform/Application.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    Application->Initialize();
    Application->CreateForm(FormMain);
    Application->CreateForm(FormTrump);
    return Application->Run();
}
