#include "platform/Boxes.h"
#include "platform/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString Shown(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

}  // namespace

bool ShowMessageOr(const QString& text, const QString& other)
{
    QMessageBox box(QMessageBox::NoIcon, BoxTitle(), Shown(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    QPushButton* action = box.addButton(other, QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    FitTitle(&box);
    box.exec();
    return box.clickedButton() == action;
}

bool AskYesNo(const QString& text)
{
    QMessageBox box(QMessageBox::Question, BoxTitle(), Shown(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    FitTitle(&box);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<QString> AskText(const QString& text, int maxLength)
{
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(BoxTitle());
    box.setLabelText(Shown(text));
    box.setInputMode(QInputDialog::TextInput);
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("キャンセル"));
    // The dialog builds its line edit when first shown with text input.
    box.setTextValue(QString());
    if (auto* edit = box.findChild<QLineEdit*>())
        edit->setMaxLength(maxLength);
    FitTitle(&box);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

void CopyText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}
