// play [step [forward] [back]] [pause] [resume] [stop] [audioClip | videoClip] [background | card] [player] [id]
//      [[url] CLIP [of STACK] [looping] [at POINT] [options OPTIONS] [tempo TEMPO] [NOTES]]
// play video PATH
// prepare image IMAGE | prepare image file PATH | prepare followed by what play takes
// record pause | record resume | record [sound] [file] PATH
//
// One sound plays at a time; players and the players made for video clips are run by their operations. Prepare does
// as play does, but that a video clip's player is made without starting it, and it decodes images ahead of drawing.

#include "engine/controls/image/image.h"
#include "engine/core/error_list.h"
#include "engine/exec/context.h"
#include "engine/exec/graphics/image_operations.h"
#include "engine/exec/multimedia.h"
#include "engine/objects/card.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/chunk.h"
#include "engine/script/commands/command.h"
#include "engine/script/expression.h"
#include "foundation/string.h"

namespace VxParseErrors {
// Turns the words after play, prepare and record into flags and operands, and picks one multimedia
// or image function from them. VxPlayOrPrepare does the work for both play and prepare: parse
// fills its fields, and exec and compile then test them in matching order, which matters because
// several flags can be set at once. A null operand has a meaning too: without m_clip the statement
// acts on the last video or stops the sound, and without m_file record pauses or resumes.
constexpr VxParseError PlayClip{274};
constexpr VxParseError PlayPoint{275};
constexpr VxParseError PlayOptions{276};
constexpr VxParseError PlayTempo{277};
constexpr VxParseError PlayStack{278};
constexpr VxParseError RecordFile{314};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError PlayClip{391};
constexpr VxExecError PlayPoint{392};
constexpr VxExecError PlayOptions{393};
constexpr VxExecError RecordFile{480};
} // namespace VxExecErrors

namespace {

using Operation = VxMultimediaPlayOperation;

// Several spellings lead to one filter. readWords takes the first that matches and no more than
// one, so "play bg player" and "play background player" give the same m_part.
constexpr std::pair<const char*, VxControlFilter> kPlayerParts[] = {
    {"background", VxControlFilter::Background},
    {"bg", VxControlFilter::Background},
    {"bkgnd", VxControlFilter::Background},
    {"card", VxControlFilter::Card},
    {"cd", VxControlFilter::Card},
    {"cards", VxControlFilter::Card},
    {"cds", VxControlFilter::Card},
};

// m_prepare changes two things: parse accepts the image forms, and a video clip is handed to the
// preparing function instead of the playing one. The remaining paths are the same for both
// statements.
class VxPlayOrPrepare : public VxStatement {
public:
    explicit VxPlayOrPrepare(bool prepare) : m_prepare(prepare) {}

    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (m_prepare && reader.comesNext(VxChunkType::Image)) {
            // The reader is copied because telling the two forms apart means consuming "image". If
            // "file" does not follow, the copy is put back, since the chunk parser needs to see
            // "image" as the start of the object.
            const VxScriptReader beforeImage = reader;
            std::ignore = reader.nextToken();
            if (reader.acceptWord("file")) {
                m_imageFile = true;
                return reader.requireExpression(m_clip, VxParseErrors::PlayClip) ? VxParseStatus::Normal
                                                                                 : VxParseStatus::Error;
            }
            reader = beforeImage;
            return VxRequireChunk(reader, m_image, VxParseErrors::PlayStack) ? VxParseStatus::Normal
                                                                             : VxParseStatus::Error;
        }
        // This form takes a path and nothing else. It returns before the other words are read, so
        // m_stack, m_point and m_options stay null and the operation is Play.
        if (reader.accept(VxPlayWord::Video)) {
            m_video = true;
            m_fileOnly = true;
            return reader.requireExpression(m_clip, VxParseErrors::PlayClip) ? VxParseStatus::Normal
                                                                             : VxParseStatus::Error;
        }
        readWords(reader);
        // A plain "play stop" needs no clip. m_clip stays null and m_video false, and exec reads
        // that pair as a request to stop the sound.
        if (m_stop && !m_video && !m_player) {
            m_audio = true;
            return VxParseStatus::Normal;
        }
        if (!m_audio && !m_video && !m_player)
            m_audio = true;

