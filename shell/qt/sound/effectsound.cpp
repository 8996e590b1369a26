// The sound module: wave files through Qt Multimedia's QSoundEffect.

#include "shell/qt/soundbackend.h"

#include <QObject>
#include <QSoundEffect>
#include <QUrl>

#include <map>

namespace zuvka {
namespace {

// Each file keeps one effect for the device's life: an effect destroyed soon
// after play() cuts its sound off.
class EffectSound final : public SoundDevice {
public:
    bool load(const QString& path) override
    {
        auto& effect = effects_[path];
        if (!effect)
            effect = std::make_unique<QSoundEffect>();
        const QUrl source = QUrl::fromLocalFile(path);
        if (effect->source() != source)
            effect->setSource(source);
        return effect->status() != QSoundEffect::Error;
    }

    void play(const QString& path) override
    {
        const auto found = effects_.find(path);
        if (found == effects_.end())
            return;
        found->second->stop(); // from the beginning, even if it is still playing
        found->second->play();
    }

    void stop() override
    {
        for (auto& [path, effect] : effects_)
            effect->stop();
    }

private:
    std::map<QString, std::unique_ptr<QSoundEffect>> effects_;
};

} // namespace

class EffectBackend final : public QObject, public SoundBackend {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZUVKA_SOUND_BACKEND_IID)
    Q_INTERFACES(zuvka::SoundBackend)

public:
    std::unique_ptr<SoundDevice> createDevice() override { return std::make_unique<EffectSound>(); }
};

} // namespace zuvka

#include "effectsound.moc"
