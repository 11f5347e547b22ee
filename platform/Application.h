// The application object: creates the forms, runs the message loop, and is the
// one place where errors raised by the game are reported to the player.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QAbstractNativeEventFilter;
class QApplication;
class QWidget;

// Runs one event handler of the game. A range or overflow error (or anything
// else) that escapes it is reported in a message box and the loop goes on:
// no exception may cross a Qt frame.
void Guarded(const std::function<void()>& handler);

// The application's title: the executable's name, capitalised, with every
// letter after the first in lower case ("Lantern").
QString ApplicationTitle();
// The title of a box: its window's caption, in the window's language, or
// where no window with a caption is open, the application's title.
QString BoxTitle();

// A modal box with the text and one OK button. Carriage returns break lines.
void ShowMessage(const QString& text);

// Makes a box at least as wide as its whole title needs in the title bar:
// the title in the title bar's font, and the window system's icon and
// buttons beside it. Every box of the game is made so.
void FitTitle(QWidget* box);

// Whether the game may place its windows itself: not on Wayland, where the
// compositor places every window.
bool PlatformPlacesWindows();

// Hands the memory the game has freed back to the system: the C library
// otherwise keeps it for reuse, and pictures of a density no longer shown
// are large.
void ReturnFreedMemory();

class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();

    void Initialize();

    // Creates a form, stores it in ref; the first form created is the main form.
    template <class TFormClass>
    void CreateForm(TFormClass*& ref)
    {
        ref = new TFormClass();
        adopt(ref, [form = ref](bool placeIt) { form->OpenOnScreen(placeIt); });
    }

    // Shows the main form, centred on the screen where the platform lets the
    // game place it, and dispatches events until it closes, or until its
    // window is destroyed from outside.
    int Run();

private:
    // The form, and how it opens whole on the screen (TForm::OpenOnScreen).
    void adopt(QWidget* form, std::function<void(bool placeIt)> openOnScreen);

    std::unique_ptr<QApplication> app;
    std::unique_ptr<QAbstractNativeEventFilter> mainWindowWatch;
    // The forms created, the first living one the main form.
    struct TAdopted {
        QPointer<QWidget> Form;
        std::function<void(bool placeIt)> OpenOnScreen;
    };
    std::vector<TAdopted> forms;
};

extern TApplication* Application;
