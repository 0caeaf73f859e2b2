// What the operators, the prepositions and the words of the commands' own small tables stand for.
// statement_words.cpp lists the spellings of each.

#pragma once

#include "engine/core/object_type.h"
#include "engine/core/vocabulary/dialog_kinds.h"

#include <cstdint>
#include <optional>

enum class VxOperatorId : uint16_t {
    Group = 1, // The left parenthesis.
    Not = 2,
    BitNot = 3,
    Power = 4,
    There = 5,
    Times = 6,
    Over = 7,
    Div = 8,
    Mod = 9,
    Plus = 10,
    Minus = 11,
    Concat = 12,
    ConcatSpace = 13,
    LessThan = 14,
    LessThanOrEqual = 15,
    GreaterThanOrEqual = 16,
    GreaterThan = 17,
    Contains = 18,
    NotEqual = 19,
    Equal = 20,
    Is = 21,
    BitAnd = 22,
    BitXor = 23,
    BitOr = 24,
    And = 25,
    Or = 26,
    Wrap = 27,
    BeginsWith = 28,
    EndsWith = 29,
};

enum class VxPreposition : uint16_t {
    None = 0,
    After = 1,
    As = 2,
    At = 3,
    Before = 4,
    From = 5,
    In = 6,
    Into = 7,
    Of = 8,
    On = 9,
    Relative = 10,
    To = 11,
    By = 13,
    Aligned = 14,
    Newest = 21,
};

// "accept" and "open socket".
enum class VxSocketWord : uint16_t {
    Filler = 0, // Any of: connections, on, port
    Datagram = 1,
    Secure = 2,
};

// "request".
enum class VxAppleEventWord : uint16_t {
    AppleEvent = 1,
    Class = 2,
    Data = 3,
    Id = 4,
    ReturnId = 6,
    Sender = 7,
};

// "convert".
enum class VxDateFormatWord : uint16_t {
    Short = 1,
    Abbreviated = 2,
    Long = 3,
    Internet = 4,
    Seconds = 5,
    DateItems = 6,
    Time = 7,
    Date = 11,
    English = 1000,
    System = 2000,
};

// "encrypt" and "decrypt".
enum class VxEncryptionWord : uint16_t {
    Bit = 0,
    Iv = 1,
    Key = 2,
    Password = 3,
    Salt = 4,
    Using = 5,
    Certificate = 6,
    PrivateKey = 7,
    PublicKey = 8,
    Rsa = 9,
    Public = 10,
    Private = 11,
    Passphrase = 12,
};

// "exit" and "next".
enum class VxExitWord : uint16_t { Top = 1, Repeat = 2, Switch = 3, To = 4 };

// What "import" and "export" transfer.
enum class VxTransferWord : uint16_t {
    AudioClip = 1,
    Display = 2,
    Eps = 3,
    Gif = 4,
    Jpeg = 5,
    Paint = 6,
    Png = 7,
    Snapshot = 8,
    Stack = 9,
    VideoClip = 10,
    Xbm = 11,
    Xwd = 12,
    Aiff = 13,
    Wave = 14,
    Ulaw = 15,
    Raw = 17,
    Argb = 18,
    Abgr = 19,
    Rgba = 20,
    Bgra = 21,
    Bmp = 27,
};

// The modes of "find" and "mark".
enum class VxFindWord : uint16_t { Normal = 1, Whole = 2, Word = 3, Characters = 4, String = 5 };

// "flip".
enum class VxFlipWord : uint16_t { Horizontal = 1, Vertical = 2 };

// Destinations of "go".
enum class VxGoWord : uint16_t {
    Start = 1,
    Backward = 2,
    Forward = 3,
    Finish = 4,
    Home = 5,
    Help = 7,
    Recent = 9,
};

// The words that begin a top-level line of a script.
enum class VxScriptWord : uint16_t {
    Command = 1,
    Function = 2,
    GetProp = 3,
    SetProp = 4,
    Before = 5,
    After = 6,
    Private = 7,
    Constant = 17,
    Global = 45,
    Local = 60,
};

