#include "Classes/Building/LineSections.h"
#include "Platform/Core/Log.h"
#include "TriangulationFixtures.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::vector<uint64_t>> indicesOf(const std::vector<LineSection>& sections)
{
    std::vector<std::vector<uint64_t>> r;
    for (const LineSection& s : sections) {
        r.emplace_back();
        for (size_t i = 0; i < s.count(); ++i)
            r.back().push_back(s.indexAt(i));
    }
    return r;
}

}  // namespace

TEST(LineSections, OneSectionPerStraightSide)
{
    using Sections = std::vector<std::vector<uint64_t>>;
    struct Case {
        const char* name;
        Points points;
        Sections expected;
    };
    const Case cases[] = {
        {"triangle", {{0, 0}, {100, 0}, {0, 100}}, {{0, 1}, {1, 2}, {2, 0}}},
        // A point in the middle of the bottom side, and the first point on a side: the sides
        // start at the first corner.
        {"square with a point on a side", {{200, 0}, {400, 0}, {400, 300}, {0, 300}, {0, 0}}, {{1, 2}, {2, 3}, {3, 4}, {4, 0, 1}}},
        {"L with a point on the long side", {{0, 0}, {300, 0}, {600, 0}, {600, 200}, {200, 200}, {200, 400}, {0, 400}},
         {{0, 1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 0}}},
        // A spike: the outline doubles back, which is a corner, not a straight point.
        {"spike", {{0, 0}, {200, 0}, {100, 0}, {100, 100}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}},
    };
    for (const Case& c : cases) {
        TestSource source(c.points);
        EXPECT_EQ(indicesOf(LineSections::lineSectionsFromInnerPoints(source.innerPoints())), c.expected) << c.name;
    }
}

TEST(LineSections, LongSidesContinueInTheNextSectionAndTooFewPointsLog)
{
    // A bottom side of 100 points: more than one section holds.
    Points p;
    for (int i = 0; i < 100; ++i)
        p.push_back({i * 10.0, 0});
    p.push_back({990, 500});
    TestSource source(p);
    const std::vector<LineSection> sections = LineSections::lineSectionsFromInnerPoints(source.innerPoints());
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[0].count(), LineSection::kCapacity);
    EXPECT_EQ(sections[0].firstIndex(), 0u);
    EXPECT_EQ(sections[1].firstIndex(), sections[0].lastIndex());
    EXPECT_EQ(sections[1].lastIndex(), 99u);
    EXPECT_EQ(sections[3].lastIndex(), 0u);
    LineSection full = sections[0];
    EXPECT_FALSE(full.addIndex(7));
    EXPECT_EQ(full.count(), LineSection::kCapacity);

    fw::LogCapture log;
    TestSource two({{0, 0}, {10, 0}});
    EXPECT_TRUE(LineSections::lineSectionsFromInnerPoints(two.innerPoints()).empty());
    EXPECT_EQ(log.lines(), QStringList{"+[LineSections lineSectionsFromInnerPoints:] - at least 3 inner points required!"});
}
