#pragma once
// A test run from the editor: the menu being edited, unsaved changes and
// all, played in its own window in front of the editor's windows. The
// document is not touched.

class QPushButton;
class QWidget;

namespace cv {

class Editor;
class Form2;
class PlayWindow;

// Plays the menu held in memory. One test run at a time: a run still open
// is ended first. The window belongs to the settings window when there is
// one (and deletes itself when closed); otherwise to the caller.
PlayWindow *startTestRun(Editor &ed);

// F5 on window w starts a test run.
void installTestRunKey(Editor &ed, QWidget *w);

// The "Test Run" button of the information panel, beside "Check Menus".
QPushButton *addTestRunButton(Editor &ed, Form2 &form);

} // namespace cv
