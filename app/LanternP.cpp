// Start-up: the main window, then the hidden card-sheet window, then the loop.
#include "app/FormMain.h"
#include "cards/FormTrump.h"
#include "platform/Application.h"
#include "platform/Signals.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // Window systems name the game's windows by its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(LANTERN_APP_ID));
    int status = 0;
    {
        TApplication app(argc, argv);
        Application->Initialize();
        Application->CreateForm(FormMain);
        Application->CreateForm(FormTrump);
        FormMain->OpenAsKept();
        status = Application->Run();
    }
    EndBySignalReceived();
    return status;
}
