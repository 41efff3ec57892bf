/*
 * Checks that the page zoom last chosen in each project survives in the user defaults, and that
 * values which are no valid zoom are neither stored nor returned. The memory under test works
 * through a defaults object backed by a file in a temporary folder. Some checks go round it and
 * write or read the raw "PageZoomByProject" map, which holds a mode and a scale under each
 * project's name. The final test needs none of this, since the mode to restore follows from the
 * zoom alone.
 */
#include "VUKImageGeometry.h"
#include "VUKPageZoomMemory.h"
#include "VUKUserDefaults.h"

#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <limits>

namespace {

using Zoom = VUKPageZoomMemory::Zoom;

class VUKPageZoomMemoryTest : public testing::Test {
protected:
    // The order of these members matters: the defaults need the folder's path and the memory needs
    // the defaults. They are destroyed in reverse, so the folder goes last.
    QTemporaryDir m_folder;
    VUKUserDefaults m_defaults{m_folder.filePath(QStringLiteral("preferences.ini"))};
    VUKPageZoomMemory m_memory{m_defaults};
};

TEST_F(VUKPageZoomMemoryTest, KeepsEachProjectsZoomOverARestart)
{
    EXPECT_EQ(m_memory.zoomForProject(QStringLiteral("P1")), std::nullopt) << "nothing chosen yet";
    m_memory.remember(QStringLiteral("P1"), {VUKImageGeometry::Zoom150, 1.5});
    m_memory.remember(QStringLiteral("P2"), {VUKImageGeometry::FitWidth, 0.8});
    // The second choice for P1 replaces the first and must leave P2 alone.
    m_memory.remember(QStringLiteral("P1"), {VUKImageGeometry::ZoomIn, 1.6});
    // The choices have to reach the file, because the objects below start from that file.
    ASSERT_TRUE(m_defaults.synchronize());

    // A second defaults object on the same file plays the part of the next program start.
    VUKUserDefaults restarted(m_defaults.fileName());
    const VUKPageZoomMemory memory(restarted);
    EXPECT_EQ(memory.zoomForProject(QStringLiteral("P1")), Zoom({VUKImageGeometry::ZoomIn, 1.6}));
    EXPECT_EQ(memory.zoomForProject(QStringLiteral("P2")), Zoom({VUKImageGeometry::FitWidth, 0.8}));
    EXPECT_EQ(memory.zoomForProject(QStringLiteral("P3")), std::nullopt);
}

TEST_F(VUKPageZoomMemoryTest, WhatIsNoZoomTheKeyerCouldChooseIsNeitherKeptNorGivenBack)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Valid modes are not one unbroken range: 12 is accepted and 11 is not. The scale must be
    // above 0 and at most 10.0, which is 1000 %, so 10.5 is refused.
    struct Row {
        const char *fault;
        QVariant stored; // the project's stored value
        bool given;
    } rows[] = {
        {"a listed zoom", QVariantMap{{"mode", 6}, {"scale", 1.0}}, true},
        {"the largest scale that can be typed", QVariantMap{{"mode", 12}, {"scale", 10.0}}, true},
        {"a mode past the list that no zoom has", QVariantMap{{"mode", 11}, {"scale", 1.0}}, false},
        {"a negative mode", QVariantMap{{"mode", -1}, {"scale", 1.0}}, false},
        {"a zero scale", QVariantMap{{"mode", 12}, {"scale", 0.0}}, false},
        {"a scale past 1000 %", QVariantMap{{"mode", 12}, {"scale", 10.5}}, false},
        {"a scale that is not a number", QVariantMap{{"mode", 12}, {"scale", nan}}, false},
        {"a mode that is text", QVariantMap{{"mode", "wide"}, {"scale", 1.0}}, false},
        {"no scale", QVariantMap{{"mode", 6}}, false},
        {"not a map", QStringLiteral("150%"), false},
    };
    for (const Row &row : rows) {
        // Replaces the whole map, so nothing from the previous row is left.
        m_defaults.setObject(QStringLiteral("PageZoomByProject"), QVariantMap{{QStringLiteral("P1"), row.stored}});
        EXPECT_EQ(m_memory.zoomForProject(QStringLiteral("P1")).has_value(), row.given) << row.fault;
    }

    // The last row's value is removed first. The key can then exist at the end only if one of the
    // three calls stored something: a zero scale, an unknown mode or an empty project name.
    m_defaults.removeObjectForKey(QStringLiteral("PageZoomByProject"));
    m_memory.remember(QStringLiteral("P1"), {VUKImageGeometry::TypedZoom, 0.0});
    m_memory.remember(QStringLiteral("P1"), {99, 1.0});
    m_memory.remember(QString(), {VUKImageGeometry::Zoom100, 1.0});
    EXPECT_FALSE(m_defaults.objectForKey(QStringLiteral("PageZoomByProject")).isValid());
}

TEST(VUKPageZoomMemory, ATypedOrSteppedZoomComesBackAsItsScale)
{
    // ZoomIn and ZoomOut name a step, not a size, so they come back as TypedZoom, where the scale,
    // here 1.3, says what to show. Modes that already describe a zoom come back unchanged.
    struct Row {
        std::int32_t chosen;
        std::int32_t restored;
    } rows[] = {
        {VUKImageGeometry::FitImage, VUKImageGeometry::FitImage},
        {VUKImageGeometry::FitHeight, VUKImageGeometry::FitHeight},
        {VUKImageGeometry::Zoom400, VUKImageGeometry::Zoom400},
        {VUKImageGeometry::TypedZoom, VUKImageGeometry::TypedZoom},
        {VUKImageGeometry::ZoomIn, VUKImageGeometry::TypedZoom},
        {VUKImageGeometry::ZoomOut, VUKImageGeometry::TypedZoom},
    };
    for (const Row &row : rows)
        EXPECT_EQ(VUKPageZoomMemory::modeToRestore({row.chosen, 1.3}), row.restored) << row.chosen;
}

} // namespace
