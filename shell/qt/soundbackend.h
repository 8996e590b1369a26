#pragma once

#include "shell/qt/wave.h"

#include <QtPlugin>

#include <memory>

namespace zuvka {

// Plays checked sounds from memory. Failures are silent.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts `wave` from its beginning and returns at once; a sound still
    // playing stops. The player keeps what it needs of `wave` while it plays.
    virtual void play(const Wave& wave) = 0;
    // Stops whatever is playing.
    virtual void stop() = 0;
};

// What the sound module beside the executable provides. It alone links the
// audio stack, so the program maps none of it until sound is first wanted;
// the program reads and checks the files, the module only plays.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // A player that gets ready to play at once (a connection to the sound
    // server, say), so that its first sound starts on time; the caller owns
    // it. The module stays loaded for the program's life.
    virtual std::unique_ptr<SoundPlayer> createPlayer() = 0;
};

} // namespace zuvka

#define ZUVKA_SOUND_BACKEND_IID "io.github.zuvka.SoundBackend/2"
Q_DECLARE_INTERFACE(zuvka::SoundBackend, ZUVKA_SOUND_BACKEND_IID)
