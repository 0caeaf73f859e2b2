/*
 * Reads arrays keyed by comma-joined integers as dense matrices, multiplies or transposes them,
 * and lists the bounds of each dimension. extentsOf finds the bounds from the keys, readMatrix
 * uses them to fill a vector of cells, and writeMatrix turns computed cells back into an array. In
 * between, rows and columns are offsets from zero, which Extent maps back to the array's own
 * indices when keys are made. Reading and writing both go through forEachCell, so they form keys
 * in the same way. An unfit array shows up as an empty list or an empty optional, and the caller
 * decides whether that is an error.
 */
#include "engine/exec/arrays/arrays.h"
#include "engine/exec/function_rows.h"
#include "engine/exec/strings/text_builder.h"
#include "foundation/array.h"
#include "foundation/number.h"
#include "foundation/numeric.h"

#include <algorithm>
#include <optional>

namespace VxExecErrors {
constexpr VxExecError MatrixMismatch{305};
constexpr VxExecError TransposeNeedsMatrix{601};
} // namespace VxExecErrors

namespace {

// Both ends are included, so lowest 0 and highest 2 count 3.
struct Extent {
    int32_t lowest;
    int32_t highest;

    // Widened before the subtraction, as the span can exceed 32 bits: from INT32_MIN to INT32_MAX
    // the count is 4294967296.
    size_t count() const { return static_cast<size_t>(int64_t{highest} - lowest + 1); }
    std::string indexAt(size_t offset) const { return std::to_string(lowest + static_cast<int64_t>(offset)); }
};

template<typename Cell>
struct VxArraysMatrix {
    Extent rows;
    Extent columns;
    std::vector<Cell> cells; // Row by row.

    // Takes offsets, not indices. With 3 columns, row 1 and column 2 is cell 1 * 3 + 2 = 5.
    Cell& at(size_t row, size_t column) { return cells[row * columns.count() + column]; }
};

// None for an array that is no matrix.
std::vector<Extent> extentsOf(VxArrayRef array)
{
    std::vector<Extent> extents;
    for (const auto [key, value] : VxArrayEntries(array)) {
        const VxStringRef text = VxNameGetString(key);
        const std::vector<VxRange> parts = VxStringBreakIntoChunks(text, U',', VxStringOptions::Exact);
        // The first key fixes the number of dimensions. The inverted bounds let its indices
        // replace both ends: for index 4, min and max each give 4.
        if (extents.empty())
            extents.assign(parts.size(), {INT32_MAX, INT32_MIN});
        // The last part must reach the end of the text, so a key that ends in a comma, such as
        // "1,2,", is refused whether or not that comma yields an empty part.
        if (parts.size() != extents.size() || parts.back().end() != VxStringGetLength(text))
            return {};
        for (size_t dimension = 0; dimension < parts.size(); ++dimension) {
            const VxRange part = parts[dimension];
            VxOwnedNumber number;
            if (part.length == 0 || !VxNumberParseOffset(text, part.offset, part.length, number.out()))
                return {};
            const int32_t index = VxNumberFetchAsInteger(number);
            Extent& extent = extents[dimension];
            extent = {std::min(extent.lowest, index), std::max(extent.highest, index)};
        }
    }
    // An empty array gives an empty list too, the same answer as for an array that is no matrix.
    return extents;
}

// Calls `visit(key, row, column)` row by row, until it fails.
bool forEachCell(Extent rows, Extent columns, auto visit)
{
    for (size_t row = 0; row < rows.count(); ++row) {
        for (size_t column = 0; column < columns.count(); ++column) {
            // Keys are plain decimal, such as "-1,3", without spaces or leading zeros.
            VxOwnedName key;
            if (!VxNameCreateWithCString((rows.indexAt(row) + ',' + columns.indexAt(column)).c_str(), key.out()) ||
                !visit(key.get(), row, column))
                return false;
        }
    }
    return true;
}

// Nothing unless the array has two dimensions and an element for every pair of indices, which `read` accepts.
template<typename Cell>
std::optional<VxArraysMatrix<Cell>> readMatrix(VxArrayRef array, auto read)
{
    const std::vector<Extent> extents = extentsOf(array);
    uint32_t count;
    // This comes before the cells are allocated, so an array with just the keys "1,1" and
    // "1000000,1000" is refused without making room for a billion of them.
    if (extents.size() != 2 || !VxCheckedMultiply(extents[0].count(), extents[1].count(), count) ||
        count != VxArrayGetCount(array))
        return std::nullopt;

    VxArraysMatrix<Cell> matrix{extents[0], extents[1], std::vector<Cell>(count)};
    // As many elements as cells, with each cell's key found, proves that there is no other key. An
    // array whose one key is "01,1" fails here, as the lookup is for "1,1".
    const bool isComplete = forEachCell(matrix.rows, matrix.columns, [&](VxNameRef key, size_t row, size_t column) {
        const VxValueRef value = VxArrayFindValue(array, true, key);
        return value != nullptr && read(value, matrix.at(row, column));
    });
    return isComplete ? std::optional(std::move(matrix)) : std::nullopt;
}

// `valueAt(row, column)` gives an owned value, or null when it fails.
void writeMatrix(VxExecutionContext& context, Extent rows, Extent columns, VxOwnedArray& result, auto valueAt)
{
    // Filled apart from the result, which is set only by the last copy, so a failure midway lets
    // no half-filled matrix out.
    VxOwnedArray array;
    const auto store = [&](VxNameRef key, size_t row, size_t column) {
        const VxOwnedValue value = valueAt(row, column);
        return value && VxArrayStoreValue(array, true, key, value);
    };
    if (!VxArrayCreateMutable(array.out()) || !forEachCell(rows, columns, store) || !VxArrayCopy(array, result.out()))
        context.setError();
}

} // namespace

