#pragma once
// Undo and redo of every change to the menu. A step is taken when a
// gesture ends (a mouse button or key is released, a dialog closes): the
// menu is compared with the state after the previous step, and when a saved
// value differs, the pair of states becomes one undo step. Undoing puts the
// saved values back, updates the settings window, reloads the pictures and
// lays the canvas out again, which marks the menu changed.

#include "model/menu.h"

#include <QObject>
#include <QUndoStack>

namespace cv {

class Editor; // document/editor.h

// True when two menus hold the same saved values (laid-out positions of the
// buttons are not saved and do not count).
bool sameSavedValues(const Menu &a, const Menu &b);

class History : public QObject {
    Q_OBJECT
public:
    explicit History(Editor &ed, QObject *parent = nullptr);

    QUndoStack *stack() { return &m_stack; }

    // Takes a step when the menu differs from the last step's state.
    // Returns true when a step was taken.
    bool checkpoint(const QString &what = QString());
    // Starts a new history at the menu as it now is.
    void reset();
    // A menu was read: the next step starts a new history at the menu as
    // it stands once the reader's caller has laid it out.
    void resetAfterRead() { m_resetPending = true; }
    // Checkpoints after every finished gesture of the application.
    void watchApplication();

    void undo();
    void redo();

    // Puts a state into the editor and shows it.
    void apply(const Menu &state);

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    Editor &ed;
    QUndoStack m_stack;
    Menu m_last;
    bool m_applying = false;
    bool m_queued = false;
    bool m_resetPending = false;
};

} // namespace cv
