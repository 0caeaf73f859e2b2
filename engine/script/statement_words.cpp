// The words that have a meaning only within one statement, a table for each: one row for each spelling, each table
// in the order of its lower-case bytes.

#include "engine/script/keyword_order.h"

namespace {

// clang-format off
constexpr VxKeywordEntry kSocketWords[] = {
    {"connections", VxSocketWord::Filler},
    {"datagram", VxSocketWord::Datagram},
    {"datagrams", VxSocketWord::Datagram},
    {"on", VxSocketWord::Filler},
    {"port", VxSocketWord::Filler},
    {"secure", VxSocketWord::Secure},
};

// "ae" is the short form of "appleevent" and gives the same value. "id" and "returnid" stay apart,
// since they name different things, and "returnid" is matched as one word.
constexpr VxKeywordEntry kAppleEventWords[] = {
    {"ae", VxAppleEventWord::AppleEvent},
    {"appleevent", VxAppleEventWord::AppleEvent},
    {"class", VxAppleEventWord::Class},
    {"data", VxAppleEventWord::Data},
    {"id", VxAppleEventWord::Id},
    {"returnid", VxAppleEventWord::ReturnId},
    {"sender", VxAppleEventWord::Sender},
};

// Several spellings fold together: "application", "process" and "program" give Program,
// "directory" and "folder" give Folder, and "info" and "information" give Information. "file" and
// "files" do not fold, so here the plural carries a meaning of its own. Words such as "titled",
// "types" and "hint" share the enumeration with the kinds proper, so code that switches on the
// value can meet them too.
constexpr VxKeywordEntry kDialogWords[] = {
    {"application", VxDialogKind::Program},
    {"clear", VxDialogKind::Clear},
    {"color", VxDialogKind::Color},
    {"directory", VxDialogKind::Folder},
    {"effect", VxDialogKind::Effect},
    {"error", VxDialogKind::Error},
    {"file", VxDialogKind::File},
    {"files", VxDialogKind::Files},
    {"folder", VxDialogKind::Folder},
    {"hint", VxDialogKind::Hint},
    {"info", VxDialogKind::Information},
    {"information", VxDialogKind::Information},
    {"page", VxDialogKind::Page},
    {"password", VxDialogKind::Password},
    {"plain", VxDialogKind::Plain},
    {"printer", VxDialogKind::Printer},
    {"process", VxDialogKind::Program},
    {"program", VxDialogKind::Program},
    {"question", VxDialogKind::Question},
    {"record", VxDialogKind::Record},
    {"setup", VxDialogKind::Setup},
    {"sheet", VxDialogKind::Sheet},
    {"titled", VxDialogKind::Titled},
    {"types", VxDialogKind::Types},
    {"warning", VxDialogKind::Warning},
};

// The first three rows show the order that is required: a spelling that is the beginning of
// another comes before it, so "abbr" precedes "abbrev", which precedes "abbreviated". All three
// give one value, as do "detailed" and "long", and "seconds" and "secs". "date" and "dateitems"
// are unrelated values in spite of the common beginning.
constexpr VxKeywordEntry kDateFormatWords[] = {
    {"abbr", VxDateFormatWord::Abbreviated},
    {"abbrev", VxDateFormatWord::Abbreviated},
    {"abbreviated", VxDateFormatWord::Abbreviated},
    {"date", VxDateFormatWord::Date},
    {"dateitems", VxDateFormatWord::DateItems},
    {"detailed", VxDateFormatWord::Long},
    {"english", VxDateFormatWord::English},
    {"internet", VxDateFormatWord::Internet},
    {"long", VxDateFormatWord::Long},
    {"seconds", VxDateFormatWord::Seconds},
    {"secs", VxDateFormatWord::Seconds},
    {"short", VxDateFormatWord::Short},
    {"system", VxDateFormatWord::System},
    {"time", VxDateFormatWord::Time},
};

// The joined and the separate spellings give different results: "privatekey" is the single value
// PrivateKey, while "private key" is Private followed by Key, and the same holds for "public". A
// reader of this table has to deal with both forms. "passphrase" and "password" are also distinct
// values, not synonyms. Certificate is reached only through "cert"; the full word belongs to the
// table of secure words.
constexpr VxKeywordEntry kEncryptionWords[] = {
    {"bit", VxEncryptionWord::Bit},
    {"cert", VxEncryptionWord::Certificate},
    {"iv", VxEncryptionWord::Iv},
    {"key", VxEncryptionWord::Key},
    {"passphrase", VxEncryptionWord::Passphrase},
    {"password", VxEncryptionWord::Password},
    {"private", VxEncryptionWord::Private},
    {"privatekey", VxEncryptionWord::PrivateKey},
    {"public", VxEncryptionWord::Public},
    {"publickey", VxEncryptionWord::PublicKey},
    {"rsa", VxEncryptionWord::Rsa},
    {"salt", VxEncryptionWord::Salt},
    {"using", VxEncryptionWord::Using},
};

// Four of the seven rows give Top, so a statement cannot tell from the value which of them was
// written. "to" has to stand before the two longer words that begin with it.
constexpr VxKeywordEntry kExitWords[] = {
    {"hypercard", VxExitWord::Top},
    {"repeat", VxExitWord::Repeat},
    {"supercard", VxExitWord::Top},
    {"switch", VxExitWord::Switch},
    {"to", VxExitWord::To},
    {"tolvaren", VxExitWord::Top},
    {"top", VxExitWord::Top},
};

// Six spellings give Paint: "mask", "paint", "pbm", "pgm", "pnm" and "ppm". The differences
// between those formats are gone after the lookup. In the same way "flc", "fli", "vc" and
// "videoclip" all give VideoClip, and "ac" and "audioclip" give AudioClip. The four spellings
// "abgr", "argb", "bgra" and "rgba" must never be folded together, because each stands for another
// order of the colour channels in memory.
constexpr VxKeywordEntry kTransferWords[] = {
    {"abgr", VxTransferWord::Abgr},
    {"ac", VxTransferWord::AudioClip},
    {"aiff", VxTransferWord::Aiff},
    {"argb", VxTransferWord::Argb},
    {"audioclip", VxTransferWord::AudioClip},
    {"bgra", VxTransferWord::Bgra},
    {"bmp", VxTransferWord::Bmp},
    {"display", VxTransferWord::Display},
    {"eps", VxTransferWord::Eps},
    {"flc", VxTransferWord::VideoClip},
    {"fli", VxTransferWord::VideoClip},
    {"gif", VxTransferWord::Gif},
    {"jpeg", VxTransferWord::Jpeg},
    {"mask", VxTransferWord::Paint},
    {"paint", VxTransferWord::Paint},
    {"pbm", VxTransferWord::Paint},
    {"pgm", VxTransferWord::Paint},
    {"png", VxTransferWord::Png},
    {"pnm", VxTransferWord::Paint},
    {"ppm", VxTransferWord::Paint},
    {"raw", VxTransferWord::Raw},
    {"rgba", VxTransferWord::Rgba},
    {"snapshot", VxTransferWord::Snapshot},
    {"stack", VxTransferWord::Stack},
    {"ulaw", VxTransferWord::Ulaw},
    {"vc", VxTransferWord::VideoClip},
    {"videoclip", VxTransferWord::VideoClip},
    {"wave", VxTransferWord::Wave},
    {"xbm", VxTransferWord::Xbm},
    {"xwd", VxTransferWord::Xwd},
};

// "word" and "words" are both accepted, but of the character forms only the plurals "characters"
// and "chars" have rows. "whole" sorts before "word" because the second letters decide, "h" before
// "o".
constexpr VxKeywordEntry kFindWords[] = {
    {"characters", VxFindWord::Characters},
    {"chars", VxFindWord::Characters},
    {"normal", VxFindWord::Normal},
    {"string", VxFindWord::String},
    {"whole", VxFindWord::Whole},
    {"word", VxFindWord::Word},
    {"words", VxFindWord::Word},
};

// Only the axis survives the lookup. "left" and "right" both give Horizontal and "up" and "down"
// both give Vertical, which loses nothing, since mirroring to the left or to the right yields the
// same picture.
constexpr VxKeywordEntry kFlipWords[] = {
    {"down", VxFlipWord::Vertical},
    {"horizontal", VxFlipWord::Horizontal},
    {"left", VxFlipWord::Horizontal},
    {"right", VxFlipWord::Horizontal},
    {"up", VxFlipWord::Vertical},
    {"vertical", VxFlipWord::Vertical},
};

// "back" and "backward" are one value, as are "forth" and "forward". "back" also has rows in the
// insert and play tables, each with a value of that table's own enumeration, so a word means
// something only together with the table it was looked up in.
constexpr VxKeywordEntry kGoWords[] = {
    {"back", VxGoWord::Backward},
    {"backward", VxGoWord::Backward},
    {"finish", VxGoWord::Finish},
    {"forth", VxGoWord::Forward},
    {"forward", VxGoWord::Forward},
    {"help", VxGoWord::Help},
    {"home", VxGoWord::Home},
    {"recent", VxGoWord::Recent},
    {"start", VxGoWord::Start},
};

// "on" gives the same value as "command", and "var" and "variable" the same as "local", so later
// code handles one form of each. "on" is a mere filler in the table of socket words, which is why
// the tables cannot be merged into one.
constexpr VxKeywordEntry kScriptWords[] = {
    {"after", VxScriptWord::After},
    {"before", VxScriptWord::Before},
    {"command", VxScriptWord::Command},
    {"constant", VxScriptWord::Constant},
    {"function", VxScriptWord::Function},
    {"getprop", VxScriptWord::GetProp},
    {"global", VxScriptWord::Global},
    {"local", VxScriptWord::Local},
    {"on", VxScriptWord::Command},
    {"private", VxScriptWord::Private},
    {"setprop", VxScriptWord::SetProp},
    {"var", VxScriptWord::Local},
    {"variable", VxScriptWord::Local},
};

// The two ends have no synonyms here. "before" and "after" belong to the table of script words
// instead.
constexpr VxKeywordEntry kInsertWords[] = {
    {"back", VxInsertWord::Back},
    {"front", VxInsertWord::Front},
};

// "dialog", "dialogs" and "error" all give ErrorDialogs. In "error dialogs" both words therefore
// yield the same value, and the first already settles what is meant. The singular is accepted for
// this one target; "menu" or "message", for example, has no row.
constexpr VxKeywordEntry kLockWords[] = {
    {"clipboard", VxLockWord::Clipboard},
    {"colormap", VxLockWord::Colormap},
    {"cursor", VxLockWord::Cursor},
    {"dialog", VxLockWord::ErrorDialogs},
    {"dialogs", VxLockWord::ErrorDialogs},
    {"error", VxLockWord::ErrorDialogs},
    {"menus", VxLockWord::Menus},
    {"messages", VxLockWord::Messages},
    {"moves", VxLockWord::Moves},
    {"recent", VxLockWord::Recent},
    {"screen", VxLockWord::Screen},
};

// "cds" is the short form of "cards". The singular forms "card" and "cd" have no rows here, unlike
// in the table of show words.
constexpr VxKeywordEntry kMarkWords[] = {
    {"all", VxMarkWord::All},
    {"by", VxMarkWord::By},
    {"cards", VxMarkWord::Cards},
    {"cds", VxMarkWord::Cards},
    {"finding", VxMarkWord::Finding},
    {"where", VxMarkWord::Where},
};

// Each of the four kinds of access has two forms with one value: "append" and "appending", "read"
// and "reading", "update" and "updating", "write" and "writing". "binary" and "text" have a single
// form. "neither" has a value of its own, so it can be told from a word that was not found.
constexpr VxKeywordEntry kOpenModeWords[] = {
    {"append", VxOpenModeWord::Append},
    {"appending", VxOpenModeWord::Append},
    {"binary", VxOpenModeWord::Binary},
    {"neither", VxOpenModeWord::Neither},
    {"read", VxOpenModeWord::Read},
    {"reading", VxOpenModeWord::Read},
    {"text", VxOpenModeWord::Text},
    {"update", VxOpenModeWord::Update},
    {"updating", VxOpenModeWord::Update},
    {"write", VxOpenModeWord::Write},
    {"writing", VxOpenModeWord::Write},
};

// "messages" has a row in the lock table as well, with an unrelated value. The two rows are not
// interchangeable.
constexpr VxKeywordEntry kWaitWords[] = {
    {"messages", VxWaitWord::Messages},
    {"waiting", VxWaitWord::Waiting},
};

// The standard streams have a long and a short spelling with one value, such as "standarderror"
// and "stderr". The long ones are single words without a space. "directory" is another spelling of
// "folder", as it is in the dialog and "there" tables, so a new synonym for a folder has to be
// considered in all three.
constexpr VxKeywordEntry kFileWords[] = {
    {"directory", VxFileWord::Folder},
    {"driver", VxFileWord::Driver},
    {"file", VxFileWord::File},
    {"folder", VxFileWord::Folder},
    {"printing", VxFileWord::Printing},
    {"process", VxFileWord::Process},
    {"socket", VxFileWord::Socket},
    {"standarderror", VxFileWord::StandardError},
    {"standardinput", VxFileWord::StandardInput},
    {"standardoutput", VxFileWord::StandardOutput},
    {"stderr", VxFileWord::StandardError},
    {"stdin", VxFileWord::StandardInput},
    {"stdout", VxFileWord::StandardOutput},
};

// The short forms "ac" and "vc" match "audioclip" and "videoclip". "video" is not a third spelling
// of the latter but a value of its own, and it sorts between "vc" and "videoclip".
constexpr VxKeywordEntry kPlayWords[] = {
    {"ac", VxPlayWord::AudioClip},
    {"audioclip", VxPlayWord::AudioClip},
    {"back", VxPlayWord::Back},
    {"forward", VxPlayWord::Forward},
    {"looping", VxPlayWord::Looping},
    {"options", VxPlayWord::Options},
    {"pause", VxPlayWord::Pause},
    {"player", VxPlayWord::Player},
    {"resume", VxPlayWord::Resume},
    {"step", VxPlayWord::Step},
    {"stop", VxPlayWord::Stop},
    {"tempo", VxPlayWord::Tempo},
    {"vc", VxPlayWord::VideoClip},
    {"video", VxPlayWord::Video},
    {"videoclip", VxPlayWord::VideoClip},
};

// The order is that of the bytes, not of rising or falling quality: "best" stands before "better"
// because "s" comes before "t". Code must not read a ranking out of a row's place.
constexpr VxKeywordEntry kRecordWords[] = {
    {"best", VxRecordWord::Best},
    {"better", VxRecordWord::Better},
    {"good", VxRecordWord::Good},
    {"pause", VxRecordWord::Pause},
    {"quality", VxRecordWord::Quality},
    {"resume", VxRecordWord::Resume},
    {"sound", VxRecordWord::Sound},
};

// A form of several words takes several lookups, as no row here holds a space: "for each" gives
// For and then Each. "for" and "forever" are separate values, with the shorter spelling first.
constexpr VxKeywordEntry kRepeatWords[] = {
    {"each", VxRepeatWord::Each},
    {"for", VxRepeatWord::For},
    {"forever", VxRepeatWord::Forever},
    {"step", VxRepeatWord::Step},
    {"times", VxRepeatWord::Times},
    {"until", VxRepeatWord::Until},
    {"while", VxRepeatWord::While},
    {"with", VxRepeatWord::With},
};

// Twelve of the fifteen rows name a template object, and no two rows share a value. The object's
// name is part of the word, written out in full, so the short forms that other tables accept, such
// as "cd" or "ac", do not work inside these words. A further template object needs a row of its
// own here.
constexpr VxKeywordEntry kResetWords[] = {
    {"cursors", VxResetWord::Cursors},
    {"paint", VxResetWord::Paint},
    {"printing", VxResetWord::Printing},
    {"templateaudioclip", VxResetWord::TemplateAudioClip},
    {"templatebutton", VxResetWord::TemplateButton},
    {"templatecard", VxResetWord::TemplateCard},
    {"templateeps", VxResetWord::TemplateEps},
    {"templatefield", VxResetWord::TemplateField},
    {"templategraphic", VxResetWord::TemplateGraphic},
    {"templategroup", VxResetWord::TemplateGroup},
    {"templateimage", VxResetWord::TemplateImage},
    {"templateplayer", VxResetWord::TemplatePlayer},
    {"templatescrollbar", VxResetWord::TemplateScrollbar},
    {"templatestack", VxResetWord::TemplateStack},
    {"templatevideoclip", VxResetWord::TemplateVideoClip},
};

// Much is folded here. "card", "cards", "cd" and "cds" all give Card, so the value does not say
// whether one card or many were meant. "background", "bg" and "bkgnd" give Background, "box",
// "message" and "msg" give Message, and "pattern" and "tool" give Pattern. "page" and "break" are
// both Break, so "page break" yields the same value twice. "groups" is accepted only in the
// plural.
constexpr VxKeywordEntry kShowWords[] = {
    {"all", VxShowWord::All},
    {"background", VxShowWord::Background},
    {"bg", VxShowWord::Background},
    {"bkgnd", VxShowWord::Background},
    {"box", VxShowWord::Message},
    {"break", VxShowWord::Break},
    {"card", VxShowWord::Card},
    {"cards", VxShowWord::Card},
    {"cd", VxShowWord::Card},
    {"cds", VxShowWord::Card},
    {"groups", VxShowWord::Groups},
    {"marked", VxShowWord::Marked},
    {"menubar", VxShowWord::Menubar},
    {"message", VxShowWord::Message},
    {"msg", VxShowWord::Message},
    {"page", VxShowWord::Break},
    {"pattern", VxShowWord::Pattern},
    {"picture", VxShowWord::Picture},
    {"taskbar", VxShowWord::Taskbar},
    {"titlebar", VxShowWord::Titlebar},
    {"tool", VxShowWord::Pattern},
    {"window", VxShowWord::Window},
};

// "in" and "of" are one value, so "lines of x" and "lines in x" are read alike. The directions
// "ascending" and "descending" have no short forms. "binary" and "text" also occur among the open
// modes, with values of a different enumeration.
constexpr VxKeywordEntry kSortWords[] = {
    {"ascending", VxSortWord::Ascending},
    {"binary", VxSortWord::Binary},
    {"by", VxSortWord::By},
    {"cards", VxSortWord::Cards},
    {"cds", VxSortWord::Cards},
    {"datetime", VxSortWord::DateTime},
    {"descending", VxSortWord::Descending},
    {"in", VxSortWord::Of},
    {"international", VxSortWord::International},
    {"items", VxSortWord::Items},
    {"lines", VxSortWord::Lines},
    {"marked", VxSortWord::Marked},
    {"numeric", VxSortWord::Numeric},
    {"of", VxSortWord::Of},
    {"text", VxSortWord::Text},
};

// Here the certificate is spelled in full; "cert" is known only to the table of encryption words.
constexpr VxKeywordEntry kSecureWords[] = {
    {"certificate", VxSecureWord::Certificate},
    {"verification", VxSecureWord::Verification},
};

// "me" gives the same value as "player", and "using" the same as "library". The value alone does
// not tell which was written, so a statement that treats "me" differently has to learn that from
// the token. "player" and "playing" are different values, although they differ only in their
// endings.
constexpr VxKeywordEntry kStartWords[] = {
    {"drag", VxStartWord::Drag},
    {"editing", VxStartWord::Editing},
    {"library", VxStartWord::Library},
    {"me", VxStartWord::Player},
    {"moving", VxStartWord::Moving},
    {"player", VxStartWord::Player},
    {"playing", VxStartWord::Playing},
    {"recording", VxStartWord::Recording},
    {"session", VxStartWord::Session},
    {"using", VxStartWord::Library},
};

// Five rows give Filler: "callback", "empty", "keyword", "message" and "new". They are known words
// without a meaning of their own to tell them apart. A word that needs to be distinguished must
// get its own value instead. "without" is the exception in this table, as its value comes from
// VxSyntaxWord and not from VxOptionWord. "true" and "false" are here as words of options, so they
// are found by this table without being evaluated as expressions.
constexpr VxKeywordEntry kOptionWords[] = {
    {"anchor", VxOptionWord::Anchor},
    {"bookmark", VxOptionWord::Bookmark},
    {"browser", VxOptionWord::Browser},
    {"callback", VxOptionWord::Filler},
    {"caller", VxOptionWord::Caller},
    {"closed", VxOptionWord::Closed},
    {"data", VxOptionWord::Data},
    {"effects", VxOptionWord::Effects},
    {"elevated", VxOptionWord::Elevated},
    {"empty", VxOptionWord::Filler},
    {"extension", VxOptionWord::Extension},
    {"failure", VxOptionWord::Failure},
    {"false", VxOptionWord::False},
    {"file", VxOptionWord::File},
    {"font", VxOptionWord::Font},
    {"globally", VxOptionWord::Globally},
    {"host", VxOptionWord::Host},
    {"initially", VxOptionWord::Initially},
    {"keyword", VxOptionWord::Filler},
    {"level", VxOptionWord::Level},
    {"link", VxOptionWord::Link},
    {"matching", VxOptionWord::Matching},
    {"message", VxOptionWord::Filler},
    {"new", VxOptionWord::Filler},
    {"nothing", VxOptionWord::Nothing},
    {"only", VxOptionWord::Only},
    {"open", VxOptionWord::Open},
    {"optimized", VxOptionWord::Optimized},
    {"options", VxOptionWord::Options},
    {"path", VxOptionWord::Path},
    {"pattern", VxOptionWord::Pattern},
    {"preserving", VxOptionWord::Preserving},
    {"real", VxOptionWord::Real},
    {"recursively", VxOptionWord::Recursively},
    {"regex", VxOptionWord::Regex},
    {"replacing", VxOptionWord::Replacing},
    {"resource", VxOptionWord::Resource},
    {"standard", VxOptionWord::Standard},
    {"strictly", VxOptionWord::Strictly},
    {"string", VxOptionWord::String},
    {"styles", VxOptionWord::Styles},
    {"success", VxOptionWord::Success},
    {"true", VxOptionWord::True},
    {"unicode", VxOptionWord::Unicode},
    {"url", VxOptionWord::Url},
    {"wildcard", VxOptionWord::Wildcard},
    {"without", VxSyntaxWord::Without},
};

// Every spelling here also stands in another table, but with another enumeration, so a value from
// one must not be compared with a value from the other. "directory" and "folder" are again the
// same.
constexpr VxKeywordEntry kThereWords[] = {
    {"directory", VxThereWord::Folder},
    {"file", VxThereWord::File},
    {"folder", VxThereWord::Folder},
    {"process", VxThereWord::Process},
    {"url", VxThereWord::Url},
};

// Tool names of two words are covered word by word. "spray can" gives Spray and then Undefined,
// since "can" is known but names no tool by itself, and "regular polygon" gives RegularPolygon and
// then Polygon, so it is the first word that tells the tool. "eye" gives Dropper in the same way.
// "rect", "reg", "round" and "poly" are short forms. "tool" has a value of VxSyntaxWord because it
// is the word that accompanies a name and is no tool itself.
constexpr VxKeywordEntry kToolWords[] = {
    {"browse", VxTool::Browse},
    {"brush", VxTool::Brush},
    {"bucket", VxTool::Bucket},
    {"button", VxTool::Button},
    {"can", VxTool::Undefined},
    {"curve", VxTool::Curve},
    {"dropper", VxTool::Dropper},
    {"eraser", VxTool::Eraser},
    {"eye", VxTool::Dropper},
    {"field", VxTool::Field},
    {"graphic", VxTool::Graphic},
    {"help", VxTool::Help},
    {"image", VxTool::Image},
    {"lasso", VxTool::Lasso},
    {"line", VxTool::Line},
    {"oval", VxTool::Oval},
    {"pencil", VxTool::Pencil},
    {"player", VxTool::Player},
    {"pointer", VxTool::Pointer},
    {"poly", VxTool::Polygon},
    {"polygon", VxTool::Polygon},
    {"rect", VxTool::Rectangle},
    {"rectangle", VxTool::Rectangle},
    {"reg", VxTool::RegularPolygon},
    {"regular", VxTool::RegularPolygon},
    {"round", VxTool::RoundedRectangle},
    {"rounded", VxTool::RoundedRectangle},
    {"scrollbar", VxTool::Scrollbar},
    {"select", VxTool::Select},
    {"spray", VxTool::Spray},
    {"text", VxTool::Text},
    {"tool", VxSyntaxWord::Tool},
};

// clang-format on

constexpr VxSpelledKeyword kUnits[] = {
#define VX_CHUNK_UNIT(name, id, unit, words, plurals, unitWords) {VxUnitWord::name, VX_SPELLINGS unitWords},
#define VX_UNIT(name, unit, unitWords) {VxUnitWord::name, VX_SPELLINGS unitWords},
#include "engine/core/vocabulary/chunk_types.def"
#define VX_TEXT_CHUNK(name, kind, word, unit, words, plurals, unitWords) {VxUnitWord::name, VX_SPELLINGS unitWords},
#include "foundation/text_chunk_types.def"
};

// The rows above come out of two definition lists in the order of those lists, one row for each
// unit with all its spellings. This step turns them into sorted entries at compile time, so a unit
// added to a list needs no place chosen by hand. The array is a template argument, which is why it
// must be a constant with static storage.
constexpr auto kUnitWords = VxSortedKeywords<kUnits>();

// clang-format off
constexpr VxKeywordEntry kTypeWords[] = {
    {"a", VxTypeWord::Article},
    {"among", VxTypeWord::Among},
    {"an", VxTypeWord::Article},
    {"array", VxTypeWord::Array},
    {"ascii", VxTypeWord::Ascii},
    {"boolean", VxTypeWord::Boolean},
    {"color", VxTypeWord::Color},
    {"date", VxTypeWord::Date},
    {"integer", VxTypeWord::Integer},
    {"logical", VxTypeWord::Boolean},
    {"number", VxTypeWord::Number},
    {"point", VxTypeWord::Point},
    {"rect", VxTypeWord::Rectangle},
    {"rectangle", VxTypeWord::Rectangle},
};

// An effect is described by a run of these words, each looked up by itself: "barn door open very
// fast" gives Barn, Door, Open, Very and Fast. "very" is a value of its own and not part of a
// speed, so the reader has to remember it until the speed follows. Only "gray" and "grey", and
// "slow" and "slowly", share a value. "in" means In here, while the sort table gives it the value
// Of.
constexpr VxKeywordEntry kVisualWords[] = {
    {"barn", VxVisualWord::Barn},
    {"black", VxVisualWord::Black},
    {"blinds", VxVisualWord::Blinds},
    {"bottom", VxVisualWord::Bottom},
    {"card", VxVisualWord::Card},
    {"center", VxVisualWord::Center},
    {"checkerboard", VxVisualWord::Checkerboard},
    {"close", VxVisualWord::Close},
    {"curl", VxVisualWord::Curl},
    {"dissolve", VxVisualWord::Dissolve},
    {"door", VxVisualWord::Door},
    {"down", VxVisualWord::Down},
    {"effect", VxVisualWord::Effect},
    {"fast", VxVisualWord::Fast},
    {"flip", VxVisualWord::Flip},
    {"from", VxVisualWord::From},
    {"gray", VxVisualWord::Gray},
    {"grey", VxVisualWord::Gray},
    {"in", VxVisualWord::In},
    {"inverse", VxVisualWord::Inverse},
    {"iris", VxVisualWord::Iris},
    {"left", VxVisualWord::Left},
    {"normal", VxVisualWord::Normal},
    {"open", VxVisualWord::Open},
    {"option", VxVisualWord::Option},
    {"out", VxVisualWord::Out},
    {"plain", VxVisualWord::Plain},
    {"push", VxVisualWord::Push},
    {"reveal", VxVisualWord::Reveal},
    {"right", VxVisualWord::Right},
    {"scroll", VxVisualWord::Scroll},
    {"shrink", VxVisualWord::Shrink},
    {"slow", VxVisualWord::Slow},
    {"slowly", VxVisualWord::Slow},
    {"sound", VxVisualWord::Sound},
    {"stretch", VxVisualWord::Stretch},
    {"to", VxVisualWord::To},
    {"top", VxVisualWord::Top},
    {"up", VxVisualWord::Up},
    {"venetian", VxVisualWord::Venetian},
    {"very", VxVisualWord::Very},
    {"white", VxVisualWord::White},
    {"wipe", VxVisualWord::Wipe},
    {"with", VxVisualWord::With},
    {"zoom", VxVisualWord::Zoom},
};

// No two spellings share a value. "new" is significant here although the option table treats it as
// filler, and "secure" is unrelated to the row of the same spelling among the socket words.
// "httponly" is matched as one word.
constexpr VxKeywordEntry kServerWords[] = {
    {"binary", VxServerWord::Binary},
    {"content", VxServerWord::Content},
    {"cookie", VxServerWord::Cookie},
    {"header", VxServerWord::Header},
    {"httponly", VxServerWord::HttpOnly},
    {"markup", VxServerWord::Markup},
    {"new", VxServerWord::New},
    {"secure", VxServerWord::Secure},
    {"unicode", VxServerWord::Unicode},
};

// clang-format on

static_assert(VxKeywordsSorted(kSocketWords));
// A row put in the wrong place stops the build at the line of its table. Swapping "gray" and
// "grey" would do so, as "a" comes before "e". A new table needs its own line here, since nothing
// checks it otherwise.
static_assert(VxKeywordsSorted(kAppleEventWords));
static_assert(VxKeywordsSorted(kDialogWords));
static_assert(VxKeywordsSorted(kDateFormatWords));
static_assert(VxKeywordsSorted(kEncryptionWords));
static_assert(VxKeywordsSorted(kExitWords));
static_assert(VxKeywordsSorted(kTransferWords));
static_assert(VxKeywordsSorted(kFindWords));
static_assert(VxKeywordsSorted(kFlipWords));
static_assert(VxKeywordsSorted(kGoWords));
static_assert(VxKeywordsSorted(kScriptWords));
static_assert(VxKeywordsSorted(kInsertWords));
static_assert(VxKeywordsSorted(kLockWords));
static_assert(VxKeywordsSorted(kMarkWords));
static_assert(VxKeywordsSorted(kOpenModeWords));
static_assert(VxKeywordsSorted(kWaitWords));
static_assert(VxKeywordsSorted(kFileWords));
static_assert(VxKeywordsSorted(kPlayWords));
static_assert(VxKeywordsSorted(kRecordWords));
static_assert(VxKeywordsSorted(kRepeatWords));
static_assert(VxKeywordsSorted(kResetWords));
static_assert(VxKeywordsSorted(kShowWords));
static_assert(VxKeywordsSorted(kSortWords));
static_assert(VxKeywordsSorted(kSecureWords));
static_assert(VxKeywordsSorted(kStartWords));
static_assert(VxKeywordsSorted(kOptionWords));
static_assert(VxKeywordsSorted(kThereWords));
static_assert(VxKeywordsSorted(kToolWords));
// The generated table is held to the same rule as those written by hand, which checks the result
// of the sorting.
static_assert(VxKeywordsSorted(kUnitWords));
static_assert(VxKeywordsSorted(kTypeWords));
static_assert(VxKeywordsSorted(kVisualWords));
static_assert(VxKeywordsSorted(kServerWords));

} // namespace

