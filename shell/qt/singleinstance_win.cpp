#include "shell/qt/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include <windows.h>

namespace zuvka {

struct SingleInstance::Held {
    explicit Held(HANDLE mutex) : mutex(mutex) {}
    ~Held() { CloseHandle(mutex); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    HANDLE mutex;
};

SingleInstance::SingleInstance(QString fileName) : fileName_(std::move(fileName))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::path() const
{
    if (QDir::isAbsolutePath(fileName_))
        return fileName_;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(dir).filePath(fileName_);
}

void SingleInstance::take()
{
    if (taken_)
        return;
    taken_ = true;
    // A mutex's name may hold no backslash after its namespace; Local\ is the
    // user's session.
    const QByteArray id = QCryptographicHash::hash(path().toUtf8(), QCryptographicHash::Sha1);
    const QString name = QStringLiteral("Local\\zuvka-") + QString::fromLatin1(id.toHex());
    HANDLE mutex = CreateMutexW(nullptr, FALSE, reinterpret_cast<LPCWSTR>(name.utf16()));
    // Not made at all (another user's mutex of that name): nothing tells of
    // another copy of ours, and the program runs.
    if (!mutex)
        return;
    other_ = GetLastError() == ERROR_ALREADY_EXISTS;
    if (other_)
        CloseHandle(mutex);
    else
        held_ = std::make_unique<Held>(mutex);
}

} // namespace zuvka
