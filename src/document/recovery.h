#pragma once
// Recovery copies of unsaved changes. While the menu holds changes a copy of
// its file text is kept in the user's own data directory (never in the
// program directory), a few seconds behind the last change, written as a
// whole file so that a kill mid-way never leaves half of one. It goes when
// the menu is saved and when the author gives its changes up (another menu
// is read, or the editor ends without saving by the author's choice). An
// editor that ends with changes the author neither saved nor gave up (the
// desktop session ended without room for a question) brings its copy up to
// date and leaves it; that, and what a killed or crashed editor left, is
// offered at the next start on that program directory. A menu read only in
// part has no copy: it is not the author's whole menu.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

namespace cv {

class Editor;

class Recovery : public QObject {
public:
    explicit Recovery(Editor &ed);
    ~Recovery() override;

    // How often the menu is looked at for changes to keep.
    static constexpr int kIntervalMs = 3000;

    // Starts keeping copies (the editor with windows does; the command
    // line and the tests of single operations do not).
    void start();
    // Writes the copy now when the menu holds changes it does not hold yet.
    void keepNow();
    // Removes the copy this editor keeps (saved or discarded).
    void discard();
    // The author gives the changes up: the copy goes, and the menu as it
    // is now gets none again (the editor is about to end).
    void giveUp();
    // The file of the copy kept now; empty when there is none.
    QString keptPath() const { return m_kept; }

    struct Copy {
        QString path;       // the recovery file
        QString programDir; // resolved
        QString menu;       // the menu's name, as on disk when it was kept
        QDateTime when;     // when it was kept
        QByteArray text;    // the menu file text
    };
    // The directory the copies are kept in.
    static QString directory();
    // The copies kept for programDir, the newest first.
    static QList<Copy> copiesFor(const QString &programDir);
    // At start-up: offers each copy left for the editor's directory ("Unsaved
    // changes to NAME from DATE were recovered. Restore them?"). Yes loads it
    // as a changed menu (and this editor keeps it from then on), No deletes
    // it; Escape or closing the box restores it, since only a No chosen on
    // purpose may throw the changes away. Returns true when a copy was
    // restored.
    bool offerCopies();

private:
    static QString resolved(const QString &dir);
    QString pathFor(const QString &menu) const;

    Editor &ed;
    QTimer m_timer;
    QString m_kept;       // the file of the copy this editor keeps
    QByteArray m_keptText; // what it holds
    QByteArray m_givenUp;  // the menu text whose changes the author gave up
};

} // namespace cv