// The arrays are local to this file, and these views are how other files reach them. The arrays
// live as long as the program, so a view never dangles. With constinit the views are ready before
// any dynamic initialisation runs, and other static objects may use them whatever the order of
// initialisation.
constinit const std::span<const VxKeywordEntry> VxSocketWords = kSocketWords;
constinit const std::span<const VxKeywordEntry> VxAppleEventWords = kAppleEventWords;
// The one view whose name does not follow that of its array.
constinit const std::span<const VxKeywordEntry> VxDialogKinds = kDialogWords;
constinit const std::span<const VxKeywordEntry> VxDateFormatWords = kDateFormatWords;
constinit const std::span<const VxKeywordEntry> VxEncryptionWords = kEncryptionWords;
constinit const std::span<const VxKeywordEntry> VxExitWords = kExitWords;
constinit const std::span<const VxKeywordEntry> VxTransferWords = kTransferWords;
constinit const std::span<const VxKeywordEntry> VxFindWords = kFindWords;
constinit const std::span<const VxKeywordEntry> VxFlipWords = kFlipWords;
constinit const std::span<const VxKeywordEntry> VxGoWords = kGoWords;
constinit const std::span<const VxKeywordEntry> VxScriptWords = kScriptWords;
constinit const std::span<const VxKeywordEntry> VxInsertWords = kInsertWords;
constinit const std::span<const VxKeywordEntry> VxLockWords = kLockWords;
constinit const std::span<const VxKeywordEntry> VxMarkWords = kMarkWords;
constinit const std::span<const VxKeywordEntry> VxOpenModeWords = kOpenModeWords;
constinit const std::span<const VxKeywordEntry> VxWaitWords = kWaitWords;
constinit const std::span<const VxKeywordEntry> VxFileWords = kFileWords;
constinit const std::span<const VxKeywordEntry> VxPlayWords = kPlayWords;
constinit const std::span<const VxKeywordEntry> VxRecordWords = kRecordWords;
constinit const std::span<const VxKeywordEntry> VxRepeatWords = kRepeatWords;
constinit const std::span<const VxKeywordEntry> VxResetWords = kResetWords;
constinit const std::span<const VxKeywordEntry> VxShowWords = kShowWords;
constinit const std::span<const VxKeywordEntry> VxSortWords = kSortWords;
constinit const std::span<const VxKeywordEntry> VxSecureWords = kSecureWords;
constinit const std::span<const VxKeywordEntry> VxStartWords = kStartWords;
constinit const std::span<const VxKeywordEntry> VxOptionWords = kOptionWords;
constinit const std::span<const VxKeywordEntry> VxThereWords = kThereWords;
constinit const std::span<const VxKeywordEntry> VxToolWords = kToolWords;
// Looks at the sorted result, not at kUnits, whose rows are neither in order nor split by
// spelling.
constinit const std::span<const VxKeywordEntry> VxUnitWords = kUnitWords;
constinit const std::span<const VxKeywordEntry> VxTypeWords = kTypeWords;
constinit const std::span<const VxKeywordEntry> VxVisualWords = kVisualWords;
constinit const std::span<const VxKeywordEntry> VxServerWords = kServerWords;
