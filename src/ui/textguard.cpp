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
    // A paste or a drop: only what the file holds goes in, in one edit, and
    // the message follows as it does for a typed character.
    if (auto *box = dynamic_cast<PlainTextBox *>(edit)) {
        box->pasteGuard = [edit, &desk, busy](const QString &offered) {
            TextRefusal r;
            if (!refuseUnstorable(offered, false, 0, &r)) {
                edit->insertPlainText(offered);
                return;
            }
            *busy = true;
            if (!r.clean.isEmpty())
                edit->insertPlainText(r.clean);
            else if (edit->textCursor().hasSelection())
                edit->textCursor().removeSelectedText();
            *busy = false;
            desk.messageBox(edit->window(), refusalMessage(r), MsgOkOnly);
        };
    }
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, &desk, busy] {
        if (*busy)
            return;
        const QString text = edit->toPlainText();
        TextRefusal r;
        if (!refuseUnstorable(text, false, edit->textCursor().position(), &r))
            return;
        *busy = true;
        // Only the refused characters go: the text before the first and
        // after the last stays, and with it what can be undone of it. The
        // span between them is replaced by its clean text in one edit, so
        // that a paste of many refused characters lays the text out once,
        // not once for each of them.
        const TextRefusal::Cut &first = r.cuts.first();
        const TextRefusal::Cut &last = r.cuts.last();
        const int from = first.start;
        const int to = last.start + last.length;
        int removed = 0;
        for (const TextRefusal::Cut &cut : std::as_const(r.cuts))
            removed += cut.length;
        const QString kept = r.clean.mid(from, (to - from) - removed);
        QTextCursor c(edit->document());
        c.beginEditBlock();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        if (kept.isEmpty())
            c.removeSelectedText();
        else
            c.insertText(kept);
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
    if (pasteGuard) {
        pasteGuard(text);
        return;
    }
    // One step of the box's own undo, like a typed text.
    insertPlainText(text);
}

} // namespace cv
