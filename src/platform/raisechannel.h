#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace cv {

// How a later editor on a program directory asks the running one to bring
// its windows to the front: a Unix stream socket beside the running
// editor's lock, which only this user can reach (mode 0600, in the user's
// own private directory). The later editor sends the line "raise"; the
// running one brings its windows up and answers "ok".
class RaiseListener {
public:
    // Listens at path, replacing a socket that an editor which is gone
    // left there (the caller holds the lock, so it is no one's). Every
    // request runs onRequest on this thread, from the event loop. Null
    // when the socket cannot be made.
    static std::unique_ptr<RaiseListener> listen(const QString &path, std::function<void()> onRequest);
    // Stops listening and removes the socket.
    ~RaiseListener();

    RaiseListener(const RaiseListener &) = delete;
    RaiseListener &operator=(const RaiseListener &) = delete;

    class Watcher;

private:
    RaiseListener() = default;
    Watcher *m_watcher = nullptr;
    QByteArray m_path;
};

// Asks the editor listening at path to come to the front; true once it
// answered that it did. Waits at most about 2 s to connect and send and
// 3 s for the answer.
bool askToRaise(const QString &path);

} // namespace cv
