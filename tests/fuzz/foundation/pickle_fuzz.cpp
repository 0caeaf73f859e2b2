// Reads the input as a pickle, as stream values and as a gzip member. A read that fails must leave an error pending.

#include <cstdlib>

#include "foundation/data_filters.h"
#include "foundation/foundation.h"
#include "tests/support/sample_pickle.h"

namespace {

template<typename Read>
void readWith(const uint8_t* bytes, size_t size, Read read)
{
    VxOwnedStream stream;
    // An error left by the reader before would count as this one's, so it is dropped first.
    VxErrorDiscard();
    // Aborts on either mismatch: a read that fails and leaves no error, or one that succeeds while
    // an error is pending.
    if (!VxMemoryInputStreamCreate(bytes, size, stream.out()) || read(stream) == VxErrorIsPending())
        std::abort();
}

// True means that the record was read. The write's own result is dropped, yet an error that it
// leaves pending meets that true in readWith and aborts.
template<typename Record>
bool readAndWriteBack(VxStreamRef stream)
{
    Record record;
    VxOwnedStream output;
    if (!VxPickleRead(stream, record) || !VxMemoryOutputStreamCreate(output.out()))
        return false;
    (void)VxPickleWrite(output, record);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    [[maybe_unused]] static const bool started = VxInitialize();
    readWith(bytes, size, readAndWriteBack<SamplePickle>);
    readWith(bytes, size, readAndWriteBack<SamplePickle::Constant>);
    readWith(bytes, size, [](VxStreamRef stream) { return VxStreamReadValue(stream, VxOwnedValue().out()); });
    readWith(bytes, size, [](VxStreamRef stream) { return VxStreamReadArray(stream, VxOwnedArray().out()); });

    // Has no check of its own: the decompression may fail, and its result is dropped.
    VxOwnedData member;
    if (VxDataCreateWithBytes(bytes, size, member.out()))
        (void)VxFilterGzipDecompress(member, VxOwnedData().out());
    return 0;
}