// "insert", "remove" and "relayer".
enum class VxInsertWord : uint16_t { Back = 0, Front = 1 };

// "lock" and "unlock".
enum class VxLockWord : uint16_t {
    Colormap = 1,
    Cursor = 2,
    ErrorDialogs = 3,
    Menus = 4,
    Messages = 5,
    Moves = 6,
    Recent = 7,
    Screen = 8,
    Clipboard = 10,
};

// "mark" and "unmark".
enum class VxMarkWord : uint16_t { All = 1, By = 2, Cards = 3, Finding = 4, Where = 5 };

// The modes of "open".
enum class VxOpenModeWord : uint16_t {
    Append = 0,
    Neither = 1,
    Read = 3,
    Write = 4,
    Update = 5,
    Text = 6,
    Binary = 7,
};

// "with messages" and "without waiting".
enum class VxWaitWord : uint16_t { Messages = 1, Waiting = 2 };

// What is opened, read, written and closed.
enum class VxFileWord : uint16_t {
    Folder = 1,
    Driver = 2,
    File = 3,
    Printing = 5,
    Process = 6,
    Socket = 7,
    StandardError = 8,
    StandardInput = 9,
    StandardOutput = 10,
};

// "play" and "prepare".
enum class VxPlayWord : uint16_t {
    AudioClip = 1,
    Back = 2,
    Forward = 3,
    Looping = 4,
    Options = 5,
    Pause = 6,
    Player = 7,
    Resume = 8,
    Step = 9,
    Stop = 10,
    Tempo = 11,
    VideoClip = 12,
    Video = 13,
};

// "record".
enum class VxRecordWord : uint16_t {
    Best = 0,
    Better = 1,
    Good = 2,
    Pause = 3,
    Quality = 4,
    Resume = 5,
    Sound = 6,
};

// The forms of "repeat", and the "with", "for", "until" and "while" of many commands.
enum class VxRepeatWord : uint16_t {
    Each = 1,
    For = 2,
    Forever = 3,
    Step = 4,
    Until = 5,
    While = 6,
    With = 7,
    Times = 8,
};

// "reset".
enum class VxResetWord : uint16_t {
    Cursors = 1,
    Paint = 2,
    Printing = 3,
    TemplateAudioClip = 4,
    TemplateButton = 5,
    TemplateCard = 6,
    TemplateEps = 7,
    TemplateField = 8,
    TemplateGraphic = 9,
    TemplateGroup = 10,
    TemplateImage = 11,
    TemplatePlayer = 12,
    TemplateScrollbar = 13,
    TemplateStack = 14,
    TemplateVideoClip = 15,
};

// What "show" and "hide" act on.
enum class VxShowWord : uint16_t {
    All = 1,
    Background = 3,
    Break = 4,
    Card = 5,
    Groups = 6,
    Marked = 7,
    Menubar = 8,
    Message = 9,
    Pattern = 10,
    Picture = 11,
    Taskbar = 12,
    Titlebar = 13,
    Window = 14,
};

// "sort".
enum class VxSortWord : uint16_t {
    Of = 1,
    By = 2,
    Lines = 3,
    Items = 4,
    Marked = 5,
    Cards = 6,
    Text = 7,
    Binary = 8,
    Numeric = 9,
    International = 10,
    DateTime = 11,
    Ascending = 12,
    Descending = 13,
};

// Certificate clauses of sockets.
enum class VxSecureWord : uint16_t { Certificate = 1, Verification = 2 };

// "start" and "stop".
enum class VxStartWord : uint16_t {
    Drag = 1,
    Editing = 2,
    Moving = 3,
    Player = 4,
    Playing = 5,
    Recording = 6,
    Session = 7,
    Library = 8,
};

