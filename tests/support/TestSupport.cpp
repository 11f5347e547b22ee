#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QWindow>

void EnsureFormTrump()
{
    if (!FormTrump)
        FormTrump = new TFormTrump();
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
}

MainWindowFixture::MainWindowFixture(bool stopTimer)
{
    EnsureFormTrump();
    RandomSeed = 0;
    FormMain = new TFormMain();
    if (stopTimer)
        FormMain->Timer->SetEnabled(false);
    FormMain->move(0, 0);
    FormMain->show();
    if (!QTest::qWaitForWindowExposed(FormMain))
        qFatal("main window not exposed");
}

MainWindowFixture::~MainWindowFixture()
{
    delete FormMain;
    FormMain = nullptr;
}

void MainWindowFixture::BuildDeck(bool shuffle)
{
    TFormMain& f = *FormMain;
    f.Trump->Build(&f);
    f.Trump->SetMouseEvents(std::bind_front(&TFormMain::CardMouseDown, &f), std::bind_front(&TFormMain::CardMouseUp, &f),
                            std::bind_front(&TFormMain::CardMouseMove, &f));
    if (shuffle)
        f.Trump->Shuffle();
    f.Trump->HideAll();
    f.DeckReady = true;
    f.DrawTable();
}

BoxCloser::BoxCloser()
{
    connect(&timer, &QTimer::timeout, this, &BoxCloser::poll);
    timer.start(10);
}

BoxCloser::~BoxCloser() = default;

void BoxCloser::poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box)
        return;
    Texts << box->text();
    Titles << box->windowTitle();
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

namespace Pointer {

static QWindow* window()
{
    return FormMain->windowHandle();
}

void Press(QPoint p, Qt::MouseButton b)
{
    QTest::mousePress(window(), b, Qt::NoModifier, p);
}

void Release(QPoint p, Qt::MouseButton b)
{
    QTest::mouseRelease(window(), b, Qt::NoModifier, p);
}

void Move(QPoint p)
{
    QTest::mouseMove(window(), p);
}

void DoubleClick(QPoint p)
{
    QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier, p);
}

void Click(QPoint p, Qt::MouseButton b)
{
    Press(p, b);
    Release(p, b);
}

}  // namespace Pointer

QRgb ScreenPixel(int x, int y)
{
    return FormMain->grab(QRect(x, y, 1, 1)).toImage().pixel(0, 0) & 0xFFFFFF;
}
