#pragma once
// What the application runs on: a window, or no display at all (a script of commands,
// a one-shot screenshot). The application boots the same way for each:
//   Open -> the audio device from MakeAudioDevice -> the start-up scenes -> Run.
#include <memory>
#include <string>

namespace engine {

class AudioDevice;

class Backend {
public:
    virtual ~Backend() = default;
    // Opens what it draws on and sets Screen; false with a one-line reason.
    virtual bool Open(std::string& error) = 0;
    virtual std::unique_ptr<AudioDevice> MakeAudioDevice() = 0;
    // Runs frames until the game quits or the input ends; the process exit status.
    virtual int Run() = 0;
};

} // namespace engine
