#pragma once
// Watches one directory for any change to its names or to the files in it
// (a file written in place included), so that a refresh can tell that
// nothing happened there without asking about every file.

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace cv {

class DirectoryWatch : public QObject {
    Q_OBJECT
public:
    explicit DirectoryWatch(QObject *parent = nullptr);
    ~DirectoryWatch() override;

    // Watches `dir` from now on (an empty name stops watching). False
    // when the system would not watch it: every change is then assumed.
    bool watch(const QString &dir);
    QString directory() const { return m_dir; }
    bool watching() const { return m_wd >= 0; }

    // True when something may have changed since the last call: a change
    // was reported, events were lost, or the directory is not watched.
    // Reads what the system has queued first, so a change made just before
    // the call is not missed.
    bool takeChange();

signals:
    // Something changed in the directory (reported as it arrives).
    void changed();

private:
    void drain();

    QString m_dir;
    int m_fd = -1;
    int m_wd = -1;
    bool m_changed = true;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace cv
