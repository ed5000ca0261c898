#include "Classes/Building/CeilingCellIndex.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Room.h"
#include "Classes/Model/Node.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_set>

namespace {
// A room's outline runs inside its corners by half a wall: the corners' box widened by this
// holds it (as the single-point lookup of the ceilings assumes).
constexpr double CellOutlineMargin = 200;
constexpr qint64 MostCellsOfACeiling = 64;
}  // namespace

bool CeilingCellIndex::holds(const fw::Array* list) const
{
    if (list != list_ || !list || list->stamp() != listStamp_ || Room::topologyStamp() != topologyStamp_)
        return false;
    return std::all_of(nodes_.begin(), nodes_.end(), [](const NodeStamp& n) { return n.properties->stamp() == n.stamp; });
}

void CeilingCellIndex::build(const fw::Array* list)
{
    ++builds_;
    list_ = list;
    listStamp_ = list ? list->stamp() : 0;
    topologyStamp_ = Room::topologyStamp();
    nodes_.clear(), ceilings_.clear(), cells_.clear(), everywhere_.clear();
    columns_ = rows_ = 0;
    if (!list)
        return;
    std::unordered_set<const fw::Dictionary*> seen;
    std::vector<fw::Rect> bounds;
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY, area = 0;
    for (const fw::Value& v : *list) {
        auto* c = v.as<Ceiling>();
        if (!c)
            continue;
        // Kept bounds need every corner's origin in its properties, whose stamp tells a move.
        bool kept = c->room() && !c->room()->nodes().empty();
        std::vector<const fw::Dictionary*> corners;
        if (kept)
            for (const RoomNodeRef& n : c->room()->nodes()) {
                const Node* node = typeid(*n.get()) == typeid(Node) ? static_cast<const Node*>(n.get()) : nullptr;
                if (!node || !node->properties()) {
                    kept = false;
                    break;
                }
                corners.push_back(node->properties());
            }
        fw::Rect b;
        if (kept) {
            for (const fw::Dictionary* p : corners)
                if (seen.insert(p).second)
                    nodes_.push_back({p, p->stamp()});
            b = c->CSelectable::bounds(1);
            if (b != fw::Rect()) {
                b = fw::Rect(b.origin.x - CellOutlineMargin, b.origin.y - CellOutlineMargin, b.size.width + 2 * CellOutlineMargin,
                             b.size.height + 2 * CellOutlineMargin);
                minX = std::min(minX, b.origin.x), minY = std::min(minY, b.origin.y);
                maxX = std::max(maxX, b.origin.x + b.size.width), maxY = std::max(maxY, b.origin.y + b.size.height);
                area += b.size.width * b.size.height;
            }
        }
        ceilings_.push_back(c);
        bounds.push_back(b);
    }
    if (!(area > 0) || !std::isfinite(maxX - minX) || !std::isfinite(maxY - minY)) {
        for (size_t i = 0; i < ceilings_.size(); ++i)
            everywhere_.push_back(i);
        return;
    }
    // About one ceiling a cell; bounded before the conversion, as a far-off ceiling would
    // overflow the integer.
    cell_ = std::max(1.0, std::sqrt(area / double(ceilings_.size())));
    originX_ = minX, originY_ = minY;
    columns_ = qint64(std::min(4096.0, std::floor((maxX - minX) / cell_) + 1));
    rows_ = qint64(std::min(4096.0, std::floor((maxY - minY) / cell_) + 1));
    cell_ = std::max({cell_, (maxX - minX) / double(columns_), (maxY - minY) / double(rows_)}) * (1 + 1e-9);
    cells_.resize(size_t(columns_ * rows_));
    for (size_t i = 0; i < ceilings_.size(); ++i) {
        const fw::Rect& b = bounds[i];
        if (b == fw::Rect()) {
            everywhere_.push_back(i);
            continue;
        }
        const qint64 x0 = qint64((b.origin.x - originX_) / cell_), x1 = qint64((b.origin.x + b.size.width - originX_) / cell_);
        const qint64 y0 = qint64((b.origin.y - originY_) / cell_), y1 = qint64((b.origin.y + b.size.height - originY_) / cell_);
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > MostCellsOfACeiling) {
            everywhere_.push_back(i);
            continue;
        }
        for (qint64 y = std::max<qint64>(0, y0); y <= std::min(rows_ - 1, y1); ++y)
            for (qint64 x = std::max<qint64>(0, x0); x <= std::min(columns_ - 1, x1); ++x)
                cells_[size_t(y * columns_ + x)].push_back(i);
    }
}

std::vector<Ceiling*> CeilingCellIndex::ceilingsAt(const fw::Array* list, const fw::Point& p)
{
    if (!holds(list))
        build(list);
    std::vector<Ceiling*> found;
    if (std::isnan(p.x) || std::isnan(p.y)) {
        // As the scan: every ceiling is asked (and refuses the point).
        for (Ceiling* c : ceilings_)
            if (c->containsPoint(p))
                found.push_back(c);
        return found;
    }
    const std::vector<size_t>* cell = nullptr;
    if (!cells_.empty() && p.x >= originX_ && p.y >= originY_) {
        const double fx = (p.x - originX_) / cell_, fy = (p.y - originY_) / cell_;
        if (fx < double(columns_) && fy < double(rows_))
            cell = &cells_[size_t(qint64(fy) * columns_ + qint64(fx))];
    }
    // In list order: the cell's and the everywhere positions are both ascending.
    size_t a = 0, b = 0;
    const size_t na = cell ? cell->size() : 0, nb = everywhere_.size();
    while (a < na || b < nb) {
        const size_t i = (b >= nb || (a < na && (*cell)[a] < everywhere_[b])) ? (*cell)[a++] : everywhere_[b++];
        if (ceilings_[i]->containsPoint(p))
            found.push_back(ceilings_[i]);
    }
    return found;
}
