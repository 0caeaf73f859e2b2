// The commands that play and record, and the multimedia functions and global properties.

#pragma once

#include "engine/exec/context.h"
#include "engine/exec/method_info.h"

enum class VxControlFilter : uint8_t;
class VxObject;
class VxPlayer;
class VxStack;
struct VxPoint;

// What the play statement does to a player or a video clip.
enum class VxMultimediaPlayOperation : uint8_t { Play = 0, Back = 2, Forward = 3, Pause = 6, Resume = 8, Stop = 10 };

void VxMultimediaExecStartPlayer(VxExecutionContext& context, VxObject& player);
// Closes a player made for a video clip and pauses any other. For anything but a player, stops the sound.
void VxMultimediaExecStopPlayingObject(VxExecutionContext& context, VxObject& object);
void VxMultimediaExecStopPlaying(VxExecutionContext& context);
void VxMultimediaExecPlayStopAudio(VxExecutionContext& context);

// The clip is a clip of the stack (or the default stack) named so, or by its id; else a file; else a URL.
void VxMultimediaExecPlayAudioClip(VxExecutionContext& context, VxStack* stack, bool byId, VxStringRef clip,
                                   bool looping);
// The player is one of the current card's, by name or by id, among all of them or those of one part of the card.
void VxMultimediaExecPlayPlayerOperation(VxExecutionContext& context, VxStack* stack, bool byId, VxStringRef player,
                                         VxControlFilter part, VxMultimediaPlayOperation operation);
void VxMultimediaExecPlayLastVideoOperation(VxExecutionContext& context, VxMultimediaPlayOperation operation);
// Where a video clip's player goes (its top left, or else the middle of the card) and how it plays.
struct VxVideoClipPlacement {
    const VxPoint* location = nullptr;
    VxStringRef options = nullptr; // Taken and not used by the movie back end.
    bool looping = false;
};
// A video clip of the stack, a movie file, or else the movie at a URL plays in a player made for it on the current
// card. A player that shows the clip already resumes.
void VxMultimediaExecPlayVideoClip(VxExecutionContext& context, VxStack* stack, bool byId, VxStringRef clip,
                                   const VxVideoClipPlacement& placement);
// The same player, made hidden and left stopped.
void VxMultimediaExecPrepareVideoClip(VxExecutionContext& context, VxStack* stack, bool byId, VxStringRef clip,
                                      const VxVideoClipPlacement& placement);
// On the player that shows the clip.
void VxMultimediaExecPlayVideoOperation(VxExecutionContext& context, VxStack* stack, bool byId, VxStringRef clip,
                                        VxMultimediaPlayOperation operation);

// A new clip of the default stack from the file.
void VxInterfaceExecImportAudioClip(VxExecutionContext& context, VxStringRef file);
void VxInterfaceExecImportVideoClip(VxExecutionContext& context, VxStringRef file);

// The newest player made for a video clip that is still open on its card and has this name, or null.
VxPlayer* VxMultimediaFindClipPlayer(VxNameRef name);

// The name of the clip that plays, or "done".
void VxMultimediaEvalSound(VxExecutionContext& context, VxOwnedString& result);
// The version of the movie back end, or "0.0" when it cannot be loaded.
void VxMultimediaEvalQTVersion(VxExecutionContext& context, VxOwnedString& result);
// The transitions that visual effects may name, sorted, one a line.
void VxMultimediaEvalQTEffects(VxExecutionContext& context, VxOwnedString& result);
// The names of the players made for video clips, or "done".
void VxMultimediaEvalMovie(VxExecutionContext& context, VxOwnedString& result);
// The reply of the system's media-control service to a command. There is no such service here, so the reply is
// always "not supported", and the result is emptied as after any reply.
void VxMultimediaEvalMCISendString(VxExecutionContext& context, VxStringRef command, VxOwnedString& result);

// Recording goes into the file with the record settings of the moment. Without a recorder, the result says why and
// stopping, pausing and resuming do nothing.
void VxMultimediaExecRecord(VxExecutionContext& context, VxStringRef file);
void VxMultimediaExecStopRecording(VxExecutionContext& context);
void VxMultimediaExecPauseRecording(VxExecutionContext& context);
void VxMultimediaExecResumeRecording(VxExecutionContext& context);
bool VxMultimediaIsRecording();
// Stops and writes the recording, if one runs.
void VxMultimediaStopRecorder();
// One line "name,code" for each compression that recording offers; empty without a recorder.
void VxMultimediaEvalRecordCompressionTypes(VxExecutionContext& context, VxOwnedString& result);
void VxMultimediaEvalRecordLoudness(VxExecutionContext& context, uint32_t& result);

// The recording settings dialog: "Cancel" in the result when the user cancels, the settings changed when accepted.
void VxMultimediaExecAnswerRecord(VxExecutionContext& context);
// The effect chooser: "it" becomes the description of the chosen effect, which a visual effect takes as its name.
void VxMultimediaExecAnswerEffect(VxExecutionContext& context);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxInterfaceExecImportAudioClip, "Interface.ImportAudioClip");
VX_EXEC_METHOD(VxInterfaceExecImportVideoClip, "Interface.ImportVideoClip");
VX_EXEC_METHOD(VxMultimediaEvalMovie, "Multimedia.Movie");
VX_EXEC_METHOD(VxMultimediaEvalMCISendString, "Multimedia.MCISendString");
VX_EXEC_METHOD(VxMultimediaEvalQTEffects, "Multimedia.QTEffects");
VX_EXEC_METHOD(VxMultimediaEvalQTVersion, "Multimedia.QTVersion");
VX_EXEC_METHOD(VxMultimediaEvalRecordCompressionTypes, "Multimedia.RecordCompressionTypes");
VX_EXEC_METHOD(VxMultimediaEvalRecordLoudness, "Multimedia.RecordLoudness");
VX_EXEC_METHOD(VxMultimediaEvalSound, "Multimedia.Sound");
VX_EXEC_METHOD(VxMultimediaExecAnswerEffect, "Multimedia.AnswerEffect");
VX_EXEC_METHOD(VxMultimediaExecAnswerRecord, "Multimedia.AnswerRecord");
VX_EXEC_METHOD(VxMultimediaExecPauseRecording, "Multimedia.PauseRecording");
VX_EXEC_METHOD(VxMultimediaExecPlayAudioClip, "Multimedia.PlayAudioClip");
VX_EXEC_METHOD(VxMultimediaExecPlayLastVideoOperation, "Multimedia.PlayLastVideoOperation");
VX_EXEC_METHOD(VxMultimediaExecPlayPlayerOperation, "Multimedia.PlayPlayerOperation");
VX_EXEC_METHOD(VxMultimediaExecPlayStopAudio, "Multimedia.PlayStopAudio");
VX_EXEC_METHOD(VxMultimediaExecPlayVideoClip, "Multimedia.PlayVideoClip");
VX_EXEC_METHOD(VxMultimediaExecPlayVideoOperation, "Multimedia.PlayVideoOperation");
VX_EXEC_METHOD(VxMultimediaExecPrepareVideoClip, "Multimedia.PrepareVideoClip");
VX_EXEC_METHOD(VxMultimediaExecRecord, "Multimedia.Record");
VX_EXEC_METHOD(VxMultimediaExecResumeRecording, "Multimedia.ResumeRecording");
VX_EXEC_METHOD(VxMultimediaExecStartPlayer, "Multimedia.StartPlayer");
VX_EXEC_METHOD(VxMultimediaExecStopPlayingObject, "Multimedia.StopPlayingObject");
VX_EXEC_METHOD(VxMultimediaExecStopRecording, "Multimedia.StopRecording");
