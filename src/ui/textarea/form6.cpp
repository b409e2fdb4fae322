#include "form6.h"
namespace cv {
void showTextAreaProperties(Editor &, QWidget *) {}
void showColorPicker(Editor &, QWidget *) {}
} // namespace cv
