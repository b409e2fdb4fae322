#pragma once
// The design canvas: a borderless preview of the menu window. The author
// drags the buttons, the text area and the control area on it; the
// settings window asks it to lay itself out again.

#include "model/layout.h"
#include "ui/canvas/elements.h"
#include "ui/canvas/picturecache.h"

#include <QImage>
#include <QList>
#include <QUrl>
#include <QWidget>

#include <memory>

class QTimer;

namespace cv {

class Editor;
class EntryAnimation;
class DirNames;

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(Editor &ed, QWidget *parent = nullptr);
    ~Form1() override;

    // Lays everything out again from the current settings, places the
    // window on the screen, marks the menu changed and shows the canvas.
    // Does nothing while the busy flag is set.
    void GoForIt3();
    void TextSize(); // text area frame and handles
    void MinSize();  // control area frame, symbols and handles
    // Plays the chosen entry animation once. Returns at once; the frames
    // are played by a timer (see animating()).
    void ButtAni();

    // Loads a bitmap of the program directory into button picture n.
    void loadButtonPicture(int n, const QString &diskName);
    // The text area shows the default text, in the menu's font, styles
    // and colour (called after the text-area dialogs change them).
    void showDefaultText();

    // The text area shows a text (a button's description, the anchor
    // display of the nudge pad).
    void showText(const QString &t) { setLabelText(t); }
    // Moves one button picture alone, twips (the nudge pad moves the first
    // button while a cell is held; the others follow at the next layout).
    void moveButtonAlone(int i, QPoint tw)
    {
        if (i >= 0 && i < 20)
            placeAt(LButton[i], tw);
    }
    // Shows handles first..last (0..7 the text area, 8..15 the control
    // area) and, when asked, the text area's frame.
    void showSelection(int first, int last, bool textFrame);

    // Moves the selected element by whole pixels: the text area when its
    // handles show, else the control area when its handles show, else the
    // button group. Shows the new place and marks the menu changed.
    void nudgeSelected(int dxPixels, int dyPixels);

    // The element the keyboard works on: Tab and Shift+Tab step through
    // the buttons, the text area and the control area; the arrow keys move
    // it and Return, the Menu key or Shift+F10 opens its dialog.
    enum { NoElement = -1, TextElement = 20, ControlElement = 21 }; // 0..19 the buttons
    int selectedElement() const;
    void selectElement(int element);
    // Opens the dialog of the selected element (Button Properties, Text
    // Area Properties, or the control area's explanation).
    void openSelected();
    // The element's name for assistive technology ("Button 2: Install",
    // "Text area", "Minimise/exit area"); empty for the editing aids.
    QString accessibleNameOf(const CanvasElement *e) const;
    // The elements a screen reader lists, in Tab order.
    QList<CanvasElement *> accessibleElements() const;
    CanvasElement *focusMark() const { return m_focusMark; }

    // True while an entry animation plays.
    bool animating() const { return m_animating; }
    // Ends a playing animation with every button at its laid-out place.
    void finishAnimation();

    // The canvas as the menu looks: background, buttons, text area,
    // control-area frame and symbols; no handles, frames or markers of
    // the editing.
    QImage renderMenu();

    // A bitmap of the program directory (full path) as the canvas has it
    // decoded; read from disk only when it changed since it was last read.
    bool cachedPicture(const QString &path, QPixmap *out) { return m_cache.load(path, out); }

    // Picture files dropped at pos (canvas pixels): each is imported into
    // the program directory as a bitmap; on a button the first becomes its
    // image, elsewhere the first becomes the background. Files that are no
    // picture are refused with a message naming them.
    void dropFiles(const QList<QUrl> &urls, QPoint pos);
    // The button whose picture lies under pos (canvas pixels), or -1.
    int buttonAt(QPoint pos) const;

