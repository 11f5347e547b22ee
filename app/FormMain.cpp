#include "app/FormMain.h"

#include <QIcon>

TFormMain* FormMain = nullptr;

static void LoadIconResource()
{
    Q_INIT_RESOURCE(lantern);
}

TFormMain::TFormMain()
{
    LoadIconResource();
    setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/lantern.png")));
    Timer = new TTimer(this);
    Timer->SetInterval(1);
    Timer->SetEnabled(true);
    Loaded();

    ButtonClose->OnClick = [this](TObject* s) { ButtonCloseClick(s); };
    ButtonRule->OnClick = [this](TObject* s) { ButtonRuleClick(s); };
    MemoRule->OnClick = [this](TObject* s) { MemoRuleClick(s); };
    Timer->OnTimer = [this](TObject* s) { TimerTimer(s); };

    Guarded([this] { FormCreate(this); });
}

TFormMain::~TFormMain() = default;

void TFormMain::FormCreate(TObject*)
{
    Trump = std::make_unique<TTrump>();
}

void TFormMain::ButtonCloseClick(TObject*)
{
    Close();
}

void TFormMain::ButtonRuleClick(TObject*)
{
    MemoRule->SetVisible(!MemoRule->Visible());
}

void TFormMain::MemoRuleClick(TObject*)
{
    MemoRule->Hide();
}
