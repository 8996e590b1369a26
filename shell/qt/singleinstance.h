#pragma once

#include <QString>

namespace zuvka {

// Tells whether another copy of the program runs for this user: a kernel
// lock (flock) on a file in the per-user runtime directory, held for the
// life of this object. The kernel drops the lock when a copy ends or dies,
// so whatever the file holds, a lock that no live copy holds never counts.
// The file itself is never deleted: deleting it would let a starting copy
// lock a new file while a running one still holds the old. On Windows the
// lock is a mutex named after the file in the user's session, which the
// system drops with the last copy that has it open; no file is made.
class SingleInstance {
public:
    // A bare name lies in the runtime directory; tests pass a whole path.
    explicit SingleInstance(QString fileName = QStringLiteral("zuvka.lock"));
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock on the first call; true when another copy holds it.
    bool anotherCopyRunning();
    // The lock file, or empty when there is no runtime directory this user
    // alone can write to; then no copy is ever refused.
    QString path() const;

private:
    QString fileName_;
    int fd_ = -1;
    void* mutex_ = nullptr; // Windows: the named mutex's handle
    bool checked_ = false;
    bool other_ = false;
};

} // namespace zuvka
