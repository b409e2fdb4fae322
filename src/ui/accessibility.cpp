#include "accessibility.h"

#include "model/menu.h"
#include "ui/button/imagebrowser.h"
#include "ui/canvas/elements.h"
#include "ui/canvas/form1.h"
#include "ui/settings/form2.h"
#include "ui/settings/settingswidgets.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace cv {

namespace {

// The text of the label whose buddy w is, without its access-key mark.
QString buddyText(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    if (!parent)
        return QString();
    for (const QObject *o : parent->children()) {
        const auto *l = qobject_cast<const QLabel *>(o);
        if (l && l->buddy() == w) {
            // Doubled ampersands are parked as \x01 while single ones are removed: "R&&D &list"
            // turns into "R\x01D &list", then "R\x01D list", then "R&D list".
            QString t = l->text();
            // "&&" shows one ampersand; a single one marks the key.
            t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
            t.remove(QLatin1Char('&'));
            t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
            return t;
        }
    }
    return QString();
}

// Whether W is the first widget of LAYOUT (in a row of its own controls).
bool leads(QLayout *layout, const QWidget *w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget())
            return item->widget() == w;
        if (item->layout())
            return leads(item->layout(), w);
    }
    return false;
}

// The grid layout below LAYOUT with a cell that holds W (alone, or first
// in a row of controls), and that cell's index.
QGridLayout *gridHolding(QLayout *layout, const QWidget *w, int *index)
{
    if (!layout)
        return nullptr;
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        for (int i = 0; i < grid->count(); ++i) {
            QLayoutItem *item = grid->itemAt(i);
            if (item->widget() == w || (item->layout() && leads(item->layout(), w))) {
                *index = i;
                return grid;
            }
        }
    }
    for (int i = 0; i < layout->count(); ++i) {
        if (QGridLayout *g = gridHolding(layout->itemAt(i)->layout(), w, index))
            return g;
    }
    return nullptr;
}

// The text of the label left of W in its grid, where a dialog put it
// without making W its buddy (the toolkit's own file dialog does so).
QString besideText(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    int index = -1;
    QGridLayout *grid = parent ? gridHolding(parent->layout(), w, &index) : nullptr;
    if (!grid)
        return QString();
    int row = 0, col = 0, rows = 0, cols = 0;
    grid->getItemPosition(index, &row, &col, &rows, &cols);
    if (col == 0)
        return QString();
    QLayoutItem *left = grid->itemAtPosition(row, col - 1);
    const auto *l = left ? qobject_cast<const QLabel *>(left->widget()) : nullptr;
    if (!l || l->buddy())
        return QString();
    QString t = l->text();
    t.remove(QLatin1Char('&'));
    return t;
}

// A main window: a frame to assistive technology, not a filler.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Window) {}
};

// The canvas: its children are the elements the author works on, in the
// order Tab visits them; the editing aids (handles, frames, markers) are
// left out.
class CanvasAccessible : public QAccessibleWidget {
public:
    explicit CanvasAccessible(Form1 *w) : QAccessibleWidget(w, QAccessible::Window) {}
    Form1 *canvas() const { return static_cast<Form1 *>(widget()); }

