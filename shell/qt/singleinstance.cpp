#include "singleinstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace zuvka {

SingleInstance::SingleInstance(QString fileName) : fileName_(std::move(fileName))
{
}

SingleInstance::~SingleInstance() = default; // unlocks and removes the file

QString SingleInstance::path() const
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(fileName_);
}

bool SingleInstance::anotherCopyRunning()
{
    if (!lock_) {
        lock_ = std::make_unique<QLockFile>(path());
        // Never stale by age: only a lock whose process has gone is.
        lock_->setStaleLockTime(0);
        // Only a lock that someone holds counts; a directory we cannot
        // write to tells nothing, and the program runs.
        other_ = !lock_->tryLock(0) && lock_->error() == QLockFile::LockFailedError;
    }
    return other_;
}

} // namespace zuvka