void VxArraysEvalExtents(VxExecutionContext& context, VxArrayRef array, VxOwnedString& result)
{
    // Keys "1,1" to "2,3" give the lines "1,2" and "1,3". Any number of dimensions will do and
    // gaps between the keys do not matter, unlike in readMatrix.
    VxTextBuilder lines;
    for (const Extent extent : extentsOf(array)) {
        lines.startElement(kVxLineEndString);
        lines.appendFormat("%d,%d", extent.lowest, extent.highest);
    }
    lines.finish(context, result);
}

void VxArraysEvalMatrixMultiply(VxExecutionContext& context, VxArrayRef leftArray, VxArrayRef rightArray,
                                VxOwnedArray& result)
{
    // Two empty arrays have no extents and would be refused by readMatrix. One empty array beside
    // a filled one is not caught here and ends in the mismatch error.
    if (VxArrayIsEmpty(leftArray) && VxArrayIsEmpty(rightArray)) {
        result = VxRetained(kVxEmptyArray);
        return;
    }
    const auto asNumber = [&](VxValueRef value, double& number) { return context.convertToReal(value, number); };
    // An element that does not convert to a number leaves the optional empty, so it ends in the
    // same error as a wrong shape.
    auto left = readMatrix<double>(leftArray, asNumber);
    auto right = readMatrix<double>(rightArray, asNumber);
    if (!left || !right || left->columns.count() != right->rows.count() || left->rows.lowest != right->rows.lowest ||
        left->columns.lowest != right->columns.lowest)
        return context.throwError(VxExecErrors::MatrixMismatch);

    // The result has the left rows and the right columns: 2 by 3 times 3 by 2 gives 2 by 2.
    writeMatrix(context, left->rows, right->columns, result, [&](size_t row, size_t column) {
        double sum = 0;
        // Left columns and right rows pair by offset, so their indices may differ: left columns 0
        // to 1 pair with right rows 1 to 2.
        for (size_t inner = 0; inner < right->rows.count(); ++inner)
            sum += left->at(row, inner) * right->at(inner, column);
        return VxExecValue(sum).box();
    });
}

void VxArraysEvalTransposeMatrix(VxExecutionContext& context, VxArrayRef array, VxOwnedArray& result)
{
    // Elements are taken over as they are, with no conversion, so a matrix of texts transposes as
    // well.
    auto matrix = readMatrix<VxOwnedValue>(
        array, [](VxValueRef value, VxOwnedValue& cell) { return VxValueCopy(value, cell.out()); });
    if (!matrix)
        return context.throwError(VxExecErrors::TransposeNeedsMatrix);
    // The extents swap along with the cells, so the element at "1,2" goes to "2,1" even when rows
    // and columns start at different indices.
    writeMatrix(context, matrix->columns, matrix->rows, result,
                [&](size_t row, size_t column) { return matrix->at(column, row); });
}

namespace VxParseErrors {
constexpr VxParseError ExtentsArguments{121};
constexpr VxParseError MatrixMultiplyArguments{238};
constexpr VxParseError TransposeArguments{423};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError ExtentsOperand{197};
constexpr VxExecError MatrixMultiplyOperand{304};
constexpr VxExecError TransposeOperand{600};
} // namespace VxExecErrors

namespace {

constexpr VxFunctionRow kFunctionRows[] = {
    function<VxArraysEvalExtents>(VxFunctionId::Extents, VxParseErrors::ExtentsArguments, VxExecErrors::ExtentsOperand),
    function<VxArraysEvalMatrixMultiply>(VxFunctionId::MatrixMultiply, VxParseErrors::MatrixMultiplyArguments,
                                         VxExecErrors::MatrixMultiplyOperand),
    function<VxArraysEvalTransposeMatrix>(VxFunctionId::Transpose, VxParseErrors::TransposeArguments,
                                          VxExecErrors::TransposeOperand),
};

} // namespace

VX_FUNCTION_HOME_ROWS(Matrices, kFunctionRows);
