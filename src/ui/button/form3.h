#pragma once
class QWidget;
namespace cv {
class Editor;
// Opens the Button Properties dialog for a button, modally.
void showButtonProperties(Editor &ed, QWidget *parent, int button);
} // namespace cv
