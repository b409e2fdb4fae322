#include "accessibility.h"

#include "model/menu.h"
#include "ui/button/imagebrowser.h"
#include "ui/canvas/elements.h"
#include "ui/canvas/form1.h"
#include "ui/settings/form2.h"
#include "ui/settings/settingswidgets.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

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
        const QList<CanvasElement *> els = canvas()->accessibleElements();
        if (index < 0 || index >= els.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(els.at(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        return int(canvas()->accessibleElements().indexOf(qobject_cast<CanvasElement *>(child->object())));
    }
    QAccessibleInterface *focusChild() const override
    {
        const int k = canvas()->selectedElement();
        if (k == Form1::NoElement || !canvas()->hasFocus())
            return nullptr;
        CanvasElement *e = k == Form1::TextElement      ? canvas()->Label1
                           : k == Form1::ControlElement ? canvas()->MinButt
                                                        : canvas()->LButton[k];
        return QAccessible::queryAccessibleInterface(e);
    }
};

// A button, the text area or the control area of the canvas.
class ElementAccessible : public QAccessibleWidget {
public:
    explicit ElementAccessible(CanvasElement *e)
        : QAccessibleWidget(e, e->role == CanvasElement::Button ? QAccessible::Button
                               : e->role == CanvasElement::Text ? QAccessible::StaticText
                                                                : QAccessible::Grouping)
    {
    }
    CanvasElement *element() const { return static_cast<CanvasElement *>(widget()); }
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
        if (name == QAccessibleActionInterface::pressAction())
            c->openSelected();
    }
};

// A nudge cell: a button named by its direction.
class NudgeAccessible : public QAccessibleWidget {
public:
    explicit NudgeAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Button) {}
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
        if (name == QAccessibleActionInterface::pressAction())
            emit static_cast<LinkLabel *>(widget())->activated();
    }
};

// A list box, named by its label (or its accessible name); what it shows
// is its value. Its children are the opened list and, when it takes typed
// text, its text box.
class ComboAccessible : public QAccessibleWidget {
public:
    explicit ComboAccessible(QComboBox *w) : QAccessibleWidget(w, QAccessible::ComboBox) {}
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString own = widget()->accessibleName();
            return own.isEmpty() ? buddyText(widget()) : own;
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

// A colour swatch: a picture of a colour, which is its value.
class SwatchAccessible : public QAccessibleWidget {
public:
    explicit SwatchAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Graphic) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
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
    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == QAccessibleActionInterface::pressAction() && !slot()->fileName().isEmpty())
            emit slot()->clicked(slot()->index());
    }
};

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
    if (key == QLatin1String("cv::NudgeCell"))
        return new NudgeAccessible(w);
    if (key == QLatin1String("cv::LinkLabel"))
        return new LinkAccessible(static_cast<LinkLabel *>(w));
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
}

void installAccessibility()
{
    static const bool done = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)done;
}

} // namespace cv
