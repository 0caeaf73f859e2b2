// The loadable module that reads and sets the volume of the sound server's default output. Only a run that asks for
// the system volume loads it, and it stays loaded.
//
// The module sees no engine object, and is only called on the main thread. Each call asks the server afresh, so a
// volume that the user changed elsewhere is seen at once; a server that is not running, or stops answering, is
// asked again on the next call.

#pragma once

class VxVolumeLibrary {
public:
    virtual ~VxVolumeLibrary() = default;

    // From 0 to 1, and 0 while the output is muted. False when no sound server answers.
    [[nodiscard]] virtual bool getVolume(double& volume) = 0;
    // Sets the output's loudest channel to the volume (from 0 to 1), keeping the balance, and mutes the output below
    // a thousandth. False when no sound server answers.
    [[nodiscard]] virtual bool setVolume(double volume) = 0;
};

// The module's one export, "VxVolumeModuleCreate".
using VxVolumeLibraryFactory = VxVolumeLibrary*();
