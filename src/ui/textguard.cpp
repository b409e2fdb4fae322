#include "textguard.h"

#include "model/menufile/menufile.h"
#include "platform/desktop.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QList>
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
        QList<std::pair<int, int>> cuts; // start, length
        for (qsizetype i = 0; i < text.size();) {
            const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
            const int len = pair ? 2 : 1;
            const char32_t u = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
            if (u != U'\n' && u != U'\r' && !holds1252(u))
                cuts.append({int(i), len});
            i += len;
        }
        QTextCursor c(edit->document());
        c.beginEditBlock();
        for (qsizetype k = cuts.size(); k-- > 0;) {
            c.setPosition(cuts[k].first);
            c.setPosition(cuts[k].first + cuts[k].second, QTextCursor::KeepAnchor);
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

} // namespace cv
