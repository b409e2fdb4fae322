#pragma once
// A test run from the editor: the menu being edited, unsaved changes and
// all, played in its own window in front of the editor's windows. The
// document is not touched; the run follows the edits made while it is open.

#include <QList>
#include <QSize>

class QPushButton;
class QToolButton;
class QWidget;

namespace cv {

class Editor;
class Form2;
class PlayWindow;

// Plays the menu held in memory. One test run at a time: a run still open
// is ended first. The window belongs to the settings window when there is
// one (and deletes itself when closed); otherwise to the caller.
PlayWindow *startTestRun(Editor &ed);

// The screen the editor's test runs play on: empty for the real screen,
// else a target screen of that many pixels.
QSize testRunScreen();
void setTestRunScreen(QSize pixels);
// The target screens offered beside the "Test Run" button.
QList<QSize> offeredScreens();

// F5 on window w starts a test run.
void installTestRunKey(Editor &ed, QWidget *w);

// The "Test Run" button of the information panel, beside "Check Menus",
// with the choice of the screen to play on ("TestRunScreen") beside it.
QPushButton *addTestRunButton(Editor &ed, Form2 &form);

} // namespace cv
