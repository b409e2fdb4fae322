#include "history.h"

#include "document/editor.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QEvent>
#include <QTimer>
#include <QUndoCommand>

#include <array>
#include <utility>

namespace cv {

namespace {

// Whether two values of a field are the same: the test that every field
// of the file's table is asked.
const auto sameValue = [](const core::FieldRule &, const auto &x, const auto &y) { return x == y; };

bool sameRecord(const ButtonRecord &a, const ButtonRecord &b)
{
    return core::visitRecordFields(sameValue, a, b);
}

// Typing into one of the settings window's text boxes changes one text
// and nothing else, key by key: such steps merge into one while the same
// box is typed into.
int typedTextOnly(const Menu &before, const Menu &after)
{
    Menu b = before;
    // With the new caption copied in, the menus match only if no other saved value differs.
    b.caption = after.caption;
    if (before.caption != after.caption && sameSavedValues(b, after))
        return 1;
    b = before;
    b.rate = after.rate;
    if (before.rate != after.rate && sameSavedValues(b, after))
        return 2;
    return -1;
}

class MenuStep : public QUndoCommand {
public:
    MenuStep(History &h, const Menu &before, const Menu &after, const QString &text)
        : QUndoCommand(text), m_h(h), m_before(before), m_after(after), m_id(typedTextOnly(before, after))
    {
    }
    int id() const override { return m_id; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *o = static_cast<const MenuStep *>(other);
        if (o->m_id != m_id || m_id < 0)
            return false;
        // m_before stays, so captions typed as "a", then "ab" over an empty one become a single
        // step from empty to "ab".
        m_after = o->m_after;
        return true;
    }
    void undo() override { m_h.apply(m_before); }
    void redo() override
    {
        // QUndoStack::push calls redo at once.
        if (m_first) { // the change is already in the editor
            m_first = false;
            return;
        }
        m_h.apply(m_after);
    }

private:
    History &m_h;
    Menu m_before, m_after;
    int m_id = -1;
    bool m_first = true;
};

} // namespace

bool sameSavedValues(const Menu &a, const Menu &b)
{
    if (!core::visitFixedFields(sameValue, a, b) || a.buttonCount != b.buttonCount)
        return false;
    for (int i = 0; i < kButtonRecords; ++i) {
        if (!sameRecord(a.buttons[i], b.buttons[i]))
            return false;
    }
    return true;
}

History::History(Editor &e, QObject *parent) : QObject(parent), ed(e)
{
    m_last = ed.menu;
}

bool History::checkpoint(const QString &what)
{
    m_queued = false;
    if (m_applying || ed.doc.busy)
        return false;
    // A gesture ends with the release of the mouse: a key let go or a
    // window hidden in the middle of a drag does not end it.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return false;
    if (m_resetPending) {
        reset();
        return false;
    }
    if (sameSavedValues(m_last, ed.menu))
        return false;
    const Menu before = m_last;
    m_last = ed.menu;
    m_stack.push(new MenuStep(*this, before, ed.menu, what.isEmpty() ? tr("Change") : what));
    return true;
}

void History::reset()
{
    m_resetPending = false;
    m_stack.clear();
    m_last = ed.menu;
}

void History::watchApplication()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool History::eventFilter(QObject *obj, QEvent *ev)
{
    switch (ev->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::Hide: // a dialog closing
        if (!m_queued) {
            m_queued = true;
            // The filter runs before the receiver sees the event; the zero timer waits until the
            // event has had its effect. Further events before then share this checkpoint.
            QTimer::singleShot(0, this, [this] { checkpoint(); });
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(obj, ev);
}

void History::undo()
{
    checkpoint(); // a change not yet taken becomes its own step first
    m_stack.undo();
}

void History::redo()
{
    // A change taken here is pushed, which drops the undone steps, so there is then nothing to
    // redo.
    checkpoint();
    m_stack.redo();
}

void History::apply(const Menu &state)
{
    // Keeps a checkpoint from taking a step while the state is only half put back.
    m_applying = true;
    // Laid-out positions belong to the canvas, not to the state.
    std::array<std::pair<int, int>, kButtonRecords> laid;
    for (int i = 0; i < kButtonRecords; ++i)
        laid[i] = {ed.menu.buttons[i].left, ed.menu.buttons[i].top};
    // Has to be compared before the next line overwrites the old background.
    const bool backgroundChanged = state.background != ed.menu.background;
    ed.menu = state;
    for (int i = 0; i < kButtonRecords; ++i) {
        ed.menu.buttons[i].left = laid[i].first;
        ed.menu.buttons[i].top = laid[i].second;
    }
    m_last = ed.menu;

    const bool wasBusy = ed.doc.busy;
    ed.doc.busy = true;
    if (ed.views.syncSettings)
        ed.views.syncSettings();
    if (ed.form1 && ed.views.loadButtonPicture) {
        for (int i = 0; i < kMaxButtons; ++i) {
            const QString disk = ed.desk.lookup(ed.menu.buttons[i].ButtImage);
            if (!disk.isEmpty())
                ed.views.loadButtonPicture(i, disk);
        }
    }
    if (backgroundChanged)
        ed.doc.NoImage = true;
    // Put back before layOut, which does nothing while busy is set.
    ed.doc.busy = wasBusy;
    if (ed.views.layOut)
        ed.views.layOut();
    ed.doc.Dirty = true; // undoing is a change like any other
    m_applying = false;
}

} // namespace cv