        reader.acceptWord("url");
        // The clip is tried rather than required, because "play step" and "play stop videoClip"
        // are complete without one. For other statements, such as "play pause", its absence is an
        // error.
        const bool hasClip = reader.tentative(
            [&] { return reader.parseExpression(m_clip) == VxParseStatus::Normal && m_clip != nullptr; });
        if (!hasClip) {
            // An attempt that failed may have left something in m_clip, and exec and compile take
            // a non-null clip as one that was written.
            m_clip = nullptr;
            if (m_stepForward || m_stepBack || m_stop)
                return VxParseStatus::Normal;
            return reader.fail(VxParseErrors::PlayClip);
        }
        if (reader.accept(VxPreposition::Of) || reader.accept(VxPreposition::On)) {
            if (!VxRequireChunk(reader, m_stack, VxParseErrors::PlayStack))
                return VxParseStatus::Error;
        }
        m_looping = reader.accept(VxPlayWord::Looping);
        // What may follow depends on the kind of clip: a place and options for video, a tempo and
        // notes for the rest. "looping" is read before either, so it has to come first in the
        // script.
        if (m_video) {
            if (reader.acceptWord("at") && !reader.requireExpression(m_point, VxParseErrors::PlayPoint))
                return VxParseStatus::Error;
            if (reader.accept(VxPlayWord::Options) && !reader.requireExpression(m_options, VxParseErrors::PlayOptions))
                return VxParseStatus::Error;
            return VxParseStatus::Normal;
        }
        if (reader.accept(VxPlayWord::Tempo) && !reader.requireExpression(m_tempo, VxParseErrors::PlayTempo))
            return VxParseStatus::Error;
        // The notes of an old sound are read and not played.
        reader.tentative([&] { return reader.parseExpression(m_notes) == VxParseStatus::Normal && m_notes; });
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        VxExecutionContext::setTheResultToEmpty();
        // Tested before m_clip because "prepare image file" keeps its path there; in the other
        // order the path would be played as a sound. compile keeps the same order for the same
        // reason.
        if (m_image || m_imageFile)
            return prepareImage(context);
        if (!m_clip) {
            // With no clip named, a video operation goes to the last video: "play step" sets
            // m_video and m_stepForward, so this passes Forward.
            if (m_video)
                return VxMultimediaExecPlayLastVideoOperation(context, operation());
            return VxMultimediaExecPlayStopAudio(context);
        }
        VxStack* stack = nullptr;
        if (m_stack) {
            VxObjectPart target;
            // Asking for the Stack type is what makes the cast below valid. Where no stack is
            // written, `stack` stays null and is passed on as null.
            if (!VxResolveAs(context, *m_stack, {VxObjectType::Stack}, VxExecErrors::PlayClip, target))
                return;
            stack = static_cast<VxStack*>(target.object);
        }
        VxOwnedString clip;
        if (!context.evalExprAsString(*m_clip, VxExecErrors::PlayClip, clip))
            return;
        // Tested before m_video, so a player statement goes to the player function even when a
        // step word has set m_video as well.
        if (m_player)
            return VxMultimediaExecPlayPlayerOperation(context, stack, m_byId, clip, m_part, operation());
        if (m_video) {
            // Video clips play in players made for them, and a player must be available.
            if (operation() != Operation::Play)
                return VxMultimediaExecPlayVideoOperation(context, stack, m_byId, clip, operation());
            VxPoint point;
            if (m_point && !context.evalExprAsPoint(*m_point, VxExecErrors::PlayPoint, point))
                return;
            VxOwnedString options;
            if (!context.evalOptionalExprAsString(m_options.get(), kVxEmptyString, VxExecErrors::PlayOptions, options))
                return;
            // The placement points at the local `point`, or holds null when "at" was not written,
            // so it must not be kept beyond the call it is passed to.
            const VxVideoClipPlacement placement{m_point ? &point : nullptr, options, m_looping};
            if (m_prepare)
                return VxMultimediaExecPrepareVideoClip(context, stack, m_byId, clip, placement);
            return VxMultimediaExecPlayVideoClip(context, stack, m_byId, clip, placement);
        }
        VxMultimediaExecPlayAudioClip(context, stack, m_byId, clip, m_looping);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        const VxSyntaxOperand byId = VxSyntaxBool(m_byId);
        // The local hides the method of the same name, hence the this-> here and in the test
        // further down.
        const VxSyntaxOperand operation = VxSyntaxUint(this->operation());
        if (m_imageFile)
            return compileCall<&VxGraphicsExecPrepareImageFile>(factory, {m_clip});
        if (m_image)
            return compileCall<&VxGraphicsExecPrepareImage>(factory, {m_image});
        if (!m_clip && m_video)
            return compileCall<&VxMultimediaExecPlayLastVideoOperation>(factory, {operation});
        if (!m_clip)
            return compileCall<&VxMultimediaExecPlayStopAudio>(factory, {});
        if (m_player)
            return compileCall<&VxMultimediaExecPlayPlayerOperation>(
                factory, {m_stack, byId, m_clip, VxSyntaxUint(m_part), operation});
        if (m_video && this->operation() != Operation::Play)
            return compileCall<&VxMultimediaExecPlayVideoOperation>(factory, {m_stack, byId, m_clip, operation});
        // The method is chosen by a condition here, so it is passed as a value and not as a
        // template argument. Point, options and looping travel together as one list operand, in
        // the order in which exec fills VxVideoClipPlacement.
        if (m_video)
            return compileCall(
                factory,
                m_prepare ? VxExecMethod<&VxMultimediaExecPrepareVideoClip>
                          : VxExecMethod<&VxMultimediaExecPlayVideoClip>,
                {m_stack, byId, m_clip,
                 VxSyntaxListOf({VxSyntaxOperand(m_point), VxSyntaxOperand(m_options), VxSyntaxBool(m_looping)})});
        compileCall<&VxMultimediaExecPlayAudioClip>(factory, {m_stack, byId, m_clip, VxSyntaxBool(m_looping)});
    }

private:
    void prepareImage(VxExecutionContext& context)
    {
        // The file form evaluates a path from m_clip, while the other form needs an object of type
        // Image. If either cannot be had, nothing is prepared.
        if (m_imageFile) {
            VxOwnedString path;
            if (context.evalExprAsString(*m_clip, VxExecErrors::PlayClip, path))
                VxGraphicsExecPrepareImageFile(path);
            return;
        }
        VxObjectPart target;
        if (VxResolveAs(context, *m_image, {VxObjectType::Image}, VxExecErrors::PlayClip, target))
            VxGraphicsExecPrepareImage(*VxImage::from(target.object));
    }

