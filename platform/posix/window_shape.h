// The solid part of a layered top-level window (what is not a colour-key or alpha hole), kept
// as spans per row and brought up to date only when something it depends on changed: the
// size, the layered mode, the key, the visible children's rectangles or the pixels. A move
// changes none of these, so it never costs a scan. The scan reads the rows of the surface
// directly and agrees pixel for pixel with CWindowManager::IsHole.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/posix/window_record.h"

class CWindowShape {
public:
    // Solid spans [x0, x1) of one row, left to right.
    using Row = std::vector<std::pair<int, int>>;

    // Brings the spans up to date for w. `dirty` is the window-relative area whose pixels
    // changed (null: none). True when the spans differ from before (the display needs the
    // new region); the first call is always true.
    bool Update(CWindow& w, const RECT* dirty);
    // Forgets everything: the next Update rescans the whole window.
    void Reset();

    const std::vector<Row>& Rows() const { return rows_; }
    // Device pixels per logical pixel of the rows (the window's device scale when it is cut
    // from its device picture, otherwise 1).
    int Scale() const { return key_.scale; }
    int Width() const { return key_.width; }
    int Height() const { return key_.height; }
    // Rows scanned since construction: what a move must leave unchanged.
    long RowsScanned() const { return rowsScanned_; }
    // Rows scanned by every shape of the process, for tests of a backend's use of shapes.
    static long AllRowsScanned() { return allRowsScanned_.load(); }

    // Rectangles covering the solid part, equal neighbouring rows merged into one rectangle.
    struct Box {
        int x, y, width, height;
    };
    std::vector<Box> Boxes() const;

private:
    struct Key {
        int width = -1, height = -1;  // of the rows, in pixels at `scale`
        int scale = 1;
        DWORD exStyle = 0;
        CLayeredMode mode = CLayeredMode::kNone;
        bool colorKeyed = false;
        uint32_t keyPixel = 0;
        std::vector<RECT> children;  // visible children, front to back
        bool operator==(const Key&) const;
    };
    static Key KeyOf(CWindow& w);
    Row ScanRow(const CWindow& w, int y) const;

    bool valid_ = false;
    Key key_;
    std::vector<Row> rows_;
    long rowsScanned_ = 0;
    static std::atomic<long> allRowsScanned_;
};
