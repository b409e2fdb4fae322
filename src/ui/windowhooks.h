#pragma once
// The windows' side of the document: the hooks through which the document
// reaches the settings window, the canvas and their dialogs.

namespace cv {

class Editor;

// Installs every hook of ED that is still empty (a hook a test or the
// start-up has already set is kept). Each window calls it when it is made;
// the hooks find the windows through ed.form1 and ed.form2.
void attachWindows(Editor &ed);

} // namespace cv
