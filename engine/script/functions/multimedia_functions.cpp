// The functions of sound and movies.

#include "engine/exec/multimedia.h"
#include "engine/script/functions/function_table.h"

namespace {

using enum VxFunctionId;

// These rows give only an evaluator and an id, with no parse or execution error. The id needn't
// match the evaluator's spelling: VxMultimediaEvalQTVersion goes with QtVersion.
constexpr VxFunctionRow kFunctionRows[] = {
    function<VxMultimediaEvalSound>(Sound),
    function<VxMultimediaEvalMovie>(Movie),
    function<VxMultimediaEvalQTVersion>(QtVersion),
    function<VxMultimediaEvalQTEffects>(QtEffects),
    function<VxMultimediaEvalRecordCompressionTypes>(RecordCompressionTypes),
    function<VxMultimediaEvalRecordLoudness>(RecordLoudness),
};
const VxFunctionTable kFunctions(kFunctionRows);

} // namespace

VX_FUNCTION_HOME_ROWS(Multimedia, kFunctionRows);
