#pragma once

#include <QString>

#include <memory>

namespace zuvka {

// Tells whether another copy of the program runs for this user, by a lock
// that the system drops when a copy ends or dies: whatever a dead copy left
// behind never counts. A copy runs only while it holds the lock; one that
// cannot take it says why (failure()) and does not run.
//
// Each platform has its own part. POSIX (singleinstance_posix.cpp): a kernel
// lock (flock) on a file in the per-user runtime directory, held for the
// life of this object; the file is never deleted, which would let a
// starting copy lock a new file while a running one still holds the old.
// Windows (singleinstance_win.cpp): a mutex named after the file in the
// user's session, which the system drops with the last copy that has it
// open; no file is made.
class SingleInstance {
public:
    // A bare name lies in the runtime directory; tests pass a whole path.
    explicit SingleInstance(QString fileName = QStringLiteral("zuvka.lock"));
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock on the first call; true when another copy holds it.
    bool anotherCopyRunning()
    {
        take();
        return other_;
    }
    // Why the lock could not be taken, a sentence for the learner; empty
    // when this copy holds it or another copy does.
    QString failure()
    {
        take();
        return failure_;
    }
    // The lock file, or empty when there is no runtime directory this user
    // alone can write to; then no copy is ever refused.
    QString path() const;

private:
    struct Held; // the platform's lock, released when it goes
    void take(); // the platform's; once

    QString fileName_;
    std::unique_ptr<Held> held_;
    bool taken_ = false;
    bool other_ = false;
    QString failure_;
};

} // namespace zuvka
