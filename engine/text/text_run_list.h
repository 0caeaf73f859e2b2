// The runs of one paragraph, in order, in one contiguous array.
//
// Nearly every paragraph has a single run, so the first one lives in the list itself and only a second one makes it
// take memory of its own: a field of many plain lines then costs one allocation fewer for each of them.

#pragma once

#include "engine/text/text_run.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>

class VxTextRunList {
public:
    using value_type = VxTextRun;
    using iterator = VxTextRun*;
    using const_iterator = const VxTextRun*;

    VxTextRunList() = default;
    VxTextRunList(std::initializer_list<VxTextRun> runs) { assign(runs.begin(), runs.end()); }
    VxTextRunList(const VxTextRunList& other) { assign(other.begin(), other.end()); }
    VxTextRunList(VxTextRunList&& other) noexcept { take(other); }
    ~VxTextRunList() { release(); }

    VxTextRunList& operator=(const VxTextRunList& other)
    {
        if (this != &other) {
            clear();
            assign(other.begin(), other.end());
        }
        return *this;
    }
    VxTextRunList& operator=(VxTextRunList&& other) noexcept
    {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    VxTextRunList& operator=(std::initializer_list<VxTextRun> runs)
    {
        clear();
        assign(runs.begin(), runs.end());
        return *this;
    }

    VxTextRun* data() { return isInline() ? inlineRun() : m_heap; }
    const VxTextRun* data() const { return isInline() ? inlineRun() : m_heap; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    iterator begin() { return data(); }
    iterator end() { return data() + m_size; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_size; }

    VxTextRun& operator[](size_t index) { return data()[index]; }
    const VxTextRun& operator[](size_t index) const { return data()[index]; }
    VxTextRun& front() { return data()[0]; }
    const VxTextRun& front() const { return data()[0]; }
    VxTextRun& back() { return data()[m_size - 1]; }
    const VxTextRun& back() const { return data()[m_size - 1]; }

    void clear()
    {
        std::destroy_n(data(), m_size);
        m_size = 0;
    }
    // Shrinks to the count, or grows with plain runs.
    void resize(size_t count)
    {
        if (count < m_size) {
            std::destroy(data() + count, end());
            m_size = uint32_t(count);
            return;
        }
        reserve(count);
        std::uninitialized_value_construct(end(), data() + count);
        m_size = uint32_t(count);
    }
    // One plain run over the range, as a new paragraph has: the run that a plain paragraph has already is set in place.
    [[gnu::always_inline]] void setOnePlainRun(VxIndexRange range)
    {
        if (m_size == 1 && isInline() && !inlineRun()->hasAttributes()) [[likely]]
            return inlineRun()->makePlain(range);
        replaceWithOnePlainRun(range);
    }
    void push_back(VxTextRun run) { insert(end(), std::move(run)); }
    VxTextRun& emplace_back() { return *insert(end(), VxTextRun()); }
    iterator insert(const_iterator place, VxTextRun run)
    {
        const size_t index = size_t(place - data());
        reserve(m_size + 1);
        VxTextRun* const runs = data();
        if (index == m_size) {
            ::new (static_cast<void*>(runs + m_size)) VxTextRun(std::move(run));
        } else {
            ::new (static_cast<void*>(runs + m_size)) VxTextRun(std::move(runs[m_size - 1]));
            std::move_backward(runs + index, runs + m_size - 1, runs + m_size);
            runs[index] = std::move(run);
        }
        ++m_size;
        return runs + index;
    }
    iterator erase(const_iterator first, const_iterator last)
    {
        VxTextRun* const runs = data();
        VxTextRun* const from = runs + (first - runs);
        VxTextRun* const to = runs + (last - runs);
        VxTextRun* const kept = std::move(to, end(), from);
        std::destroy(kept, end());
        m_size = uint32_t(kept - runs);
        return from;
    }

private:
    [[gnu::noinline]] void replaceWithOnePlainRun(VxIndexRange range)
    {
        clear();
        push_back(VxTextRun(range));
    }

    bool isInline() const { return m_capacity == 1; }
    VxTextRun* inlineRun() { return std::launder(reinterpret_cast<VxTextRun*>(m_inline)); }
    const VxTextRun* inlineRun() const { return std::launder(reinterpret_cast<const VxTextRun*>(m_inline)); }

    void reserve(size_t count)
    {
        if (count <= m_capacity)
            return;
        const size_t capacity = std::max<size_t>(count, size_t(m_capacity) * 2);
        auto* const runs = static_cast<VxTextRun*>(::operator new(capacity * sizeof(VxTextRun)));
        std::uninitialized_move(begin(), end(), runs);
        const uint32_t moved = m_size;
        release();
        m_heap = runs;
        m_size = moved;
        m_capacity = uint32_t(capacity);
    }
    template<typename Source>
    void assign(Source first, Source last)
    {
        reserve(size_t(last - first));
        std::uninitialized_copy(first, last, data());
        m_size = uint32_t(last - first);
    }
    // Leaves the other empty, with its run moved here or its memory taken over.
    void take(VxTextRunList& other) noexcept
    {
        if (other.isInline()) {
            if (other.m_size > 0) {
                ::new (static_cast<void*>(m_inline)) VxTextRun(std::move(*other.inlineRun()));
                std::destroy_at(other.inlineRun());
            }
        } else {
            m_heap = other.m_heap;
            other.m_heap = nullptr;
        }
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 1);
    }
    void release() noexcept
    {
        clear();
        if (!isInline())
            ::operator delete(m_heap);
        m_capacity = 1;
    }

    // With a capacity of one, the run is in m_inline; beyond it, in m_heap.
    union {
        alignas(VxTextRun) unsigned char m_inline[sizeof(VxTextRun)];
        VxTextRun* m_heap;
    };
    uint32_t m_size = 0;
    uint32_t m_capacity = 1;
};
