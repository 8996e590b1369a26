#pragma once

#include "host.h"

#include <QString>

#include <map>
#include <memory>

class QSoundEffect;

namespace zuvka {

// Wave sounds through Qt Multimedia. Each file keeps one effect for the
// program's life: an effect destroyed soon after play() cuts its sound off.
// No file, no device, or a file that cannot be played: silence, no message.
class QtSound final : public SoundDevice {
public:
    QtSound();
    ~QtSound() override;

    bool load(const QString& fileName) override;
    void play(const QString& fileName) override;
    void stop() override;

private:
    std::map<QString, std::unique_ptr<QSoundEffect>> effects_;
};

} // namespace zuvka
