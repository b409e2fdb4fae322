#pragma once
class QWidget;
namespace cv {
class Editor;
// Opens the Text Area Properties dialog, modally.
void showTextAreaProperties(Editor &ed, QWidget *parent);
// Opens the colour picker over the background bitmap, modally.
void showColorPicker(Editor &ed, QWidget *parent);
} // namespace cv
