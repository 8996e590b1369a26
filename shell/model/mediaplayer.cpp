#include "shell/model/mediaplayer.h"

namespace zuvka {

void MediaPlayer::setCommand(const QString& command)
{
    const QString c = command.trimmed().toLower();
    if (c == u"close") {
        if (open_)
            device_->stop();
        open_ = false;
    } else if (c == u"open") {
        open_ =
            deviceType_.compare(u"waveaudio", Qt::CaseInsensitive) == 0 && device_->load(fileName_);
    } else if (c == u"play") {
        if (open_)
            device_->play(fileName_);
    }
    // "prev" returns to the start of the sound; a sound that was just started
    // from its beginning is there already.
}

} // namespace zuvka
