#include "shell/qt/qtsound.h"

#include "shell/qt/soundbackend.h"

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QThread>

namespace zuvka {

QtSound::QtSound(const QString& moduleDir)
    : module_(QDir(moduleDir).filePath(QStringLiteral(ZUVKA_SOUND_MODULE)))
{
}

QtSound::~QtSound()
{
    if (loader_) {
        loader_->wait();
        delete loader_;
    }
    device_.reset(); // before the module's Qt Multimedia objects go
}

bool QtSound::load(const QString& fileName)
{
    // A bare name means the current directory, looked up afresh each time.
    // Only a regular file of a sane size: a FIFO or a device would block or
    // never end, and a huge file would be held whole in memory. stat() alone
    // decides, so nothing here opens or blocks.
    const QFileInfo file(QDir::current(), fileName);
    if (!file.isFile() || !file.isReadable() || file.size() > maxFileSize ||
        state_ == State::Failed) {
        files_.erase(fileName);
        if (pending_ == fileName)
            pending_.clear();
        return false;
    }
    const QString path = file.absoluteFilePath();
    files_[fileName] = path;
    if (state_ == State::NotLoaded)
        startLoading();
    if (state_ != State::Ready)
        return true; // loaded with the module
    return device_->load(path);
}

void QtSound::play(const QString& fileName)
{
    const auto found = files_.find(fileName);
    if (found == files_.end())
        return;
    if (state_ == State::Ready)
        device_->play(found->second);
    else if (state_ == State::Loading)
        pending_ = fileName;
}

void QtSound::stop()
{
    pending_.clear();
    if (device_)
        device_->stop();
}

// Mapping Qt Multimedia and the audio libraries takes milliseconds; on a
// thread of its own it does not hold up the feedback window.
void QtSound::startLoading()
{
    state_ = State::Loading;
    loader_ = QThread::create([module = module_] {
        QPluginLoader(module).load(); // stays mapped; finishLoading takes it from here
    });
    connect(loader_, &QThread::finished, this, &QtSound::finishLoading);
    loader_->start();
}

void QtSound::finishLoading()
{
    QPluginLoader plugin(module_);
    auto* backend = qobject_cast<SoundBackend*>(plugin.instance());
    device_ = backend ? backend->createDevice() : nullptr;
    state_ = device_ ? State::Ready : State::Failed;
    if (device_) {
        for (const auto& [name, path] : files_)
            device_->load(path);
        if (!pending_.isEmpty())
            device_->play(files_.at(pending_));
    } else {
        files_.clear();
    }
    pending_.clear();
    emit ready();
}

} // namespace zuvka