    void readWords(VxScriptReader& reader)
    {
        // A step implies video without the word being written, and "step" alone means forward.
        // With "step back" only m_stepBack is set.
        if (reader.accept(VxPlayWord::Step)) {
            m_video = true;
            m_stepForward = reader.accept(VxPlayWord::Forward);
            m_stepBack = reader.accept(VxPlayWord::Back);
            if (!m_stepForward && !m_stepBack)
                m_stepForward = true;
        }
        // Each word is optional and tried once, in this fixed order, so "pause stop" sets both
        // flags and operation then decides between them.
        m_pause = reader.accept(VxPlayWord::Pause);
        m_resume = reader.accept(VxPlayWord::Resume);
        m_stop = reader.accept(VxPlayWord::Stop);
        if (reader.accept(VxPlayWord::AudioClip))
            m_audio = true;
        else if (reader.accept(VxPlayWord::VideoClip))
            m_video = true;
        // Which of the card's players a player name means: those of its backgrounds, or its own.
        for (const auto& [word, part] : kPlayerParts)
            if (reader.acceptWord(word)) {
                m_part = part;
                break;
            }
        m_player = reader.accept(VxPlayWord::Player);
        // "audioClip id 1003" sets this flag and leaves 1003 to be read as the clip. exec passes
        // it on as text, and the flag tells the engine function to take it as an id.
        m_byId = reader.acceptWord("id");
    }

