/*
 * Positions the active children of an interface object as a row, a column or a grid. Arrange
 * gathers the children that take part, works out the padded area in local units with y up,
 * measures the whole block, and shifts it by the alignment fractions. Each child then goes through
 * one helper that rewrites its anchors, sizeDelta and anchored position, so values set on those by
 * hand are replaced on the next call.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

QUORVEL_COMPONENT(LayoutGroup);

void FieldCodec<LayoutGroup::Layout>::Load(LayoutGroup::Layout& v, const Json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
        int i = JsonInteger<int>(j, ctx);
        // The bounds mirror the three Layout enumerators; an integer outside them drops through to
        // the final Fail.
        if (i >= 0 && i <= 2) {
            v = static_cast<LayoutGroup::Layout>(i);
            return;
        }
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s == "Horizontal") v = LayoutGroup::Layout::Horizontal;
        else if (s == "Vertical") v = LayoutGroup::Layout::Vertical;
        else if (s == "Grid") v = LayoutGroup::Layout::Grid;
        else ctx.Fail("expected a layout: Horizontal, Vertical or Grid");
        return;
    }
    ctx.Fail("expected a layout: Horizontal, Vertical or Grid");
}

void LayoutGroup::Arrange() {
    RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    std::vector<RectTransform*> items;
    for (Transform* c : transform().Children()) {
        SceneObject& o = c->gameObject();
        // Children skipped here take up no slot, so the others close the gap.
        if (!o.activeSelf() || o.pendingDestroy) continue;
        if (RectTransform* r = o.GetComponent<RectTransform>()) items.push_back(r);
    }
    // Past this point there is at least one item, so the unsigned `items.size() - 1` below cannot
    // wrap and the grid has at least one column.
    if (items.empty()) return;
    Vec2 size = own->Size();
    Rect local = own->LocalRect();
    // LocalRect is relative to the pivot: a 200x100 rectangle with a centred pivot has x -100 and
    // its top at 50, so a left padding of 4 gives left -96.
    float left = local.x + padding.left, top = local.y + local.height - padding.top;
    float availW = size.x - padding.left - padding.right, availH = size.y - padding.top - padding.bottom;
    float ax = AlignmentX(childAlignment), ay = AlignmentY(childAlignment);

    // Places a child's rectangle with its top-left corner at (x, y) in this object's local units.
    auto place = [&](RectTransform* r, float x, float y, Vec2 childSize) {
        // Both anchors collapse to one point, so the child is no longer stretched and sizeDelta
        // alone is its size. They are set before the anchored position, which is counted from
        // them.
        r->anchorMin = r->anchorMax = {0, 1};
        r->sizeDelta = childSize;
        Vec2 refPoint{local.x, local.y + local.height};  // anchors at the top-left corner
        Vec2 pivotAt{x + r->pivot.x * childSize.x, y - (1 - r->pivot.y) * childSize.y};
        r->SetAnchoredPosition(pivotAt - refPoint);
    };
    auto sizeOf = [&](RectTransform* r) { return controlChildSize ? cellSize : r->Size(); };

    if (layout == Layout::Horizontal) {
        float total = 0, tallest = 0;
        for (auto* r : items) {
            total += sizeOf(r).x;
            tallest = std::max(tallest, sizeOf(r).y);
        }
        total += spacing.x * static_cast<float>(items.size() - 1);
        // With 300 available, two children of 100, spacing 10 and ax 0.5, total is 210 and the row
        // starts 45 in. A row that is too long is neither shrunk nor wrapped; the negative rest
        // makes it overflow according to ax.
        float x = left + (availW - total) * ax;
        for (auto* r : items) {
            // The size is read before `place` overwrites the anchors and sizeDelta it may depend
            // on.
            Vec2 s = sizeOf(r);
            place(r, x, top - (availH - s.y) * (1 - ay), s);
            x += s.x + spacing.x;
        }
    } else if (layout == Layout::Vertical) {
        float total = 0, widest = 0;
        for (auto* r : items) {
            total += sizeOf(r).y;
            widest = std::max(widest, sizeOf(r).x);
        }
        total += spacing.y * static_cast<float>(items.size() - 1);
        // y grows upwards, so ay 1 leaves the block at the top and ay 0 moves it down by all the
        // free height.
        float y = top - (availH - total) * (1 - ay);
        for (auto* r : items) {
            Vec2 s = sizeOf(r);
            place(r, left + (availW - s.x) * ax, y, s);
            y -= s.y + spacing.y;
        }
    } else {
        int n = static_cast<int>(items.size());
        // One spacing is added to the width because n cells have only n - 1 gaps: 320 wide with
        // cells of 100 and spacing 10 gives 330 / 110 = 3 columns.
        int cols = constraintCount > 0
                       ? constraintCount
                       : std::max(1, static_cast<int>(std::floor((availW + spacing.x) / (cellSize.x + spacing.x))));
        // Empty columns are dropped so that the alignment acts on the cells really used.
        cols = std::min(cols, n);
        // Rounds up: 7 items in 3 columns give 9 / 3 = 3 rows.
        int rows = (n + cols - 1) / cols;
        float blockW = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
        float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
        float x0 = left + (availW - blockW) * ax, y0 = top - (availH - blockH) * (1 - ay);
        for (int i = 0; i < n; ++i) {
            int col = i % cols, row = i / cols;
            place(items[static_cast<size_t>(i)], x0 + static_cast<float>(col) * (cellSize.x + spacing.x),
                  y0 - static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
        }
    }
}

}  // namespace engine