    int childCount() const override { return int(canvas()->accessibleElements().size()); }
    QAccessibleInterface *child(int index) const override
    {
        // Count, child and index lookups each ask for this list afresh, so an index holds only
        // while the list stays the same; one out of range gives null.
        const QList<CanvasElement *> els = canvas()->accessibleElements();
        if (index < 0 || index >= els.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(els.at(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        // An object that is not a CanvasElement casts to null, which gives -1 as long as the list
        // itself holds no null.
        return int(canvas()->accessibleElements().indexOf(qobject_cast<CanvasElement *>(child->object())));
    }
    QAccessibleInterface *focusChild() const override
    {
        const int k = canvas()->selectedElement();
        if (k == Form1::NoElement || !canvas()->hasFocus())
            return nullptr;
        // Any selection but the named ones is used directly as an index into LButton, so it must
        // be a valid button number.
        CanvasElement *e = k == Form1::TextElement      ? canvas()->Label1
                           : k == Form1::ControlElement ? canvas()->MinButt
                                                        : canvas()->LButton[k];
        return QAccessible::queryAccessibleInterface(e);
    }
};

// A button, the text area or the control area of the canvas.
class ElementAccessible : public QAccessibleWidget {
public:
    // The reported role is fixed here, at creation. Grouping stands for the control area, the only
    // other role the factory lets through.
    explicit ElementAccessible(CanvasElement *e)
        : QAccessibleWidget(e, e->role == CanvasElement::Button ? QAccessible::Button
                               : e->role == CanvasElement::Text ? QAccessible::StaticText
                                                                : QAccessible::Grouping)
    {
    }
    CanvasElement *element() const { return static_cast<CanvasElement *>(widget()); }
    // Null when the parent is not a Form1, so the methods below test it before use.
    Form1 *canvas() const { return qobject_cast<Form1 *>(widget()->parentWidget()); }

    QAccessibleInterface *parent() const override
    {
        return canvas() ? QAccessible::queryAccessibleInterface(canvas()) : QAccessibleWidget::parent();
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && canvas())
            return canvas()->accessibleNameOf(element());
        if (t == QAccessible::Description) {
            if (element()->role == CanvasElement::Text)
                return element()->text;
            if (element()->role == CanvasElement::ControlArea)
                return tr("Its left half minimises the menu, its right half closes it");
        }
        if (t == QAccessible::Value && element()->role == CanvasElement::Text)
            return element()->text;
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        Form1 *c = canvas();
        if (!c)
            return s;
        s.focusable = true;
        s.selectable = true;
        const int k = c->selectedElement();
        const bool mine = (k == Form1::TextElement && element() == c->Label1)
                          || (k == Form1::ControlElement && element() == c->MinButt)
                          || (k >= 0 && k < kMaxButtons && element() == c->LButton[k]);
        s.selected = mine;
        s.focused = mine && c->hasFocus();
        return s;
    }
    QStringList actionNames() const override
    {
        return {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction()};
    }
    void doAction(const QString &name) override
    {
        Form1 *c = canvas();
        if (!c)
            return;
        const int k = element() == c->Label1    ? Form1::TextElement
                      : element() == c->MinButt ? Form1::ControlElement
                                                : element()->index;
        c->selectElement(k);
        // The dialog runs its own loop: opened from here it would keep the
        // screen reader's call waiting until the dialog closed.
        if (name == QAccessibleActionInterface::pressAction())
            QTimer::singleShot(0, c, [c] { c->openSelected(); });
    }
};

// A nudge cell: a button named by its direction; pressing it moves one
// step (the centre cell asks its questions).
class NudgeAccessible : public QAccessibleWidget {
public:
    explicit NudgeAccessible(NudgeCell *w) : QAccessibleWidget(w, QAccessible::Button) {}
    QStringList actionNames() const override
    {
        return QStringList{QAccessibleActionInterface::pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        if (name != QAccessibleActionInterface::pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        // Later: the centre cell's questions run a loop of their own.
        QPointer<NudgeCell> cell(static_cast<NudgeCell *>(widget()));
        QTimer::singleShot(0, cell, [cell] {
            if (cell)
                cell->click();
        });
    }
};

// The "More Info" link.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel *w) : QAccessibleWidget(w, QAccessible::Link) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAction(const QString &name) override
    {
        // Pressing goes through the widget's activated signal and so reaches the slots connected
        // there; other action names do nothing.
        if (name == QAccessibleActionInterface::pressAction())
            emit static_cast<LinkLabel *>(widget())->activated();
    }
};

// A list box, named by its label (or its accessible name); what it shows
// is its value. Its children are the opened list and, when it takes typed
// text, its text box.
// The entry a list box shows is the one selected in its list, also while
// the list is closed: that is where a screen reader looks for it.
void selectShownEntry(QComboBox *box)
{
    QItemSelectionModel *sel = box->view() ? box->view()->selectionModel() : nullptr;
    if (!sel)
        return;
    const QModelIndex i = box->model()->index(box->currentIndex(), box->modelColumn(), box->rootModelIndex());
    if (!i.isValid())
        sel->clearSelection();
    else if (!sel->isSelected(i) || sel->selectedIndexes().size() != 1)
        sel->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
}

class ComboAccessible : public QAccessibleWidget {
public:
    explicit ComboAccessible(QComboBox *w) : QAccessibleWidget(w, QAccessible::ComboBox)
    {
        // Made once for each box, when assistive technology first asks.
        selectShownEntry(w);
        QObject::connect(w, &QComboBox::currentIndexChanged, w, [w] { selectShownEntry(w); });
        QAbstractItemModel *m = w->model();
        QObject::connect(m, &QAbstractItemModel::modelReset, w, [w] { selectShownEntry(w); });
        QObject::connect(m, &QAbstractItemModel::layoutChanged, w, [w] { selectShownEntry(w); });
        QObject::connect(m, &QAbstractItemModel::rowsInserted, w, [w] { selectShownEntry(w); });
        QObject::connect(m, &QAbstractItemModel::rowsRemoved, w, [w] { selectShownEntry(w); });
    }
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            // Its own name, its label's, the label beside it, or at last
            // (as the toolkit names a box) the entry it shows.
            for (const QString &name : {widget()->accessibleName(), buddyText(widget()), besideText(widget())}) {
                if (!name.isEmpty())
                    return name;
            }
            return box()->currentText();
        }
        if (t == QAccessible::Value)
            return box()->currentText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return box()->lineEdit() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->lineEdit())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        if (box()->lineEdit() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view()->isVisible();
        s.editable = box()->isEditable();
        return s;
    }
    QStringList actionNames() const override
    {
        return QStringList{QAccessibleActionInterface::showMenuAction(), QAccessibleActionInterface::pressAction()}
               + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        if (name == QAccessibleActionInterface::showMenuAction() || name == QAccessibleActionInterface::pressAction()) {
            if (box()->view()->isVisible())
                box()->hidePopup();
            else
                box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

// A colour swatch: a picture of a colour, which is its value. AT-SPI
// carries no value text for a picture, so its description tells the
// colour too.
class SwatchAccessible : public QAccessibleWidget {
public:
    explicit SwatchAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Graphic) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value || (t == QAccessible::Description && widget()->accessibleDescription().isEmpty()))
            return swatchValue(widget());
        return QAccessibleWidget::text(t);
    }
};

// A slot of the image browser: a button named by the bitmap it shows.
class SlotAccessible : public QAccessibleWidget {
public:
    explicit SlotAccessible(ImageSlot *w) : QAccessibleWidget(w, QAccessible::Button) {}
    ImageSlot *slot() const { return static_cast<ImageSlot *>(widget()); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return slot()->fileName().isEmpty() ? QCoreApplication::translate("cv::Accessibility", "Empty") : slot()->fileName();
        if (t == QAccessible::Description && !slot()->fileName().isEmpty())
            return QCoreApplication::translate("cv::Accessibility", "Takes this bitmap as the button's image");
        return QAccessibleWidget::text(t);
    }
    // An empty slot takes nothing: there is nothing to press.
    QStringList actionNames() const override
    {
        return slot()->fileName().isEmpty() ? QStringList() : QStringList{QAccessibleActionInterface::pressAction()};
    }
    void doAction(const QString &name) override
    {
        if (name == QAccessibleActionInterface::pressAction() && !slot()->fileName().isEmpty())
            emit slot()->clicked(slot()->index());
    }
};

// A scroll bar of a text box or list: named by what it scrolls and its
// direction, its value the place scrolled to.
class AreaScrollBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    AreaScrollBarAccessible(QScrollBar *w, QAbstractScrollArea *area)
        : QAccessibleWidget(w, QAccessible::ScrollBar), m_area(area)
    {
    }
    QScrollBar *bar() const { return static_cast<QScrollBar *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            QString what;
            if (m_area)
                if (QAccessibleInterface *a = QAccessible::queryAccessibleInterface(m_area.data()))
                    what = a->text(QAccessible::Name);
            const bool up = bar()->orientation() == Qt::Vertical;
            if (what.isEmpty())
                return up ? QCoreApplication::translate("cv::Accessibility", "Scrolls up and down")
                          : QCoreApplication::translate("cv::Accessibility", "Scrolls left and right");
            return up ? QCoreApplication::translate("cv::Accessibility", "Scrolls %1 up and down").arg(what)
                      : QCoreApplication::translate("cv::Accessibility", "Scrolls %1 left and right").arg(what);
        }
        if (t == QAccessible::Value)
            return QString::number(bar()->value());
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return bar()->value(); }
    void setCurrentValue(const QVariant &v) override { bar()->setValue(v.toInt()); }
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return bar()->singleStep(); }

