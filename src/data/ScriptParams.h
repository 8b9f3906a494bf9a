#pragma once

// The parameters of one event script line. Nearly every line has at most a
// handful (the corpus: 96 % of lines have seven or fewer), and scripts run to
// hundreds of thousands of lines per game, so the first few live inside the
// line itself: decoding a script then allocates nothing per line. Longer
// parameter lists move to the heap. The interface is the part of
// std::vector<int32_t> that scripts use.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tarnwell {

class TLcfScriptParams {
public:
    static constexpr uint32_t InlineCapacity = 7;

    TLcfScriptParams() = default;
    TLcfScriptParams(std::initializer_list<int32_t> values) { Assign(values.begin(), values.size()); }
    // Lets callers build parameters as a vector.
    TLcfScriptParams(const std::vector<int32_t>& values) { Assign(values.data(), values.size()); }
    TLcfScriptParams(const TLcfScriptParams& other) { Assign(other.data(), other.size()); }
    TLcfScriptParams(TLcfScriptParams&& other) noexcept { Take(other); }
    TLcfScriptParams& operator=(const TLcfScriptParams& other)
    {
        if (&other != this)
            Assign(other.data(), other.size());
        return *this;
    }
    TLcfScriptParams& operator=(TLcfScriptParams&& other) noexcept
    {
        if (&other != this) {
            Release();
            Take(other);
        }
        return *this;
    }
    ~TLcfScriptParams() { Release(); }

    size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    int32_t* data() { return OnHeap() ? FHeap : FInline; }
    const int32_t* data() const { return OnHeap() ? FHeap : FInline; }
    int32_t* begin() { return data(); }
    int32_t* end() { return data() + FSize; }
    const int32_t* begin() const { return data(); }
    const int32_t* end() const { return data() + FSize; }
    int32_t& operator[](size_t index) { return data()[index]; }
    int32_t operator[](size_t index) const { return data()[index]; }

    // New elements are 0.
    void resize(size_t count)
    {
        Reserve(count);
        if (count > FSize)
            std::fill(data() + FSize, data() + count, 0);
        FSize = static_cast<uint32_t>(count);
    }
    void push_back(int32_t value)
    {
        if (FSize == FCapacity)
            Reserve(static_cast<size_t>(FCapacity) * 2);
        data()[FSize++] = value;
    }
    void clear() { FSize = 0; }

    friend bool operator==(const TLcfScriptParams& a, const TLcfScriptParams& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    bool OnHeap() const { return FCapacity > InlineCapacity; }

    void Reserve(size_t count)
    {
        if (count <= FCapacity)
            return;
        auto* heap = new int32_t[count];
        std::copy_n(data(), FSize, heap);
        Release();
        FHeap = heap;
        FCapacity = static_cast<uint32_t>(count);
    }
    void Assign(const int32_t* values, size_t count)
    {
        FSize = 0;
        Reserve(count);
        std::copy_n(values, count, data());
        FSize = static_cast<uint32_t>(count);
    }
    void Take(TLcfScriptParams& other)
    {
        FSize = other.FSize;
        FCapacity = other.FCapacity;
        if (other.OnHeap())
            FHeap = other.FHeap;
        else
            std::copy_n(other.FInline, FSize, FInline);
        other.FSize = 0;
        other.FCapacity = InlineCapacity;
    }
    void Release()
    {
        if (OnHeap())
            delete[] FHeap;
        FCapacity = InlineCapacity;
    }

    uint32_t FSize = 0;
    uint32_t FCapacity = InlineCapacity;
    union {
        int32_t FInline[InlineCapacity];
        int32_t* FHeap;
    };
};

} // namespace tarnwell