// Words of the "with" and "without" clauses of many commands.
enum class VxOptionWord : uint16_t {
    Filler = 0, // Any of: callback, empty, keyword, message, new
    Nothing = 1,
    Browser = 2,
    Standard = 3,
    Optimized = 4,
    Options = 5,
    Anchor = 6,
    Link = 7,
    Elevated = 9,
    Bookmark = 10,
    Level = 11,
    Effects = 12,
    Unicode = 13,
    Url = 14,
    Initially = 15,
    Open = 16,
    Closed = 17,
    Caller = 18,
    String = 19,
    Pattern = 20,
    Regex = 21,
    Wildcard = 22,
    Matching = 23,
    Recursively = 24,
    Font = 25,
    Globally = 26,
    File = 27,
    True = 28,
    False = 29,
    Success = 30,
    Failure = 31,
    Only = 32,
    Host = 33,
    Extension = 34,
    Resource = 35,
    Path = 36,
    Data = 37,
    Strictly = 38,
    Real = 39,
    Replacing = 40,
    Preserving = 41,
    Styles = 42,
};

// What "there is", "create", "delete" and "rename" find outside the stacks.
enum class VxThereWord : uint16_t { Folder = 1, File = 2, Process = 3, Url = 4 };

// The units of "read", "write" and "repeat for each".
enum class VxUnitWord : uint16_t {
#define VX_CHUNK_UNIT(name, id, unit, ...) name = unit,
#define VX_UNIT(name, unit, ...) name = unit,
#include "engine/core/vocabulary/chunk_types.def"
#define VX_TEXT_CHUNK(name, kind, word, unit, ...) name = unit,
#include "foundation/text_chunk_types.def"
};

// The chunk type of a unit of text; none for the units that only files, arrays and binary numbers have.
constexpr std::optional<VxChunkType> VxUnitChunkType(VxUnitWord unit)
{
    switch (unit) {
#define VX_TEXT_CHUNK(name, ...)                                                                                       \
    case VxUnitWord::name:                                                                                             \
        return VxChunkType::name;
#include "foundation/text_chunk_types.def"
#define VX_CHUNK_UNIT(name, ...) case VxUnitWord::name:
#define VX_UNIT(name, ...) case VxUnitWord::name:
#include "engine/core/vocabulary/chunk_types.def"
        break;
    }
    return std::nullopt;
}

// The words of "is a" and "is among".
enum class VxTypeWord : uint16_t {
    Article = 0,
    Among = 1,
    Color = 2,
    Date = 3,
    Integer = 4,
    Boolean = 5,
    Number = 6,
    Point = 7,
    Rectangle = 8,
    Array = 9,
    Ascii = 10,
};

// "visual effect".
enum class VxVisualWord : uint16_t {
    Effect = 1,
    Close = 3,
    Open = 4,
    In = 5,
    Out = 6,
    Down = 7,
    Left = 8,
    Right = 9,
    Up = 10,
    Bottom = 11,
    Center = 12,
    Top = 13,
    Barn = 14,
    Door = 15,
    Checkerboard = 16,
    Dissolve = 17,
    Iris = 18,
    Plain = 19,
    Push = 20,
    Reveal = 21,
    Scroll = 22,
    Shrink = 23,
    Stretch = 24,
    Venetian = 25,
    Blinds = 26,
    Wipe = 27,
    Zoom = 28,
    Very = 29,
    Slow = 31,
    Normal = 32,
    Fast = 33,
    To = 35,
    From = 36,
    Black = 37,
    Card = 38,
    Gray = 39,
    Inverse = 40,
    White = 41,
    With = 42,
    Sound = 43,
    Option = 45,
    Curl = 47,
    Flip = 48,
};

// "put header", "put cookie" and their kin.
enum class VxServerWord : uint16_t {
    New = 3,
    Unicode = 4,
    Secure = 5,
    HttpOnly = 6,
    Header = 15,
    Content = 17,
    Markup = 18,
    Binary = 19,
    Cookie = 20,
};
