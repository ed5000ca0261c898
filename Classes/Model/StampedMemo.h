#pragma once
// A value worked out from dictionaries, kept with their write stamps: it holds while every stamp
// does (no two states of any dictionaries share one). Readers on several threads (the plan drawn
// on pool threads, the 3D threads) may ask at once: the memo is a sequence lock over atomics, so a
// reader takes a whole value or none, and of two threads filling it one writes, the other leaves it.
// The cells are stored with release and loaded with acquire rather than ordered by fences (which
// ThreadSanitizer does not follow): a reader that sees a cell of a fill then sees its odd sequence,
// and its second look at the sequence cannot move before the cells.

#include <QtCore/QtGlobal>

#include <array>
#include <atomic>
#include <cstddef>

template <size_t Keys, size_t Values>
class StampedMemo {
public:
    using KeyList = std::array<quint64, Keys>;
    using ValueList = std::array<double, Values>;

    // False when the memo was filled for other stamps, or is being filled.
    bool read(const KeyList& keys, ValueList& out) const
    {
        const unsigned seq = seq_.load(std::memory_order_acquire);
        if (seq & 1)
            return false;
        for (size_t i = 0; i < Keys; ++i)
            if (keys_[i].load(std::memory_order_acquire) != keys[i])
                return false;
        for (size_t i = 0; i < Values; ++i)
            out[i] = values_[i].load(std::memory_order_acquire);
        return seq_.load(std::memory_order_acquire) == seq;
    }

    void write(const KeyList& keys, const ValueList& values)
    {
        unsigned seq = seq_.load(std::memory_order_relaxed);
        if ((seq & 1) || !seq_.compare_exchange_strong(seq, seq + 1, std::memory_order_relaxed))
            return;
        for (size_t i = 0; i < Keys; ++i)
            keys_[i].store(keys[i], std::memory_order_release);
        for (size_t i = 0; i < Values; ++i)
            values_[i].store(values[i], std::memory_order_release);
        seq_.store(seq + 2, std::memory_order_release);
    }

private:
    std::atomic<unsigned> seq_{0};
    // Stamps are never 0: an empty memo holds for nothing.
    std::array<std::atomic<quint64>, Keys> keys_{};
    std::array<std::atomic<double>, Values> values_{};
};
