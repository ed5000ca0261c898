#pragma once
// The value tags of the sequential archive (see docs/architecture/archive.md).

namespace fw::SequentialArchiveTags {

enum Tag : unsigned char {
    Null = 0x00,
    False = 0x01,
    True = 0x02,
    Integer = 0x03,  // int64
    Float = 0x04,    // float32
    Double = 0x05,   // float64
    String = 0x06,   // uint32 count, UTF-16 code units
    Data = 0x07,     // uint32 count, bytes
    Date = 0x08,     // float64 seconds since 2001-01-01 UTC
    Point = 0x09,    // x, y
    Size = 0x0A,     // width, height
    Rect = 0x0B,     // x, y, width, height
    Range = 0x0C,    // int64 location, int64 length
    Color = 0x0D,    // uint8 space, red, green, blue, alpha
    Array = 0x0E,    // uint32 count, values
    Dictionary = 0x0F,  // uint32 count, (key as String payload, value) pairs
};

}  // namespace fw::SequentialArchiveTags
