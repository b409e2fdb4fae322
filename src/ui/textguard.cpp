#include "textguard.h"

#include "model/menufile/menufile.h"
#include "platform/desktop.h"

#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>

#include <memory>

namespace cv {

void guardFileText(QLineEdit *edit, Desktop &desk, std::function<void()> cleaned, bool editsOnly)
{
    // The handlers of the field read its text, so they see the clean text
    // last whichever of them runs first.
    auto busy = std::make_shared<bool>(false);
    QObject::connect(edit, editsOnly ? &QLineEdit::textEdited : &QLineEdit::textChanged, edit,
                     [edit, &desk, cleaned, busy](const QString &text) {
        if (*busy)
            return;
        TextRefusal r;
        if (!refuseUnstorable(text, true, edit->cursorPosition(), &r))
            return;
        *busy = true;
        edit->setText(r.clean);
        edit->setCursorPosition(r.cursor);
        *busy = false;
        if (cleaned)
            cleaned();
        desk.messageBox(edit->window(), refusalMessage(r), MsgOkOnly);
    });
}

void guardFileText(QPlainTextEdit *edit, Desktop &desk)
{
    auto busy = std::make_shared<bool>(false);
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, &desk, busy] {
        if (*busy)
            return;
        const QString text = edit->toPlainText();
        TextRefusal r;
        if (!refuseUnstorable(text, false, edit->textCursor().position(), &r))
            return;
        *busy = true;
        // Only the refused characters go: the rest of the text, and what
        // can be undone of it, stays.
        QTextCursor c(edit->document());
        c.beginEditBlock();
        for (qsizetype k = r.cuts.size(); k-- > 0;) {
            c.setPosition(r.cuts[k].start);
            c.setPosition(r.cuts[k].start + r.cuts[k].length, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        }
        c.endEditBlock();
        QTextCursor at = edit->textCursor();
        at.setPosition(r.cursor);
        edit->setTextCursor(at);
        *busy = false;
        desk.messageBox(edit->window(), refusalMessage(r), MsgOkOnly);
    });
}

QString offeredText(const QMimeData *source)
{
    if (!source || !source->hasText())
        return QString();
    return source->text();
}

bool PlainTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return !isReadOnly() && !offeredText(source).isEmpty();
}

void PlainTextBox::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly())
        return;
    const QString text = offeredText(source);
    if (text.isEmpty())
        return;
    // One step of the box's own undo, like a typed text; the field's guard
    // then sees the change as it sees any other.
    insertPlainText(text);
}

} // namespace cv
