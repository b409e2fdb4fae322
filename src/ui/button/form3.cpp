#include "form3.h"
namespace cv {
void showButtonProperties(Editor &, QWidget *, int) {}
} // namespace cv
