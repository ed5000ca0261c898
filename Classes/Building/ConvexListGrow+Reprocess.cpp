// Growing pieces from the triangles.
#include "Classes/Building/ConvexListGrow.h"

#include "Classes/Building/ConvexUtils.h"
#include "Classes/Building/Triangulation.h"
#include "Platform/Core/Log.h"

// The old pieces go first, since growing only appends. Fusing comes last because it works on
// finished pieces; the loop body is empty as the condition itself does the fusing.
void ConvexListGrow::_reprocess()
{
    _convexes.clear();
    _fusionTriangles();
    while (_canOptimize()) {
    }
}

void ConvexListGrow::_fusionTriangles()
{
    if (!_triangulationSource)
        return;
    Triangulation* triangulation = _triangulationSource->triangulation();
    if (!triangulation) {
        fw::logf("%s - %@ == NULL", "-[ConvexListGrow(Reprocess) _fusionTriangles]", QStringLiteral("triangulation"));
        return;
    }
    // A list of its own, so that taking triangles out leaves the triangulation's list as it is.
    std::vector<fw::Ref<Poly>> remaining = triangulation->triangles();
    const NodeStubList& points = _triangulationSource->innerPoints();
    if (remaining.empty())
        return;

    // Shared by all pieces: each triangle tried costs one and each finished piece one more. Three
    // triangles that never join cost 3 for the first piece, two tries and the piece itself.
    int budget = 1000;
    while (true) {
        fw::Ref<ConvexQueue> piece = ConvexQueue::convexWithPoly(remaining.front().get(), _triangulationSource);
        _convexes.push_back(piece);
        remaining.erase(remaining.begin());
        // Each position is visited once: the triangle that moves into a freed position is skipped.
        for (size_t i = 0; budget > 0 && !remaining.empty() && i < remaining.size(); ++i, --budget) {
            Poly* t = remaining[i].get();
            std::vector<uint32_t> outline = piece->indices();
            // The order matters: _canInsertPoly adds the corner to the copied outline, which the
            // convexity test then judges. The piece changes only once all three tests pass, so a
            // refused triangle stays for a later piece. Areas add up in square metres: 18.5 plus a
            // triangle of 25000 sq cm makes 21, which is over 20.
            if (_canInsertPoly(t, outline) && piece->areaSQM() + t->areaSQCM() / 10000.0f <= 20.0f
                && ConvexUtils::indicesAreConvex(outline, points)) {
                piece->setIndices(outline);
                piece->addPoly(t);
                remaining.erase(remaining.begin() + std::ptrdiff_t(i));
            }
        }
        --budget;
        if (budget <= 0 || remaining.empty())
            break;
    }
    if (budget <= 0 && !remaining.empty()) {
        fw::logf("%s - %@", "-[ConvexListGrow(Reprocess) _fusionTriangles]", QStringLiteral("loopCounter <= 0"));
        // Triangles left out would get no light: each becomes a piece of its own, which the
        // fusing that follows joins to its neighbours where the union stays convex.
        for (const auto& t : remaining)
            _convexes.push_back(ConvexQueue::convexWithPoly(t.get(), _triangulationSource));
    }
}

// Looks for the first outline edge that is also an edge of the triangle, in either direction, and
// puts the third corner between its ends. Outline {0,1,2} with triangle 1,2,3 becomes {0,1,3,2}.
// Without a common edge the outline is left unchanged.
bool ConvexListGrow::_canInsertPoly(const Poly* poly, std::vector<uint32_t>& inIndices)
{
    const uint32_t a = uint32_t(poly->index1()), b = uint32_t(poly->index2()), c = uint32_t(poly->index3());
    auto isCorner = [&](uint32_t v) { return v == a || v == b || v == c; };
    const size_t n = inIndices.size();
    for (size_t k = 0; k < n; ++k) {
        const uint32_t first = inIndices[k];
        const uint32_t second = inIndices[k + 1 == n ? 0 : k + 1];
        if (!isCorner(first) || !isCorner(second))
            continue;
        uint32_t third;
        if ((first == a && second == b) || (first == b && second == a))
            third = c;
        else if ((first == a && second == c) || (first == c && second == a))
            third = b;
        else if ((first == b && second == c) || (first == c && second == b))
            third = a;
        else {
            fw::logf("%s - %@", "-[ConvexListGrow(RpServices) _canInsertPoly:inIndices:]", QStringLiteral("couldn't find correct index"));
            return false;
        }
        // For the closing edge, from the last entry back to the first, the front of the list lies
        // between the two just as well, as the outline is cyclic.
        inIndices.insert(k + 1 == n ? inIndices.begin() : inIndices.begin() + std::ptrdiff_t(k + 1), third);
        return true;
    }
    return false;
}
