#include "qtsound.h"

#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace zuvka {

QtSound::QtSound() = default;
QtSound::~QtSound() = default;

bool QtSound::load(const QString& fileName)
{
    // A bare name means the current directory, looked up afresh each time.
    const QFileInfo file(QDir::current(), fileName);
    if (!file.isFile() || !file.isReadable())
        return false;
    auto& effect = effects_[fileName];
    if (!effect)
        effect = std::make_unique<QSoundEffect>();
    const QUrl source = QUrl::fromLocalFile(file.absoluteFilePath());
    if (effect->source() != source)
        effect->setSource(source);
    return effect->status() != QSoundEffect::Error;
}

void QtSound::play(const QString& fileName)
{
    const auto found = effects_.find(fileName);
    if (found == effects_.end())
        return;
    found->second->stop(); // from the beginning, even if it is still playing
    found->second->play();
}

void QtSound::stop()
{
    for (auto& [name, effect] : effects_)
        effect->stop();
}

} // namespace zuvka
