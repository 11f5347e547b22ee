/*
 * Builds the modal boxes that let the player choose or type, and runs each with exec, so the
 * caller waits for the answer. Each box lives on the stack with the active window as its parent,
 * takes its title from BoxTitle, and is widened by FitTitle once its content is set. The answer is
 * read after exec returns, from the button clicked or from the way the dialog closed. CopyText
 * stands apart and only hands text to the clipboard.
 */
#include "platform/Boxes.h"
#include "platform/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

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
    // Left to itself, Qt guesses the format, and a text that looks like HTML would lose its tags.
    box.setTextFormat(Qt::PlainText);
    QPushButton* action = box.addButton(other, QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    FitTitle(&box);
    box.exec();
    // After Escape or the close box, clickedButton gives the escape button set above, so both
    // compare as false.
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

std::optional<QString> AskText(const QString& text, int maxLength, const TTextEntry& entry)
{
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(BoxTitle());
    box.setLabelText(Shown(text));
    box.setInputMode(QInputDialog::TextInput);
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("キャンセル"));
    // The dialog builds its line edit when first shown with text input.
    box.setTextValue(entry.Given);
    if (auto* edit = box.findChild<QLineEdit*>()) {
        // The edit also cuts a longer Given to the limit: with maxLength 8, ten characters become
        // eight.
        edit->setMaxLength(maxLength);
        // Shown, the box selects all its text; the selection asked for
        // replaces that once the box is up.
        QMetaObject::invokeMethod(
            edit,
            [edit, entry] {
                if (entry.From >= 0)
                    edit->setSelection(entry.From, entry.Length);
                else
                    edit->end(false);
            },
            Qt::QueuedConnection);
        if (!entry.Fits.isEmpty()) {
            // The text, the frame's margins and the cursor's room at its end.
            const QMargins margins = edit->textMargins() + edit->contentsMargins();
            const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
            edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(entry.Fits) + margins.left() +
                                  margins.right() + 2 * frame + edit->fontMetrics().averageCharWidth() + 8);
        }
    }
    FitTitle(&box);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    // An empty entry taken with OK is an empty string, which is not the same as no answer.
    return box.textValue();
}

void CopyText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}
