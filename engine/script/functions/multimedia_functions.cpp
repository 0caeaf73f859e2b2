// The functions of sound and movies.

#include "engine/exec/multimedia.h"
#include "engine/script/functions/function_table.h"

namespace {

using enum VxFunctionId;

const VxFunctionTable kFunctions{
    function<VxMultimediaEvalSound>(Sound),
    function<VxMultimediaEvalMovie>(Movie),
    function<VxMultimediaEvalQTVersion>(QtVersion),
    function<VxMultimediaEvalQTEffects>(QtEffects),
    function<VxMultimediaEvalRecordCompressionTypes>(RecordCompressionTypes),
    function<VxMultimediaEvalRecordLoudness>(RecordLoudness),
};

} // namespace