    // Tested in this order.
    Operation operation() const
    {
        // The order settles which flag wins when several are set: "play pause stop" pauses, and a
        // step comes before a stop or a resume. With no flag set the operation is Play.
        if (m_pause)
            return Operation::Pause;
        if (m_stepForward)
            return Operation::Forward;
        if (m_stepBack)
            return Operation::Back;
        if (m_stop)
            return Operation::Stop;
        if (m_resume)
            return Operation::Resume;
        return Operation::Play;
    }

    // Holds the clip's name or id, the path after "play video", or the path after "prepare image
    // file"; the flags tell which.
    VxExpressionPtr m_clip;
    VxExpressionPtr m_point;
    VxExpressionPtr m_options;
    VxExpressionPtr m_tempo;
    VxExpressionPtr m_notes;
    std::unique_ptr<VxChunk> m_stack;
    std::unique_ptr<VxChunk> m_image;
    bool m_prepare, m_imageFile = false;
    bool m_audio = false, m_video = false, m_player = false, m_fileOnly = false;
    bool m_pause = false, m_resume = false, m_stop = false, m_stepForward = false, m_stepBack = false;
    bool m_looping = false, m_byId = false;
    VxControlFilter m_part = VxControlFilter::None;
};

// Fixes the constructor's flag, so that the command table can create the statement without an
// argument.
class VxPlay final : public VxPlayOrPrepare {
public:
    VxPlay() : VxPlayOrPrepare(false) {}
};

class VxPrepare final : public VxPlayOrPrepare {
public:
    VxPrepare() : VxPlayOrPrepare(true) {}
};

// Has three forms held in two fields: m_file set means record to it, and without a file m_pause
// separates pausing from resuming.
class VxRecord final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (reader.accept(VxRecordWord::Pause)) {
            m_pause = true;
            return VxParseStatus::Normal;
        }
        // Nothing is stored for resume. parse succeeds without a file only for pause and resume,
        // so a null m_file with m_pause false can mean nothing else.
        if (reader.accept(VxRecordWord::Resume))
            return VxParseStatus::Normal;
        // Both words are optional and leave no trace, so "record sound file PATH" and "record
        // PATH" give the same statement.
        reader.accept(VxRecordWord::Sound);
        reader.acceptWord("file");
        return reader.requireExpression(m_file, VxParseErrors::RecordFile) ? VxParseStatus::Normal
                                                                           : VxParseStatus::Error;
    }

    void exec(VxExecutionContext& context) override
    {
        if (!m_file)
            return m_pause ? VxMultimediaExecPauseRecording(context) : VxMultimediaExecResumeRecording(context);
        VxOwnedString file;
        if (!context.evalExprAsString(*m_file, VxExecErrors::RecordFile, file))
            return;
        VxMultimediaExecRecord(context, file);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        if (m_file)
            return compileCall<&VxMultimediaExecRecord>(factory, {m_file});
        compileCall(factory,
                    m_pause ? VxExecMethod<&VxMultimediaExecPauseRecording>
                            : VxExecMethod<&VxMultimediaExecResumeRecording>,
                    {});
    }

private:
    VxExpressionPtr m_file;
    bool m_pause = false;
};

const VxCommandTable kCommands{
    command<VxPlay>(VxStatementId::Play),
    command<VxPrepare>(VxStatementId::Prepare),
    command<VxRecord>(VxStatementId::Record),
};

} // namespace
