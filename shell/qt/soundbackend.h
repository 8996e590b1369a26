#pragma once

#include "shell/model/host.h"

#include <QtPlugin>

#include <memory>

namespace zuvka {

// What the sound module beside the executable provides. It alone links the
// audio stack, so the program maps none of it until a sound is first wanted.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // A device that takes absolute file names; the caller owns it. The
    // module stays loaded for the program's life.
    virtual std::unique_ptr<SoundDevice> createDevice() = 0;
};

} // namespace zuvka

#define ZUVKA_SOUND_BACKEND_IID "io.github.zuvka.SoundBackend/1"
Q_DECLARE_INTERFACE(zuvka::SoundBackend, ZUVKA_SOUND_BACKEND_IID)
