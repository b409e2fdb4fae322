#pragma once
// Pieces of the button dialog's image browser: the preview slots, the red
// selection frame and the cache of decoded previews.

#include "platform/filestamp.h"

#include <QHash>
#include <QList>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

namespace cv {

// A decoded preview of one bitmap at one slot size.
struct Preview {
    enum State { None, Ok, Unreadable, Missing };
    State state = None;
    QImage natural;   // the top-left part of the bitmap, at most the slot size
    QImage stretched; // the whole bitmap scaled to the slot (proportions not kept)
};

// Decoded previews kept by path and file stamp (size, times, identity), so that
// paging back and forth does not decode the same files again, while a file
// that changed on disk is decoded afresh. Program-wide, bounded in memory.
class PreviewCache {
public:
    static PreviewCache &instance();
    Preview get(const QString &path, QSize slot);
    void clear();
    int decodes() const { return m_decodes; } // files decoded so far

private:
    struct Entry {
        FileStamp stamp;
        QSize slot;
        Preview preview;
        quint64 used = 0; // when last asked for (m_clock)
    };
    static Preview decode(const QString &path, QSize slot);
    void forget(const QString &path);
    QHash<QString, Entry> m_entries;
    quint64 m_clock = 0;
    qint64 m_bytes = 0;
    int m_decodes = 0;
};

// One slot of the browser: shows a preview clipped or stretched, reports
// clicks and the mouse passing over it. A slot that shows a file takes the
// focus (Tab), and Space or Return take its file as a click does.
class ImageSlot : public QWidget {
    Q_OBJECT
public:
    ImageSlot(int index, QWidget *parent);

    void setFile(const QString &name, const Preview &p);
    void clearFile();
    QString fileName() const { return m_name; }
    const Preview &preview() const { return m_preview; }
    void setStretch(bool on);
    bool stretch() const { return m_stretch; }
    int index() const { return m_index; }

signals:
    void clicked(int index);
    void hovered(int index);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    int m_index;
    QString m_name;
    Preview m_preview;
    bool m_stretch = false;
    bool m_pressed = false;
};

// The red frame around the selected slot: a 4-pixel border, no fill, and
// no part in mouse handling.
class SelectionShape : public QWidget {
public:
    explicit SelectionShape(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *) override;
};

} // namespace cv
