#pragma once

// The size class of a storable item; a receiver holds one class at a time. NONE also marks an
// empty receiver (scene files spell it "NULL").
enum class StorableSize {
    NONE = 0,
    SMALL = 1,
    MEDIUM = 2,
    BIG = 3,
    EXTRA_LARGE = 4,
    BOOK = 5,
};