    // The window's place on the screen, pixels.
    QPoint windowPlace() const { return m_winPos; }
    // The menu as it is shown on the screen now (its bitmaps as loaded).
    core::ShownMenu shownNow() const;
    // How many bitmaps were read from disk so far.
    int pictureReads() const { return m_cache.decodes(); }
    // Bitmaps decoded ahead while the editor starts (null: none): the
    // pictures of those files are taken from there.
    void usePrefetch(std::shared_ptr<BitmapPrefetch> prefetch) { m_cache.setPrefetch(std::move(prefetch)); }
    qint64 pictureCacheBytes() const { return m_cache.bytes(); }
    // The probe's messages for every bitmap this canvas refused, in order.
    const QStringList &pictureProblems() const { return m_pictureProblems; }
    // Whether the last background loaded is the one shown (not the
    // placeholder, nor one whose file has gone since).
    bool showsBackground() const { return m_backgroundShown; }

    int Twipp = core::kTwipsPerPixel;
    int CurButt = 0;
    bool BrowseState = false;

    // Drag state.
    int MDown = 0;
    int XCount = 0;
    bool MovedIt = false;
    bool ReorderIt = false;
    int DragX = 0, DragY = 0;
    int MinX = 0, MinY = 0;
    int CapDrag = -1;

    // The elements, bottom to top.
    CanvasElement *Image1 = nullptr;
    CanvasElement *Label1 = nullptr;
    CanvasElement *Shape1 = nullptr;
    CanvasElement *MinButt = nullptr;
    CanvasElement *Shape2 = nullptr;
    CanvasElement *Line1[4] = {};
    CanvasElement *HandFill[16] = {};
    CanvasElement *Handl1[16] = {};
    CanvasElement *Line3 = nullptr;
    CanvasElement *Line2[2] = {};
    CanvasElement *LButton[20] = {};
    CanvasElement *picSwap = nullptr;

    // Mouse events of the elements, X and Y in twips relative to the
    // element; button and shift are the codes of buttonCode/shiftCode.
    void elementMouse(CanvasElement *e, CanvasElement::MouseKind kind, int button, int shift, int x, int y);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

signals:
    // A whole layout (GoForIt3) has placed everything again.
    void laidOut();
    void animationStarted();
    void animationFinished();

private:
    void placeRect(CanvasElement *e, const QRect &tw);
    void placeAt(CanvasElement *e, QPoint tw);
    void placeLine(CanvasElement *e, const QLineF &tw);
    void setLabelText(const QString &t);
    void showTextHandles(bool show);
    void showControlHandles(bool show);
    void placeHandles(int first, const Edges &e);
    // names: a listing of the program directory to look the name up in.
    // tell: a file that is there but not a usable bitmap is reported to the
    // author (once for each version of the file) rather than only noted.
    bool loadInto(CanvasElement *e, const QString &bareName, const DirNames *names = nullptr, bool tell = false);
    void notePictureProblem(const QString &problem, bool tell);
    void showPlaceholderIfBare();
    QSize twipsSize(const CanvasElement *e) const;
    int buttonCount() const;
    Edges textEdges() const;
    Edges controlEdges() const;
    void setTextEdges(const Edges &e);
    void setControlEdges(const Edges &e);

    void buttonPress(int i, int button, int shift, int x, int y);
    void buttonMove(int i, int x, int y);
    void buttonRelease(int i);
    void buttonClick(int i);
    void exchangeButtons(int index, int dropIdx);

    // Stores a dropped bitmap as button i's image, as the Button
    // Properties dialog's OK would; false when its image checks refuse it.
    bool dropOnButton(int i, const QString &bitmap);
    void dropOnBackground(const QString &bitmap);

    void animationTick();
    void endAnimation();
    void placeFocusMark();
    QWidget *combo1() const;

    Editor &ed;
    PictureCache m_cache;
    QStringList m_pictureProblems;
    bool m_backgroundShown = false;
    QPoint m_winPos;
    // Reorder state.
    int DropIdx = 0;
    int ReordCnt = 0;
    int ReordGap = 0;
    // Entry animation.
    std::unique_ptr<EntryAnimation> m_anim;
    QTimer *m_aniTimer = nullptr;
    bool m_animating = false;
    // The button the keyboard selected, -1 for none; the text and control
    // areas are selected by their handles.
    int m_focusButton = -1;
    CanvasElement *m_focusMark = nullptr;
};

} // namespace cv
