#pragma once
// Fields whose text goes into the menu file keep out what the file cannot
// hold, as the author types or pastes it: characters outside Windows-1252
// and, in a single-line field, line breaks. The character is removed, the
// cursor stays where it was, and one message names it.

#include <QPlainTextEdit>

#include <functional>

class QLineEdit;
class QMimeData;

namespace cv {

class Desktop;

// Looks at every change of the field's text, or with `editsOnly` only at
// the author's own (the text part of a list, which also shows the entries
// picked from it). `cleaned` (optional) runs after the field was cleaned,
// for a field whose handler is run only by the author's own edits.
void guardFileText(QLineEdit *edit, Desktop &desk, std::function<void()> cleaned = {}, bool editsOnly = false);
void guardFileText(QPlainTextEdit *edit, Desktop &desk);

// The plain text of what a paste, a drop or a middle click offers, or an
// empty string when it offers none: no data at all, data whose owner has
// gone (the formats are still listed but nothing comes), or only pictures.
QString offeredText(const QMimeData *source);

// A multi-line text box that takes only the plain text of what is pasted,
// dropped or middle-clicked into it, never the toolkit's rich-text or
// markdown forms of it, and nothing when the clipboard's data is gone or
// empty.
class PlainTextBox : public QPlainTextEdit
{
public:
    explicit PlainTextBox(QWidget *parent = nullptr) : QPlainTextEdit(parent) {}

    // Set by the field's guard: puts the offered text in (what the file
    // cannot hold left out before it reaches the box, so that the text is
    // laid out once, as the toolkit's own paste of it would be).
    std::function<void(const QString &offered)> pasteGuard;

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

} // namespace cv
