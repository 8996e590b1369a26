#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace zuvka {

// Tells whether another copy of the program runs for this user: a lock file
// in the per-user runtime directory, held for the life of this object. A
// copy that was killed leaves a lock whose process is gone, which does not
// count.
class SingleInstance {
public:
    explicit SingleInstance(QString fileName = QStringLiteral("zuvka.lock"));
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock on the first call; true when another copy holds it.
    bool anotherCopyRunning();
    QString path() const;

private:
    QString fileName_;
    std::unique_ptr<QLockFile> lock_;
    bool other_ = false;
};

} // namespace zuvka
