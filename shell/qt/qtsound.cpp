#include "shell/qt/qtsound.h"

#include "gasdata/regularfile.h"
#include "shell/qt/soundbackend.h"

#include <QDir>
#include <QPluginLoader>
#include <QThread>

#include <optional>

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
    player_.reset(); // before the module goes
}

// Mapping the audio libraries takes milliseconds and the server's answer
// may take longer: on a thread of their own, before the first sound.
void QtSound::prepare()
{
    if (state_ != State::NotLoaded)
        return;
    state_ = State::Loading;
    loader_ = QThread::create([module = module_] {
        QPluginLoader(module).load(); // stays mapped; finishLoading takes it from here
    });
    connect(loader_, &QThread::finished, this, &QtSound::finishLoading);
    loader_->start();
}

bool QtSound::load(const QString& fileName)
{
    // Read afresh at each load: the file in the current directory now.
    std::optional<Wave> wave;
    if (state_ != State::Failed) {
        if (const FileBytes file = readRegularFile(fileName, maxFileSize, Read::Whole))
            wave = parseWave(file.bytes);
    }
    if (!wave) {
        sounds_.erase(fileName);
        if (pending_ == fileName)
            pending_.clear();
        return false;
    }
    sounds_[fileName] = std::move(*wave);
    prepare();
    return true;
}

void QtSound::play(const QString& fileName)
{
    const auto found = sounds_.find(fileName);
    if (found == sounds_.end())
        return;
    if (player_)
        player_->play(found->second);
    else if (state_ == State::Loading)
        pending_ = fileName;
}

void QtSound::stop()
{
    pending_.clear();
    if (player_)
        player_->stop();
}

void QtSound::finishLoading()
{
    QPluginLoader plugin(module_);
    auto* backend = qobject_cast<SoundBackend*>(plugin.instance());
    player_ = backend ? backend->createPlayer() : nullptr;
    state_ = player_ ? State::Ready : State::Failed;
    if (!player_)
        sounds_.clear();
    else if (!pending_.isEmpty())
        play(pending_);
    pending_.clear();
    emit ready();
}

} // namespace zuvka
