#pragma once
// Fields whose text goes into the menu file keep out what the file cannot
// hold, as the author types or pastes it: characters outside Windows-1252
// and, in a single-line field, line breaks. The character is removed, the
// cursor stays where it was, and one message names it.

#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace cv {

class Desktop;

// Looks at every change of the field's text, or with `editsOnly` only at
// the author's own (the text part of a list, which also shows the entries
// picked from it). `cleaned` (optional) runs after the field was cleaned,
// for a field whose handler is run only by the author's own edits.
void guardFileText(QLineEdit *edit, Desktop &desk, std::function<void()> cleaned = {}, bool editsOnly = false);
void guardFileText(QPlainTextEdit *edit, Desktop &desk);

} // namespace cv
