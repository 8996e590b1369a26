#pragma once

#include "shell/model/host.h"

#include <QString>

namespace zuvka {

// The hidden media player of a feedback window, driven like the platform's
// media control: set DeviceType and FileName, then send command strings.
// Only wave audio is known; unknown commands and failures are ignored.
class MediaPlayer {
public:
    explicit MediaPlayer(SoundDevice& device) : device_(&device) {}

    void setDeviceType(const QString& type) { deviceType_ = type; }
    void setFileName(const QString& name) { fileName_ = name; }
    void setCommand(const QString& command);

    bool isOpen() const { return open_; }

private:
    SoundDevice* device_;
    QString deviceType_;
    QString fileName_;
    bool open_ = false;
};

} // namespace zuvka
