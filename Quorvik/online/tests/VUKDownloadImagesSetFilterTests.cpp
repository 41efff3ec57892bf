// The filter of a column of the download dialog's project lists: its menu,
// what a selection tells, and what a copy keeps.
#include "VUKDownloadImagesSetFilter.h"
#include "VUKNotificationCenter.h"

#include <gtest/gtest.h>

namespace {

// Appends a copy of each notification in call order, so a test can count the calls and look into a
// certain one by its index.
class RecordingDelegate : public VUKDownloadImagesSetFilterCellDelegate {
public:
    QList<VUKNotification> told;
    void filterDidChange(const VUKNotification &notification) override { told.append(notification); }
};

// Gives a filter that holds three values: the empty one, EN and DE. The second EN adds no entry,
// so a menu built from it has three rows.
VUKDownloadImagesSetFilter languages()
{
    VUKDownloadImagesSetFilter filter;
    filter.addFilter("", "All projects");
    filter.addFilter("EN", "English");
    filter.addFilter("DE", "German");
    filter.addFilter("EN", "Anglais"); // the first label stays
    return filter;
}

TEST(DownloadImagesSetFilter, TheMenuListsValuesSortedWithoutRegardToCaseAndMarksTheSelection)
{
    VUKDownloadImagesSetFilter filter = languages();
    // Added without a label, so the value serves as its own label. Its lower case tests the order:
    // compared without case, DE comes before de-ch and de-ch before EN, while a plain comparison
    // would put de-ch last.
    filter.addFilter("de-ch");
    filter.setSelected("EN");
    const auto entries = filter.menuEntries();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].value, "");
    EXPECT_EQ(entries[0].label, "All projects");
    EXPECT_EQ(entries[1].value, "DE");
    EXPECT_EQ(entries[2].value, "de-ch");
    EXPECT_EQ(entries[2].label, "de-ch");
    EXPECT_EQ(entries[3].label, "English");
    EXPECT_TRUE(entries[3].selected);
    EXPECT_FALSE(entries[1].selected);
    EXPECT_TRUE(filter.isActive());
}

TEST(DownloadImagesSetFilter, ASelectionPostsAndTellsTheDelegateWithTheOldAndNewValue)
{
    VUKDownloadImagesSetFilter filter = languages();
    RecordingDelegate delegate;
    filter.setDelegate(&delegate);
    QList<VUKNotification> posted;
    const int observer = 0;
    // The address of `observer` is the key under which the block is registered and removed again.
    // The block writes to the local list `posted`, so it must be removed before the test returns.
    VUKNotificationCenter::defaultCenter().addObserver(&observer, VUKDownloadImagesSetFilter::didChangeNotification(),
        &filter, [&](const VUKNotification &notification) { posted.append(notification); });

    filter.setSelected("DE"); // no old selection: nothing in the details
    filter.setSelected("EN");
    filter.setSelected("EN"); // the selected value again: nobody is told
    filter.setSelected("FR"); // not held: the selection is cleared, and that is told
    VUKNotificationCenter::defaultCenter().removeObserver(&observer);

    // Four selections give three notifications, because the repeated EN is silent. The delegate
    // and the notification centre must agree on that count.
    ASSERT_EQ(delegate.told.size(), 3);
    EXPECT_TRUE(delegate.told[0].userInfo.isEmpty());
    EXPECT_EQ(delegate.told[1].userInfo, (QVariantMap{{"PrevFilter", "DE"}, {"NewFilter", "EN"}}));
    EXPECT_EQ(delegate.told[2].userInfo, (QVariantMap{{"PrevFilter", "EN"}}));
    EXPECT_EQ(delegate.told[2].object, &filter);
    EXPECT_EQ(posted.size(), 3);
    EXPECT_TRUE(filter.selected().isNull());
    EXPECT_FALSE(filter.isActive());
}

TEST(DownloadImagesSetFilter, SelectingByLabelAndEmptyValues)
{
    VUKDownloadImagesSetFilter filter = languages();
    filter.setSelectedLabel("German");
    EXPECT_EQ(filter.selected(), "DE");
    EXPECT_EQ(filter.selectedLabel(), "German");
    filter.setSelectedLabel("Klingon");
    EXPECT_TRUE(filter.selected().isNull());
    // The empty string is a value the filter holds, so it can be selected and reads back as empty
    // but not null. A null string means that nothing is selected.
    filter.setSelected("");
    EXPECT_EQ(filter.selected(), "");
    EXPECT_FALSE(filter.selected().isNull());
    EXPECT_FALSE(filter.isActive()); // the empty value is "all projects"
}

TEST(DownloadImagesSetFilter, ACopyKeepsValuesSelectionAndIndexButNoDelegate)
{
    VUKDownloadImagesSetFilter filter = languages();
    RecordingDelegate delegate;
    filter.setDelegate(&delegate);
    filter.setSelected("DE");
    filter.setFilterIndex(3);
    // Copied while the delegate is set, so the null delegate of the copy shows that the pointer is
    // left behind on purpose.
    VUKDownloadImagesSetFilter copy(filter);
    EXPECT_EQ(copy.filters(), filter.filters());
    EXPECT_EQ(copy.selected(), "DE");
    EXPECT_EQ(copy.filterIndex(), 3);
    EXPECT_EQ(copy.delegate(), nullptr);
    EXPECT_EQ(VUKDownloadImagesSetFilter().filterIndex(), -1);
}

} // namespace
