// The part of a record that tells its own length, so that a reader can pass over what a later version has added.

#pragma once

#include "engine/system/memory_file.h"
#include "engine/system/streams/stream_io.h"

// write(VxFileHandle&) makes the content.
template<typename Writer>
[[nodiscard]] VxIOStatus VxIoWriteCountedBlock(VxFileHandle& file, Writer write)
{
    VxMemoryFileHandle block;
    VX_IO_TRY(write(block));
    VX_IO_TRY(VxIoWriteCompactUInt32(file, uint32_t(block.bytes().size())));
    return VxIoWrite(file, block.bytes().data(), block.bytes().size());
}

// read(VxFileHandle&) sees a stream that ends with the content.
template<typename Reader>
[[nodiscard]] VxIOStatus VxIoReadCountedBlock(VxFileHandle& file, Reader read)
{
    uint32_t length;
    std::string bytes;
    VX_IO_TRY(VxIoReadCompactUInt32(file, length));
    VX_IO_TRY(VxIoReadBytes(file, length, bytes));
    VxMemoryFileHandle block(bytes.data(), bytes.size());
    return read(block);
}