private:
    QPointer<QAbstractScrollArea> m_area;
};

// The scroll area whose scroll bar W is: the bar sits in a container the
// area makes for it.
QAbstractScrollArea *scrollAreaOf(QWidget *w)
{
    QWidget *container = w->parentWidget();
    if (!container)
        return nullptr;
    auto *area = qobject_cast<QAbstractScrollArea *>(container->parentWidget());
    if (!area || (area->verticalScrollBar() != w && area->horizontalScrollBar() != w))
        return nullptr;
    return area;
}

const char kSwatch[] = "cvSwatch";

QAccessibleInterface *factory(const QString &key, QObject *o)
{
    auto *w = qobject_cast<QWidget *>(o);
    if (!w)
        return nullptr;
    if (w->property(kSwatch).toBool())
        return new SwatchAccessible(w);
    if (key == QLatin1String("cv::ImageSlot"))
        return new SlotAccessible(static_cast<ImageSlot *>(w));
    if (key == QLatin1String("cv::Form1"))
        return new CanvasAccessible(static_cast<Form1 *>(w));
    if (key == QLatin1String("cv::Form2"))
        return new WindowAccessible(w);
    if (key == QLatin1String("cv::CanvasElement")) {
        auto *e = static_cast<CanvasElement *>(w);
        if (e->role == CanvasElement::Button || e->role == CanvasElement::Text || e->role == CanvasElement::ControlArea)
            return new ElementAccessible(e);
        return nullptr;
    }
    // The colour picker's picture, which takes the keyboard: a picture, not
    // a filler.
    if (key == QLatin1String("cv::Form7Picture"))
        return new QAccessibleWidget(w, QAccessible::Graphic);
    if (key == QLatin1String("cv::NudgeCell"))
        return new NudgeAccessible(static_cast<NudgeCell *>(w));
    if (key == QLatin1String("cv::LinkLabel"))
        return new LinkAccessible(static_cast<LinkLabel *>(w));
    if (key == QLatin1String("QScrollBar")) {
        if (QAbstractScrollArea *area = scrollAreaOf(w))
            return new AreaScrollBarAccessible(static_cast<QScrollBar *>(w), area);
        return nullptr;
    }
    if (key == QLatin1String("QComboBox"))
        return new ComboAccessible(static_cast<QComboBox *>(w));
    return nullptr;
}

} // namespace

void markSwatch(QWidget *w, const QString &name)
{
    w->setProperty(kSwatch, true);
    w->setAccessibleName(name);
}

QString swatchValue(const QWidget *w)
{
    const QColor c = w->palette().color(QPalette::Window);
    return QCoreApplication::translate("cv::Accessibility", "red %1, green %2, blue %3").arg(c.red()).arg(c.green()).arg(c.blue());
}

void swatchChanged(QWidget *w)
{
    if (!w->property(kSwatch).toBool() || !QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent ev(w, swatchValue(w));
    QAccessible::updateAccessibility(&ev);
    QAccessibleEvent told(w, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&told);
}

void installAccessibility()
{
    // The static is initialised on the first call only, so a repeated call does not register the
    // factory again.
    static const bool done = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)done;
}

} // namespace cv
